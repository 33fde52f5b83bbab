#pragma once

class QAbstractButton;
class QDateTimeEdit;
class QKeySequence;
class QString;
class QLineEdit;
class QShortcut;
class QWidget;

// Esc closes (hides) a secondary window, whichever of its controls has the focus. A
// control that uses Esc itself (a grid cell being edited, an open drop-down list) keeps
// it. Installing twice keeps the one shortcut.
QShortcut *InstallEscapeCloses(QWidget *window);

// An amount field at least as wide as the largest amount the program takes, in the
// field's font (set it first), so no stored price is shown cut off.
void FitWidestAmount(QLineEdit *field);

// Keeps the whole value of an amount field in sight where the window has no room for the
// widest amount: a value wider than the field is drawn in smaller type (never below a
// readable floor), so 99999999999.99 never reads as 999999.99. Set the field's font first.
void KeepAmountWhole(QLineEdit *field);

// Tab and Shift+Tab leave a date or time edit at once instead of walking its sections
// first; the arrow keys still move between the sections.
void OneTabEach(QDateTimeEdit *edit);

// A key that presses the button from anywhere in its window. Its tool tip shows the key
// after the tip's own text, whatever language that text was put into.
void GiveShortcut(QAbstractButton *button, const QKeySequence &keys);

// The tip a button shows: its tool tip (or its text, when it has no tip) and, when it has
// one, its key in brackets.
QString ShownToolTip(const QAbstractButton *button);
