#pragma once

#include <QLocale>
#include <QString>

// Qt's own texts — file and print dialogs, the overwrite question, the edit menu of every
// text box, the calendar's month and day names — in the language the program runs in.

// The locale of a language file by its name: Chinese for the built-in language and any
// name that does not say otherwise, English for "English".
QLocale LocaleOfLanguage(const QString &languageName);

// Makes the locale the default and installs Qt's translations for it, in place of those
// installed before. For English Qt's built-in texts serve. A missing translation file
// leaves those texts in English and is no error. True when every file needed was found.
bool InstallQtTranslations(const QString &languageName);
