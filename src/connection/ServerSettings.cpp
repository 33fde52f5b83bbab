#include "ServerSettings.h"

#include "connection/TextCipher.h"
#include "core/IniHelper.h"
#include "localisation/LanguageHelper.h"

namespace {

QString Read(const Setting<QString> &setting, const QString &configFile)
{
    return IniReadString(setting.Section, setting.Key, setting.Default, configFile);
}

} // namespace

ServerSettings StoredServerSettings()
{
    return StoredServerSettingsOf(ConfigFile);
}

std::optional<ServerSettings> ServerToUse()
{
    return ServerToUseOf(ConfigFile);
}

ServerSettings StoredServerSettingsOf(const QString &configFile)
{
    ServerSettings server;
    server.Host = Read(Settings::SqlServerDataSource, configFile).trimmed();
    bool isNumber = false;
    const int port = Read(Settings::SqlServerPort, configFile).trimmed().toInt(&isNumber);
    if (isNumber && port > 0 && port < 65536)
        server.Port = port;
    server.Database = Read(Settings::SqlServerDatabase, configFile).trimmed();
    server.User = Read(Settings::SqlServerUserID, configFile).trimmed();
    server.Password = DecryptString(Read(Settings::SqlServerPassword, configFile), SqlServerCipherKey())
                          .value_or(QString());
    server.SslMode = Read(Settings::SqlServerSslMode, configFile).trimmed();
    return server;
}

std::optional<bool> ParseEnabled(const QString &text)
{
    const QString word = text.trimmed().toLower();
    if (word.isEmpty())
        return false;
    static const QStringList on{QStringLiteral("1"), QStringLiteral("true"), QStringLiteral("yes"),
                                QStringLiteral("on")};
    static const QStringList off{QStringLiteral("0"), QStringLiteral("false"), QStringLiteral("no"),
                                 QStringLiteral("off")};
    if (on.contains(word))
        return true;
    if (off.contains(word))
        return false;
    return std::nullopt;
}

namespace {

QString EnabledText(const QString &configFile)
{
    const Setting<bool> &enabled = Settings::SqlServerEnabled;
    return IniReadString(enabled.Section, enabled.Key, QString(), configFile);
}

} // namespace

QString ServerEnabledProblem(const QString &configFile)
{
    const QString value = EnabledText(configFile);
    if (ParseEnabled(value))
        return QString();
    const QString text = QStringLiteral("Config.ini 中 Enabled 的值“%1”无法识别，请写 1 或 0。");
    return TranslateText(text).arg(value.left(40));
}

std::optional<ServerSettings> ServerToUseOf(const QString &configFile)
{
    if (!ParseEnabled(EnabledText(configFile)).value_or(false))
        return std::nullopt;
    return StoredServerSettingsOf(configFile);
}
