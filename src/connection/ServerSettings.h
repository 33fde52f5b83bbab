#pragma once

#include "dataaccess/ServerDatabase.h"

#include <optional>

// The server settings as Config.ini keeps them (section SqlServer), the password decoded.
// An empty or unreadable port means PostgreSQL's own, 5432.
ServerSettings StoredServerSettings();

// The server this desk works on: the stored settings when "使用远程数据库" is on,
// nullopt (the local file) when it is off.
std::optional<ServerSettings> ServerToUse();

// The same from a configuration file other than the program's own (piaofangctl --data).
ServerSettings StoredServerSettingsOf(const QString &configFile);
std::optional<ServerSettings> ServerToUseOf(const QString &configFile);
