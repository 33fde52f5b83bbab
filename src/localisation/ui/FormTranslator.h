#pragma once

#include <QStringList>

class LanguageTable;
class QWidget;

// Replaces the built-in texts of a window that the current language file (see
// CurrentLanguageName) maps to other texts: the window title, the texts of menu entries
// and other actions, plain-text labels, button texts and tool tips, check box and radio
// button texts, table header labels, tab titles, group box titles and the "caption"
// property of panels. Edit boxes and combo box items keep their texts. Called once when a
// window is created, after it has filled the texts to translate (for example the grid
// headers); the language file is read once per call. Then every menu entry and button gets
// its access key (GiveMnemonics), also where the language translates nothing.
void TranslateForm(QWidget *window);
void TranslateForm(QWidget *window, const LanguageTable &language);

// The texts TranslateForm looks up for a window, in the same order: what a language file
// needs as keys to translate the window completely.
QStringList TranslatableTexts(QWidget *window);
