/*
 * Reads and writes single keys of INI files through SimpleIni, opening and parsing the file anew
 * on every call. LoadIni reads the bytes, and TextOf turns UTF-8, or UTF-16 with a mark, into
 * UTF-8 for the parser, noting the encoding and whether the text was whole. A write then sets the
 * key, saves, re-encodes with Encoded and publishes the bytes over the file. CanWrite screens
 * names and values that would not read back as written, and ResolveIniPath maps the exact
 * ConfigFile text to the program's own path, so the Setting wrappers all land on Config.ini.
 */
#include "IniHelper.h"

#include "common/AppPaths.h"
#include "common/PublishedFile.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStringDecoder>
#include <QStringEncoder>

#include <SimpleIni.h>

#include <string>

namespace {

// Missing and Failed differ: a missing file reads as defaults and a write creates it, while a
// failed one gives the failure values.
enum class LoadResult { Loaded, Missing, Failed };

enum class TextEncoding { Utf8, Utf16LE, Utf16BE };

// How the file was written, so a write keeps it that way.
struct LoadedFile
{
    LoadResult Result = LoadResult::Missing;
    TextEncoding Encoding = TextEncoding::Utf8;
};

// The file's text as UTF-8 for the parser, and whether it is text to its end. A NUL
// character or half a UTF-16 character is left out of what is read, so every key around
// it still reads; but such a file is never rewritten, since a write could keep only what
// was read and lose the rest.
struct FileText
{
    QByteArray Text;
    bool Whole = true;
};

FileText TextOf(const QByteArray &data, TextEncoding &encoding)
{
    FileText text;
    // Only a byte-order mark makes the file UTF-16; everything else, a UTF-8 signature included,
    // is handed to the parser unchanged apart from NULs.
    const bool littleEndian = data.startsWith("\xFF\xFE");
    const bool bigEndian = data.startsWith("\xFE\xFF");
    if (!littleEndian && !bigEndian) {
        encoding = TextEncoding::Utf8;
        text.Text = data;
        text.Whole = !data.contains('\0');
        text.Text.replace('\0', QByteArray());
        return text;
    }
    encoding = littleEndian ? TextEncoding::Utf16LE : TextEncoding::Utf16BE;
    QStringDecoder decoder(littleEndian ? QStringConverter::Utf16LE : QStringConverter::Utf16BE,
                           QStringConverter::Flag::Stateless);
    // Drops the two-byte mark and an odd last byte: 7 bytes give 4 bytes of text, two characters,
    // and the odd size then marks the text as not whole.
    QString decoded = decoder.decode(data.mid(2, (data.size() - 2) / 2 * 2));
    text.Whole = data.size() % 2 == 0 && !decoder.hasError() && !decoded.contains(QChar(u'\0'));
    decoded.remove(QChar(u'\0'));
    text.Text = decoded.toUtf8();
    return text;
}

LoadedFile LoadIni(CSimpleIniA &ini, const QString &path, bool forWrite = false)
{
    ini.SetUnicode(true);
    // One value per key, and keys are saved as key=value without blanks around the sign.
    ini.SetMultiKey(false);
    ini.SetSpaces(false);
    LoadedFile loaded;
    QFileInfo info(path);
    // No file: the result is Missing with UTF-8, so a first write creates a UTF-8 file.
    if (!info.exists())
        return loaded;
    // From here every early return reports Failed, including a folder in the file's place.
    loaded.Result = LoadResult::Failed;
    QFile file(path);
    if (!info.isFile() || !file.open(QIODevice::ReadOnly))
        return loaded;
    const QByteArray data = file.readAll();
    if (file.error() != QFileDevice::NoError)
        return loaded;
    const FileText text = TextOf(data, loaded.Encoding);
    // Only a write refuses text that is not whole; a read goes on with what was decoded.
    if (forWrite && !text.Whole)
        return loaded;
    // An empty file loads as an empty INI without calling the parser.
    if (!text.Text.isEmpty() && ini.LoadData(text.Text.constData(), size_t(text.Text.size())) < 0)
        return loaded;
    loaded.Result = LoadResult::Loaded;
    return loaded;
}

QByteArray Encoded(const std::string &text, TextEncoding encoding)
{
    if (encoding == TextEncoding::Utf8) {
        QByteArray bytes(text.data(), qsizetype(text.size()));
        // Text that begins with the bytes of a UTF-16 mark would be read back as UTF-16; the
        // UTF-8 signature in front keeps it UTF-8.
        if (bytes.startsWith("\xFF\xFE") || bytes.startsWith("\xFE\xFF"))
            bytes.prepend("\xEF\xBB\xBF");
        return bytes;
    }
    QStringEncoder encoder(encoding == TextEncoding::Utf16LE ? QStringConverter::Utf16LE
                                                             : QStringConverter::Utf16BE,
                           QStringConverter::Flag::WriteBom);
    // WriteBom puts the mark back, so the next read finds the same byte order.
    return encoder.encode(QString::fromUtf8(text.data(), qsizetype(text.size())));
}

std::string Utf8(const QString &text)
{
    // Section and key names are trimmed on both read and write, so " Port " and "Port" are the
    // same key.
    return text.trimmed().toStdString();
}

bool HasLineBreak(const QString &text)
{
    return text.contains(QLatin1Char('\n')) || text.contains(QLatin1Char('\r'));
}

bool CanWrite(const QString &section, const QString &key, const QString &value)
{
    const QString trimmedKey = key.trimmed();
    // Refuses what would read back as something else: a key starting with ';', '#' or '[' would
    // become a comment or a section line, '=' would split it, and ']' would end a section name
    // early.
    return !section.trimmed().isEmpty() && !section.contains(QLatin1Char(']')) && !HasLineBreak(section)
           && !trimmedKey.isEmpty() && !trimmedKey.contains(QLatin1Char('=')) && !HasLineBreak(trimmedKey)
           && !trimmedKey.startsWith(QLatin1Char(';')) && !trimmedKey.startsWith(QLatin1Char('#'))
           && !trimmedKey.startsWith(QLatin1Char('[')) && !HasLineBreak(value);
}

// Reads one value; nullopt when the key is absent, failure reported through ok.
std::optional<QString> ReadValue(const QString &section, const QString &key, const QString &file, bool &ok)
{
    CSimpleIniA ini;
    const LoadResult loaded = LoadIni(ini, ResolveIniPath(file)).Result;
    // A missing file still counts as ok, so the caller falls back to its default rather than the
    // failure value.
    ok = loaded != LoadResult::Failed;
    if (loaded != LoadResult::Loaded)
        return std::nullopt;
    const char *value = ini.GetValue(Utf8(section).c_str(), Utf8(key).c_str(), nullptr);
    if (value == nullptr)
        return std::nullopt;
    return QString::fromUtf8(value);
}

} // namespace

int RemoveStrayIniTemporaries(const QString &file)
{
    // Earlier versions wrote to "<name>.XXXXXX" first and renamed it over the file when
    // complete; one killed halfway left that temporary behind. Only those older than this
    // process: a younger one may be another program's write going on now.
    const QDateTime started = ProcessStartTime();
    const QFileInfo info(ResolveIniPath(file));
    QDir folder = info.absoluteDir();
    // Matches the part after the file's name: "Config.ini.a1B2c3" leaves ".a1B2c3", which matches,
    // while ".bak" does not.
    static const QRegularExpression temporary(QStringLiteral("^\\.[A-Za-z0-9]{6}$"));
    int removed = 0;
    const QStringList names
        = folder.entryList({info.fileName() + QStringLiteral(".*")}, QDir::Files | QDir::Hidden);
    for (const QString &name : names) {
        // A file changed at or after the start is kept, and one that cannot be removed is not
        // counted.
        if (temporary.match(name.mid(info.fileName().size())).hasMatch()
            && QFileInfo(folder.filePath(name)).lastModified() < started && folder.remove(name))
            ++removed;
    }
    return removed;
}

std::optional<int> IniParseInteger(const QString &text)
{
    bool isNumber = false;
    // Base 10, so "0x10" reads as no number and "010" as 10.
    const int value = text.trimmed().toInt(&isNumber, 10);
    return isNumber ? std::optional<int>(value) : std::nullopt;
}

QString ResolveIniPath(const QString &file)
{
    if (file == ConfigFile)
        return AppPath(ConfigFile);
    return file;
}

QString IniReadString(const QString &section, const QString &key, const QString &defaultValue,
                      const QString &file)
{
    bool ok = false;
    const std::optional<QString> value = ReadValue(section, key, file, ok);
    // Failure gives an empty text even when the caller named a different default.
    if (!ok)
        return QString();
    return value.value_or(defaultValue);
}

int IniReadInteger(const QString &section, const QString &key, int defaultValue, const QString &file)
{
    bool ok = false;
    const std::optional<QString> value = ReadValue(section, key, file, ok);
    if (!ok)
        return -1;
    if (!value)
        return defaultValue;
    // A stored text that is no integer, such as "12abc", gives the default, not -1.
    return IniParseInteger(*value).value_or(defaultValue);
}

bool IniReadBool(const QString &section, const QString &key, bool defaultValue, const QString &file)
{
    bool ok = false;
    const std::optional<QString> value = ReadValue(section, key, file, ok);
    if (!ok)
        return false;
    if (!value)
        return defaultValue;
    const std::optional<int> number = IniParseInteger(*value);
    // Any nonzero integer is true: "2" reads true, and "yes" gives the default.
    return number ? *number != 0 : defaultValue;
}

bool IniWriteString(const QString &section, const QString &key, const QString &value, const QString &file)
{
    if (!CanWrite(section, key, value))
        return false;
    const QString path = ResolveIniPath(file);
    CSimpleIniA ini;
    // Loaded for write, so a file that is not whole stops here with false.
    const LoadedFile loaded = LoadIni(ini, path, true);
    if (loaded.Result == LoadResult::Failed)
        return false;
    // Only names are trimmed; the value is stored as given, with its leading and trailing blanks.
    if (ini.SetValue(Utf8(section).c_str(), Utf8(key).c_str(), value.toStdString().c_str()) < 0)
        return false;
    std::string saved;
    if (ini.Save(saved) < 0)
        return false;
    const QByteArray text = Encoded(saved, loaded.Encoding);
    // Through a noted temporary with the file's own bits: the file may hold the encoded
    // server password, and a write killed halfway leaves a copy the next start removes.
    const QFileInfo info(path);
    // A symbolic link is written through to its target, so the link itself stays in place.
    const QString target = info.isSymLink() ? info.symLinkTarget() : path;
    // The mode is copied from the target, and a zero from PublishBytes means success.
    return PublishBytes(target, text, PublishedFileMode::SameAs(target), ExistingTarget::Replace) == 0;
}

bool IniWriteInteger(const QString &section, const QString &key, int value, const QString &file)
{
    return IniWriteString(section, key, QString::number(value), file);
}

bool IniWriteBool(const QString &section, const QString &key, bool value, const QString &file)
{
    return IniWriteString(section, key, value ? QStringLiteral("1") : QStringLiteral("0"), file);
}

std::optional<QList<QPair<QString, QString>>> IniReadSection(const QString &section, const QString &file)
{
    CSimpleIniA ini;
    const LoadResult loaded = LoadIni(ini, ResolveIniPath(file)).Result;
    if (loaded == LoadResult::Failed)
        return std::nullopt;
    QList<QPair<QString, QString>> pairs;
    // No file gives an empty list; a present file without the section gives an empty list too,
    // since GetAllKeys finds no keys.
    if (loaded == LoadResult::Missing)
        return pairs;
    CSimpleIniA::TNamesDepend keys;
    ini.GetAllKeys(Utf8(section).c_str(), keys);
    // LoadOrder sorts the keys back into the order they appeared in the file.
    keys.sort(CSimpleIniA::Entry::LoadOrder());
    const std::string sectionName = Utf8(section);
    for (const CSimpleIniA::Entry &entry : keys) {
        const char *value = ini.GetValue(sectionName.c_str(), entry.pItem, "");
        pairs.append({QString::fromUtf8(entry.pItem), QString::fromUtf8(value)});
    }
    return pairs;
}

QString ReadSetting(const Setting<QString> &setting)
{
    return IniReadString(setting.Section, setting.Key, setting.Default, ConfigFile);
}

QString ReadSetting(const Setting<QString> &setting, const QString &defaultValue)
{
    return IniReadString(setting.Section, setting.Key, defaultValue, ConfigFile);
}

int ReadSetting(const Setting<int> &setting)
{
    return IniReadInteger(setting.Section, setting.Key, setting.Default, ConfigFile);
}

bool ReadSetting(const Setting<bool> &setting)
{
    return IniReadBool(setting.Section, setting.Key, setting.Default, ConfigFile);
}

bool WriteSetting(const Setting<QString> &setting, const QString &value)
{
    return IniWriteString(setting.Section, setting.Key, value, ConfigFile);
}

bool WriteSetting(const Setting<int> &setting, int value)
{
    return IniWriteInteger(setting.Section, setting.Key, value, ConfigFile);
}

bool WriteSetting(const Setting<bool> &setting, bool value)
{
    return IniWriteBool(setting.Section, setting.Key, value, ConfigFile);
}
