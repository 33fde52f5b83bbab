#pragma once

#include <QString>

#include <functional>

class QWidget;

// The save-file question of the exports. Tests put a chooser of their own in its place,
// so no test waits on a dialog.
using SaveFileChooser = std::function<QString(QWidget *parent, const QString &title,
                                              const QString &proposedPath, const QString &filter)>;

// The chosen path, with the default suffix added when the operator typed none; empty
// when cancelled.
QString ChooseSaveFile(QWidget *parent, const QString &title, const QString &proposedPath,
                       const QString &filter, const QString &defaultSuffix);
// nullptr puts the real dialog back.
void SetSaveFileChooser(SaveFileChooser chooser);
