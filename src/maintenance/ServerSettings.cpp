/*
 * Builds the server connection settings from the stored settings, trimming each text and decoding
 * the password. ServerToUse hands them out only while the server setting is switched on.
 */
#include "ServerSettings.h"

#include "core/IniHelper.h"
#include "maintenance/TextCipher.h"

ServerSettings StoredServerSettings()
{
    ServerSettings server;
    server.Host = ReadSetting(Settings::SqlServerDataSource).trimmed();
    bool isNumber = false;
    const int port = ReadSetting(Settings::SqlServerPort).trimmed().toInt(&isNumber);
    // A port outside 1 to 65535, or text such as "abc", leaves Port as the default-constructed
    // struct has it.
    if (isNumber && port > 0 && port < 65536)
        server.Port = port;
    server.Database = ReadSetting(Settings::SqlServerDatabase).trimmed();
    server.User = ReadSetting(Settings::SqlServerUserID).trimmed();
    // A password that does not decode becomes empty, and the rest of the read still goes ahead.
    server.Password
        = DecryptString(ReadSetting(Settings::SqlServerPassword), SqlServerCipherKey()).value_or(QString());
    server.SslMode = ReadSetting(Settings::SqlServerSslMode).trimmed();
    return server;
}

std::optional<ServerSettings> ServerToUse()
{
    // While the server setting is off, no settings are returned at all.
    if (!ReadSetting(Settings::SqlServerEnabled))
        return std::nullopt;
    return StoredServerSettings();
}
