#pragma once

#include <QString>

class QComboBox;

// Fills the combo box with the column's value of every row of the statement and selects
// the first; returns the number of rows. A statement that could not be opened (database
// missing, SQL error) shows the "BindComboBox1" error report, leaves the items as they
// were and returns 0. No rows: the combo box is left empty.
int BindComboBox1(QComboBox *combo, const QString &sql, const QString &column);

// Selects the first item exactly equal to text (case-sensitive); the first item when
// none is; nothing on an empty combo box.
void SetComboBoxItemIndex(QComboBox *combo, const QString &text);

// The column's values of the 30 newest rows (highest ID first), the newest selected.
int BindRecentNames(const QString &table, const QString &column, QComboBox *combo);
// BindRecentNames with the column "Name".
int BindNameCombo(const QString &table, QComboBox *combo);

// Clears items and text and lists the folder's files (see SearchFiles); nothing is
// selected, the caller chooses the stored entry.
void SearchFilesToCombo(const QString &folder, QComboBox *combo, bool strip, const QString &extension);
