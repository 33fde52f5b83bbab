#pragma once

#include <QString>

#include <optional>

// The operator who logged in at this desk. Empty until the login succeeds; the login sets
// it once and nothing changes it for the rest of the run (changing operator means
// restarting the program).
struct TCurrentUser
{
    QString UserName;
    QString RealName;
    QString Power;

    bool IsAdministrator() const;
};

inline const QString AdministratorRole = QStringLiteral("管理员");

const TCurrentUser &CurrentUser();
void SetCurrentUser(const TCurrentUser &user);

// Only the administrator role may edit or delete receipts, restore the database and manage
// the accounts.
bool IsAdministrator();

// The operator a store acts for, as the database knows the account now: the role of the
// account that logged in at this desk, read from tb_User at the moment of asking, so that
// neither a record handed in by a caller nor a role taken away since the login counts.
// Absent unless claimed names the logged-in account and that account is still stored and
// valid ("有效").
std::optional<TCurrentUser> VerifiedOperator(const TCurrentUser &claimed);
