#pragma once

class QShortcut;
class QWidget;

// Esc closes (hides) a secondary window, whichever of its controls has the focus. A
// control that uses Esc itself (a grid cell being edited, an open drop-down list) keeps
// it. Installing twice keeps the one shortcut.
QShortcut *InstallEscapeCloses(QWidget *window);
