#pragma once

#include <QString>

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
