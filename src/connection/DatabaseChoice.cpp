/*
 * Chooses the database for a desk from its configuration file: the server when Enabled reads as
 * on, otherwise the SQLite file, whose receipt running number is kept in the same file's
 * ReceiptNOBeginNum key.
 */
#include "DatabaseChoice.h"

#include "connection/ServerSettings.h"
#include "core/IniHelper.h"

ConfigRunningNumber::ConfigRunningNumber(const QString &configFile)
    : FConfigFile(configFile)
{}

// The lock flag is ignored. The value is trimmed, so surrounding blanks in the INI never reach the
// number.
std::optional<QString> ConfigRunningNumber::Read(bool)
{
    const Setting<QString> &setting = Settings::ReceiptNOBeginNum;
    return IniReadString(setting.Section, setting.Key, setting.Default, FConfigFile).trimmed();
}

bool ConfigRunningNumber::Write(const QString &running)
{
    const Setting<QString> &setting = Settings::ReceiptNOBeginNum;
    return IniWriteString(setting.Section, setting.Key, running, FConfigFile);
}

std::unique_ptr<Database> ChooseDatabase(const QString &configFile, const QString &databaseFile)
{
    // A server that is switched on is used even when it cannot be reached; the SQLite file is
    // chosen only when ServerToUseOf gives nothing.
    if (const std::optional<ServerSettings> server = ServerToUseOf(configFile))
        return MakePostgresDatabase(*server);
    return MakeSqliteDatabase(databaseFile, std::make_unique<ConfigRunningNumber>(configFile));
}
