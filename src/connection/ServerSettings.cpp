#include "ServerSettings.h"

#include "core/IniHelper.h"
#include "connection/TextCipher.h"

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

std::optional<ServerSettings> ServerToUseOf(const QString &configFile)
{
    const Setting<bool> &enabled = Settings::SqlServerEnabled;
    if (!IniReadBool(enabled.Section, enabled.Key, enabled.Default, configFile))
        return std::nullopt;
    return StoredServerSettingsOf(configFile);
}
