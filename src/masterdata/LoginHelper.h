#pragma once

#include "common/UserRecord.h"

#include <QString>
#include <QStringList>

#include <optional>

inline const QString ValidStatus = QStringLiteral("有效");

// The login names of every account that may log in, in the order the database keeps them.
// Empty when the database cannot be read.
QStringList ValidUserNames();

// The account that the typed name and password open, if any. The name is taken as typed
// (a trailing blank is part of it) but compares without regard to letter case; blanks
// around the password are dropped before it is checked. Disabled accounts never open.
std::optional<TUser> LoginCheck(const QString &userNameText, const QString &passwordText);
