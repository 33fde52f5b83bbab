#pragma once

#include "dataaccess/ServerDatabase.h"

#include <optional>

// The server settings as Config.ini keeps them (section SqlServer), the password decoded.
// An empty or unreadable port means PostgreSQL's own, 5432.
ServerSettings StoredServerSettings();

// The server this desk works on: the stored settings when "使用远程数据库" is on,
// nullopt (the local file) when it is off.
std::optional<ServerSettings> ServerToUse();

// What people write for on and off in Config.ini's Enabled: 1/0, true/false, yes/no, on/off
// in any letter case, nothing for off; nullopt for anything else.
std::optional<bool> ParseEnabled(const QString &text);
// Why the Enabled of configFile cannot be read as on or off, in the operator's words; empty
// when it can. A start reports it instead of quietly working on the local file.
QString ServerEnabledProblem(const QString &configFile);

// The same from a configuration file other than the program's own (piaofangctl --data).
ServerSettings StoredServerSettingsOf(const QString &configFile);
std::optional<ServerSettings> ServerToUseOf(const QString &configFile);

// Why a connection to server could not be opened, in the operator's words, from the
// driver's text (kept after the words when it names nothing the operator can act on).
QString ServerConnectionProblem(const QString &driverText, const ServerSettings &server);
