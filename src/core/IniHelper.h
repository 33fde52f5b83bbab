#pragma once

#include "common/Settings.h"

#include <QList>
#include <QPair>
#include <QString>

#include <optional>

// The text every caller passes for the program's own configuration file. Exactly this
// text (same characters, same case) means AppDir() + "Data/Config.ini"; any other text
// is a path used as given.
inline const QString ConfigFile = QStringLiteral("Data\\Config.ini");

QString ResolveIniPath(const QString &file);

// Each call opens the file, does its one read or write and lets go of it; nothing is
// cached, so two windows sharing a key always see each other's last choice. A missing
// file, section or key gives the default; anything that goes wrong gives the fixed
// failure value: "" for text, -1 for integers, false for booleans and for writes.
QString IniReadString(const QString &section, const QString &key, const QString &defaultValue,
                      const QString &file);
int IniReadInteger(const QString &section, const QString &key, int defaultValue, const QString &file);
bool IniReadBool(const QString &section, const QString &key, bool defaultValue, const QString &file);

// A file may be UTF-8 (with or without its signature) or UTF-16 with a byte-order mark, and
// a write keeps its encoding. In a file that cannot be read as text to its end (a NUL
// character, half a UTF-16 character) the keys read as well as they can, but a write
// leaves it untouched and returns false: no key is ever lost by a write.
//
// Writes replace the file atomically, so a crash never leaves half a file behind. A key
// that cannot be written back and read again (empty, holding "=" or a line break) and a
// value holding a line break are refused with false.
bool IniWriteString(const QString &section, const QString &key, const QString &value, const QString &file);
bool IniWriteInteger(const QString &section, const QString &key, int value, const QString &file);
bool IniWriteBool(const QString &section, const QString &key, bool value, const QString &file);

// All key=value pairs of one section in file order; std::nullopt when the file exists but
// cannot be read. A missing file or section gives an empty list.
std::optional<QList<QPair<QString, QString>>> IniReadSection(const QString &section, const QString &file);

// Removes the temporaries that writes killed halfway left beside the file; how many.
int RemoveStrayIniTemporaries(const QString &file);

// A number as the integer readers take it: decimal, blanks around allowed.
std::optional<int> IniParseInteger(const QString &text);

// The declared settings of Config.ini, with the readers' and writers' rules above. The
// default of the declaration applies unless the caller names its own.
QString ReadSetting(const Setting<QString> &setting);
QString ReadSetting(const Setting<QString> &setting, const QString &defaultValue);
int ReadSetting(const Setting<int> &setting);
bool ReadSetting(const Setting<bool> &setting);
bool WriteSetting(const Setting<QString> &setting, const QString &value);
bool WriteSetting(const Setting<int> &setting, int value);
bool WriteSetting(const Setting<bool> &setting, bool value);
