#pragma once

#include "common/UserRecord.h"
#include "masterdata/CurrentUser.h"

#include <QList>
#include <QString>

#include <optional>

// The accounts of the desk (tb_User) and who may change which of them. "admin" (in any
// letter case) is the top administrator: the other administrators can neither change nor
// delete it, and it cannot delete itself or take away its own role or status, so the
// desk always keeps one account that can manage the others.

inline const QString OrdinaryUserRole = QStringLiteral("普通用户");
inline const QString InvalidStatus = QStringLiteral("失效");
inline const QString TopAdministratorName = QStringLiteral("admin");

bool IsTopAdministratorName(const QString &userName);

// What the operator may do with one account of the list.
struct UserRights
{
    bool RoleAndStatus = false; // may change its role and status
    bool Modify = false;        // may change its real name and password (and role and status, above)
    bool Delete = false;

    bool operator==(const UserRights &) const = default;
};

// operatorPower and operatorUserName are those of the operator who logged in;
// accountUserName is the account asked about. An ordinary user manages its own account
// only (exact user name), and a role that is neither administrator nor ordinary user
// manages nothing.
UserRights RightsOnAccount(const QString &operatorPower, const QString &operatorUserName,
                           const QString &accountUserName);

// The texts of the user window's edit area, as typed; every rule below trims them.
struct UserInput
{
    QString UserName;
    QString RealName;
    QString Password;
    QString ConfirmPassword;
    QString Power;
    QString Status;
};

enum class UserOutcome {
    Ok,
    EmptyUserName,
    EmptyRealName,
    PasswordsDiffer,
    UserNameExists,
    RealNameExists,
    NotAllowed, // the operator has no right to it
    Failed,     // the database refused it, or the account is gone
};

enum class UserAction { Add, Modify, Delete };

// The status line text of an outcome: the action's success or failure text, or the
// complaint about the input.
QString UserOutcomeText(UserOutcome outcome, UserAction action);

// The checks of the input, in this order, the first that fails answering: user name
// empty, real name empty, the two password texts differ (two empty ones agree).
UserOutcome ValidateUserInput(const UserInput &input);

// Another account already has this name, compared without regard to letter case.
bool UserNameExists(const QString &userName);
bool RealNameExists(const QString &realName);

// Every account, the oldest first. PWD is never read: the list shows no password.
// std::nullopt when the table could not be read.
std::optional<QList<TUser>> LoadUserRecords();
// One account by ID, PWD included; std::nullopt when there is none or it cannot be read.
std::optional<TUser> FindUserRecord(const QString &id);

// In the three changes below, operatorUser must be the account logged in at this desk; its
// role is the one stored now (see VerifiedOperator), not the one handed in.

// Adds an account: the input checks, then only an administrator may add, role and status
// must be ones the program knows (管理员 or 普通用户, 有效 or 失效), then the user
// name and the real name must both be new. An empty password gives an account without a
// password; any other is stored as its hash.
UserOutcome AddUser(const UserInput &input, const TCurrentUser &operatorUser);

// Changes the account with this id, as RightsOnAccount allows the operator: the user
// name never changes, and where role and status may not be changed they must stay what
// is stored; where they may, they must be ones the program knows. An empty new password keeps the stored one,
// so fixing a real name does not lock the account's owner out. The real name may be one another account has.
UserOutcome ModifyUser(const QString &id, const UserInput &input, const TCurrentUser &operatorUser);

// Deletes the account with this id when RightsOnAccount allows it. An administrator may
// delete its own account; the running program goes on with it until it ends.
UserOutcome DeleteUser(const QString &id, const TCurrentUser &operatorUser);
