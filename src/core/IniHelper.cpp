#include "IniHelper.h"

#include "common/AppPaths.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <SimpleIni.h>

#include <string>

namespace {

enum class LoadResult { Loaded, Missing, Failed };

LoadResult LoadIni(CSimpleIniA &ini, const QString &path)
{
    ini.SetUnicode(true);
    ini.SetMultiKey(false);
    ini.SetSpaces(false);
    QFileInfo info(path);
    if (!info.exists())
        return LoadResult::Missing;
    QFile file(path);
    if (!info.isFile() || !file.open(QIODevice::ReadOnly))
        return LoadResult::Failed;
    const QByteArray data = file.readAll();
    if (file.error() != QFileDevice::NoError)
        return LoadResult::Failed;
    // The parser stops at the first NUL byte, so a damaged file is read as far as it is text.
    const qsizetype textLength = data.indexOf('\0') < 0 ? data.size() : data.indexOf('\0');
    if (textLength == 0)
        return LoadResult::Loaded;
    return ini.LoadData(data.constData(), size_t(textLength)) < 0 ? LoadResult::Failed : LoadResult::Loaded;
}

std::string Utf8(const QString &text)
{
    return text.trimmed().toStdString();
}

bool HasLineBreak(const QString &text)
{
    return text.contains(QLatin1Char('\n')) || text.contains(QLatin1Char('\r'));
}

bool CanWrite(const QString &section, const QString &key, const QString &value)
{
    const QString trimmedKey = key.trimmed();
    return !section.trimmed().isEmpty() && !section.contains(QLatin1Char(']')) && !HasLineBreak(section)
        && !trimmedKey.isEmpty() && !trimmedKey.contains(QLatin1Char('=')) && !HasLineBreak(trimmedKey)
        && !trimmedKey.startsWith(QLatin1Char(';')) && !trimmedKey.startsWith(QLatin1Char('#'))
        && !trimmedKey.startsWith(QLatin1Char('[')) && !HasLineBreak(value);
}

// Reads one value; nullopt when the key is absent, failure reported through ok.
std::optional<QString> ReadValue(const QString &section, const QString &key, const QString &file, bool &ok)
{
    CSimpleIniA ini;
    const LoadResult loaded = LoadIni(ini, ResolveIniPath(file));
    ok = loaded != LoadResult::Failed;
    if (loaded != LoadResult::Loaded)
        return std::nullopt;
    const char *value = ini.GetValue(Utf8(section).c_str(), Utf8(key).c_str(), nullptr);
    if (value == nullptr)
        return std::nullopt;
    return QString::fromUtf8(value);
}

} // namespace

std::optional<int> IniParseInteger(const QString &text)
{
    bool isNumber = false;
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
    return number ? *number != 0 : defaultValue;
}

bool IniWriteString(const QString &section, const QString &key, const QString &value, const QString &file)
{
    if (!CanWrite(section, key, value))
        return false;
    const QString path = ResolveIniPath(file);
    CSimpleIniA ini;
    if (LoadIni(ini, path) == LoadResult::Failed)
        return false;
    if (ini.SetValue(Utf8(section).c_str(), Utf8(key).c_str(), value.toStdString().c_str()) < 0)
        return false;
    std::string text;
    if (ini.Save(text) < 0)
        return false;
    QSaveFile out(path);
    if (!out.open(QIODevice::WriteOnly))
        return false;
    if (out.write(text.data(), qint64(text.size())) != qint64(text.size())) {
        out.cancelWriting();
        return false;
    }
    return out.commit();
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
    const LoadResult loaded = LoadIni(ini, ResolveIniPath(file));
    if (loaded == LoadResult::Failed)
        return std::nullopt;
    QList<QPair<QString, QString>> pairs;
    if (loaded == LoadResult::Missing)
        return pairs;
    CSimpleIniA::TNamesDepend keys;
    ini.GetAllKeys(Utf8(section).c_str(), keys);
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
