#pragma once

#include <QChar>
#include <QString>

class QAbstractButton;
class QWidget;

// Gives every menu entry, button, check box, radio button and tab page of a window an
// access key (Alt + the underlined letter), none used twice in the window or in one menu.
// A text that has one keeps it. A Latin text takes a letter of its own ("&Add", words'
// first letters first); a Chinese one gets one after it ("新增(&A)"), taken from the
// control's object name (btnAdd: A) where that is free, so a desk switched to another
// language mostly keeps its keys. Run once the texts are final, that is after the window
// is translated; running it again changes nothing.
void GiveMnemonics(QWidget *window);

// The text without its access key: "新增(&A)" and "&Add" give "新增" and "Add" ("&&", a
// plain ampersand, stays). What a language file knows the text by.
QString WithoutMnemonic(const QString &text);

// The access key of a text, in upper case ('A' for "新增(&A)" and "&Add"); null when none.
QChar MnemonicOf(const QString &text);

// A button holds one key of its own, and its text's access key is that key until another
// is set (GiveShortcut). Called before that, this keeps Alt + the letter working beside it.
void KeepAccessKey(QAbstractButton *button);
