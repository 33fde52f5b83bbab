#pragma once

#include <QHash>
#include <QString>
#include <QStringList>

// The language every window is translated with when it is created. Read from Config.ini
// at start-up (LoadCurrentLanguageName), changed by the main window's language menu.
QString CurrentLanguageName();
void SetCurrentLanguageName(const QString &name);
// Sets CurrentLanguageName from "CurrentLanguage" of section "Main" in Config.ini
// (default "简体中文") and returns it.
QString LoadCurrentLanguageName();

// A text the program shows while it runs (a message, a status line, a caption it
// composes, a list entry) in the current language: the value the language file gives the
// built-in Chinese text, or the text itself. Windows translate their controls once when
// they are made; these texts are made later, so they are looked up each time. A text
// with place holders ("%1") is looked up before they are filled. The file is read again
// when the language changes or a translation is written.
QString TranslateText(const QString &text);

// AppDir + "Data/Language/" + name + ".ini".
QString LanguageFilePath(const QString &name);

// The names of the language files (without ".ini"), sorted by name, so the language
// menu is the same on every run. Empty when the folder is missing.
QStringList GetLanguageList();

// Section "Translations" of the language named by "CurrentLanguage" in Config.ini, read
// anew on every call, in file order: the texts before and after each line's first "=".
// A missing or unreadable file gives empty lists.
QStringList GetTranslationKeys();
QStringList GetTranslationValues();

// Writes key=value into the section of the language file named by "CurrentLanguage" in
// Config.ini, creating the file, section or key as needed. False on any failure.
bool WriteTranslation(const QString &section, const QString &key, const QString &value);

// What the language as the program ships it gives each built-in text of section
// "Translations" (exact keys): the defaults an operator's own texts are told from. Empty for
// a language the program does not ship, whose default is the built-in text itself.
QHash<QString, QString> ShippedTranslations(const QString &languageName);

// The "Translations" section of one language file, read once for the translation of one
// window. Keys match without regard to letter case.
class LanguageTable
{
public:
    // A missing or unreadable file gives a table that translates nothing.
    static LanguageTable Load(const QString &languageName);
    static LanguageTable FromFile(const QString &path);

    // The trimmed value mapped to text; text itself when there is no key for it or the
    // value is empty or blank.
    QString Translate(const QString &text) const;
    bool IsEmpty() const { return FValues.isEmpty(); }

private:
    QHash<QString, QString> FValues; // case-folded key -> trimmed value
};
