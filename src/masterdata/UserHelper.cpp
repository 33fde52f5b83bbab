/*
 * Keeps the tb_User accounts and decides who may change which of them. Reading goes through
 * UserColumns, which finds the columns by name, and ReadUser, which fills a TUser from one row.
 * AddUser and ModifyUser check the typed input first. All three changes then re-read the operator
 * with VerifiedOperator before any SQL runs, and ModifyUser and DeleteUser ask RightsOnAccount
 * what that operator may do to the stored account. Passwords reach the table only as the text
 * HashPassword returns, and UserOutcomeText turns each outcome into its status line.
 */
#include "UserHelper.h"

#include "common/RecordId.h"
#include "dataaccess/ADOHelper.h"
#include "masterdata/LoginHelper.h"
#include "masterdata/PasswordHelper.h"

#include <QSqlError>
#include <QSqlRecord>

namespace {

// Column positions in the result set, -1 where a column is absent; they are read once from the
// record, so each row is then read by index.
struct UserColumns
{
    int Id = -1;
    int UserName = -1;
    int RealName = -1;
    int Password = -1;
    int Power = -1;
    int Status = -1;

    explicit UserColumns(const QSqlRecord &record)
        : Id(record.indexOf(QStringLiteral("ID")))
        , UserName(record.indexOf(QStringLiteral("UserName")))
        , RealName(record.indexOf(QStringLiteral("RealName")))
        , Password(record.indexOf(QStringLiteral("PWD")))
        , Power(record.indexOf(QStringLiteral("Power")))
        , Status(record.indexOf(QStringLiteral("Status")))
    {}

    // PWD is not required here: the list reads no password, and FindUserRecord checks Password on
    // its own.
    bool IsComplete() const { return Id >= 0 && UserName >= 0 && RealName >= 0 && Power >= 0 && Status >= 0; }
};

// withPassword is false for the list, so PWD stays empty there even when the column exists.
TUser ReadUser(const QSqlQuery &query, const UserColumns &columns, bool withPassword)
{
    TUser user;
    user.id = query.value(columns.Id).toString();
    user.UserName = query.value(columns.UserName).toString();
    user.RealName = query.value(columns.RealName).toString();
    if (withPassword && columns.Password >= 0)
        user.PWD = query.value(columns.Password).toString();
    user.Power = query.value(columns.Power).toString();
    user.Status = query.value(columns.Status).toString();
    return user;
}

// Only name, real name, role and status are taken, trimmed; id and PWD stay empty, and the callers
// handle the password apart.
TUser TrimmedUser(const UserInput &input)
{
    TUser user;
    user.UserName = input.UserName.trimmed();
    user.RealName = input.RealName.trimmed();
    user.Power = input.Power.trimmed();
    user.Status = input.Status.trimmed();
    return user;
}

// Compared exactly, after trimming, with the two known roles and the two known statuses.
bool IsKnownRoleAndStatus(const TUser &user)
{
    return (user.Power == AdministratorRole || user.Power == OrdinaryUserRole)
           && (user.Status == ValidStatus || user.Status == InvalidStatus);
}

} // namespace

bool IsTopAdministratorName(const QString &userName)
{
    // Only the account name is lowered, so "Admin" and "ADMIN" both match the lower-case
    // TopAdministratorName.
    return userName.toLower() == TopAdministratorName;
}

UserRights RightsOnAccount(const QString &operatorPower, const QString &operatorUserName,
                           const QString &accountUserName)
{
    // An administrator gets every right on any account but the top administrator.
    if (operatorPower == AdministratorRole) {
        if (!IsTopAdministratorName(accountUserName))
            return {true, true, true};
        // Only "admin" itself may touch "admin", and then only its real name and password.
        if (IsTopAdministratorName(operatorUserName))
            return {false, true, false};
        return {};
    }
    // The names are compared exactly, letter case included, so "tom" gets no rights on the account
    // "Tom".
    if (operatorPower == OrdinaryUserRole && operatorUserName == accountUserName)
        return {false, true, false};
    return {};
}

QString UserOutcomeText(UserOutcome outcome, UserAction action)
{
    // NotAllowed and Failed, and Ok with an action outside the three, fall through to the action's
    // failure text below.
    switch (outcome) {
    case UserOutcome::EmptyUserName:
        return QStringLiteral("提示: 用户名不能为空！");
    case UserOutcome::EmptyRealName:
        return QStringLiteral("提示: 真实姓名不能为空！");
    case UserOutcome::PasswordsDiffer:
        return QStringLiteral("提示: 两次输入的密码不相同！");
    case UserOutcome::UserNameExists:
        return QStringLiteral("提示: 用户名已存在！");
    case UserOutcome::RealNameExists:
        return QStringLiteral("提示: 真实姓名已存在！");
    case UserOutcome::Ok:
        switch (action) {
        case UserAction::Add:
            return QStringLiteral("提示: 增加成功！");
        case UserAction::Modify:
            return QStringLiteral("提示: 修改成功！");
        case UserAction::Delete:
            return QStringLiteral("提示: 删除成功！");
        }
        break;
    case UserOutcome::NotAllowed:
    case UserOutcome::Failed:
        break;
    }
    // Delete breaks out, so the delete failure text is also what any other action value gets.
    switch (action) {
    case UserAction::Add:
        return QStringLiteral("提示: 增加失败！");
    case UserAction::Modify:
        return QStringLiteral("提示: 修改失败！");
    case UserAction::Delete:
        break;
    }
    return QStringLiteral("提示: 删除失败！");
}

UserOutcome ValidateUserInput(const UserInput &input)
{
    if (input.UserName.trimmed().isEmpty())
        return UserOutcome::EmptyUserName;
    if (input.RealName.trimmed().isEmpty())
        return UserOutcome::EmptyRealName;
    // Compared after trimming, so " abc" and "abc " agree.
    if (input.Password.trimmed() != input.ConfirmPassword.trimmed())
        return UserOutcome::PasswordsDiffer;
    return UserOutcome::Ok;
}

bool UserNameExists(const QString &userName)
{
    return Exists(QStringLiteral("tb_User"), QStringLiteral("UserName"), userName.trimmed(), true);
}

bool RealNameExists(const QString &realName)
{
    return Exists(QStringLiteral("tb_User"), QStringLiteral("RealName"), realName.trimmed(), true);
}

// Ordered by id, so the oldest account comes first; a read error after the rows gives std::nullopt
// rather than a short list.
std::optional<QList<TUser>> LoadUserRecords()
{
    QSqlQuery query;
    if (!GetQuery(query, SqlLines({QStringLiteral(" select * "), QStringLiteral(" from tb_User "),
                                   QStringLiteral(" order by id asc ")})))
        return std::nullopt;
    const UserColumns columns(query.record());
    if (!columns.IsComplete())
        return std::nullopt;
    QList<TUser> users;
    while (query.next())
        users.append(ReadUser(query, columns, false));
    if (query.lastError().isValid())
        return std::nullopt;
    return users;
}

// The ID is checked before toLongLong and bound as a number; only the first matching row is read,
// PWD included.
std::optional<TUser> FindUserRecord(const QString &id)
{
    if (!IsRecordId(id))
        return std::nullopt;
    QSqlQuery query;
    if (!GetQuery(query,
                  SqlLines({QStringLiteral(" select * "), QStringLiteral(" from tb_User "),
                            QStringLiteral(" where ID =?")}),
                  {id.toLongLong()}))
        return std::nullopt;
    const UserColumns columns(query.record());
    if (!columns.IsComplete() || columns.Password < 0 || !query.next())
        return std::nullopt;
    return ReadUser(query, columns, true);
}

UserOutcome AddUser(const UserInput &input, const TCurrentUser &claimedOperator)
{
    // Input checks come first, so an empty user name is reported even to an operator who may not
    // add.
    if (const UserOutcome checked = ValidateUserInput(input); checked != UserOutcome::Ok)
        return checked;
    // The role stored now decides, not the one claimedOperator carries; an unknown operator, or
    // one who is not an administrator, gets NotAllowed before the name lookups run.
    const std::optional<TCurrentUser> operatorUser = VerifiedOperator(claimedOperator);
    if (!operatorUser || !operatorUser->IsAdministrator())
        return UserOutcome::NotAllowed;
    const TUser user = TrimmedUser(input);
    if (!IsKnownRoleAndStatus(user))
        return UserOutcome::NotAllowed;
    // The user name is checked before the real name, so when both are taken only UserNameExists is
    // reported.
    if (UserNameExists(user.UserName))
        return UserOutcome::UserNameExists;
    if (RealNameExists(user.RealName))
        return UserOutcome::RealNameExists;
    // Hashed after trimming, as LoginCheck drops the blanks around a typed password; an empty
    // password stays empty.
    const std::optional<QString> hash = HashPassword(input.Password.trimmed());
    if (!hash)
        return UserOutcome::Failed;
    const bool inserted
        = ExecSql(SqlLines({QStringLiteral(" insert into tb_User(UserName,RealName,PWD,Power,Status) "),
                            QStringLiteral(" values(?,?,?,?,?)")}),
                  {user.UserName, user.RealName, *hash, user.Power, user.Status});
    return inserted ? UserOutcome::Ok : UserOutcome::Failed;
}

UserOutcome ModifyUser(const QString &id, const UserInput &input, const TCurrentUser &claimedOperator)
{
    if (const UserOutcome checked = ValidateUserInput(input); checked != UserOutcome::Ok)
        return checked;
    // The account is read before the operator, so an id that names no account gives Failed even to
    // an operator with no rights.
    const std::optional<TUser> stored = FindUserRecord(id);
    if (!stored)
        return UserOutcome::Failed;
    const std::optional<TCurrentUser> operatorUser = VerifiedOperator(claimedOperator);
    if (!operatorUser)
        return UserOutcome::NotAllowed;
    const UserRights rights = RightsOnAccount(operatorUser->Power, operatorUser->UserName, stored->UserName);
    const TUser user = TrimmedUser(input);
    // Known role and status are demanded only of an operator who may change them; the others are
    // held to the stored values two checks down.
    if (rights.RoleAndStatus && !IsKnownRoleAndStatus(user))
        return UserOutcome::NotAllowed;
    // Both sides are trimmed, but letter case counts: " tom " passes against a stored "tom", "Tom"
    // does not.
    if (!rights.Modify || user.UserName != stored->UserName.trimmed())
        return UserOutcome::NotAllowed;
    // Compared with the stored texts as they are, so an operator without this right must send the
    // stored role and status back unchanged.
    if (!rights.RoleAndStatus && (user.Power != stored->Power || user.Status != stored->Status))
        return UserOutcome::NotAllowed;

    // fragments and values grow together; the values must stay in placeholder order: UserName,
    // RealName, the optional PWD, Power, Status, then ID.
    QStringList fragments{QStringLiteral(" update tb_User set "), QStringLiteral(" UserName = ?"),
                          QStringLiteral(" ,RealName = ?")};
    QVariantList values{user.UserName, user.RealName};
    const QString password = input.Password.trimmed();
    // An empty new password leaves PWD out of the statement, so the stored hash stays.
    if (!password.isEmpty()) {
        const std::optional<QString> hash = HashPassword(password);
        if (!hash)
            return UserOutcome::Failed;
        fragments.append(QStringLiteral(" ,PWD = ?"));
        values.append(*hash);
    }
    fragments.append(QStringLiteral(" ,Power = ?"));
    fragments.append(QStringLiteral(" ,Status = ?"));
    fragments.append(QStringLiteral(" where ID = ?"));
    // The ID bound is that of the row FindUserRecord read, not the text handed in.
    values << user.Power << user.Status << stored->id.toLongLong();
    return ExecSql(SqlLines(fragments), values) ? UserOutcome::Ok : UserOutcome::Failed;
}

UserOutcome DeleteUser(const QString &id, const TCurrentUser &claimedOperator)
{
    // Failed when the id names no account, before the operator is looked at.
    const std::optional<TUser> stored = FindUserRecord(id);
    if (!stored)
        return UserOutcome::Failed;
    const std::optional<TCurrentUser> operatorUser = VerifiedOperator(claimedOperator);
    // Delete is true only for an administrator on an account other than the top administrator, so
    // no one can delete "admin" from here.
    if (!operatorUser
        || !RightsOnAccount(operatorUser->Power, operatorUser->UserName, stored->UserName).Delete)
        return UserOutcome::NotAllowed;
    return ExecSql(SqlLines({QStringLiteral(" delete from tb_User "), QStringLiteral(" where ID = ?")}),
                   {stored->id.toLongLong()})
               ? UserOutcome::Ok
               : UserOutcome::Failed;
}
