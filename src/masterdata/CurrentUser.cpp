/*
 * Keeps the logged-in operator in one function-local static record. CurrentUser reads that record
 * and SetCurrentUser replaces it whole. VerifiedOperator rechecks that operator against tb_User at
 * the moment of asking.
 */
#include "CurrentUser.h"

#include "dataaccess/ADOHelper.h"

namespace {
TCurrentUser &CurrentUserRecord()
{
    // The record is built on first use, so it exists, empty, before the login sets it.
    static TCurrentUser user;
    return user;
}
} // namespace

bool TCurrentUser::IsAdministrator() const
{
    return Power == AdministratorRole;
}

const TCurrentUser &CurrentUser()
{
    return CurrentUserRecord();
}

void SetCurrentUser(const TCurrentUser &user)
{
    CurrentUserRecord() = user;
}

bool IsAdministrator()
{
    return CurrentUser().IsAdministrator();
}

std::optional<TCurrentUser> VerifiedOperator(const TCurrentUser &claimed)
{
    const TCurrentUser &loggedIn = CurrentUser();
    // An empty login, or a claimed name that differs from the login even in letter case, is
    // refused before any query runs.
    if (loggedIn.UserName.isEmpty() || claimed.UserName != loggedIn.UserName)
        return std::nullopt;
    QSqlQuery query;
    if (!GetQuery(query,
                  QStringLiteral(" select UserName, RealName, Power, Status from tb_User where UserName = ?"),
                  {loggedIn.UserName}))
        return std::nullopt;
    // Rows that match only apart from letter case are skipped. The first exact match decides, and
    // if none matches, nothing is returned.
    while (query.next()) {
        // The column ignores letter case; the account is the one with exactly this name.
        if (query.value(0).toString() != loggedIn.UserName)
            continue;
        if (query.value(3).toString() != QStringLiteral("有效"))
            return std::nullopt;
        // The names and the role come from the stored row, never from claimed.
        return TCurrentUser{query.value(0).toString(), query.value(1).toString(), query.value(2).toString()};
    }
    return std::nullopt;
}
