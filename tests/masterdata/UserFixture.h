#pragma once

#include "dataaccess/ADOHelper.h"
#include "masterdata/PasswordHelper.h"
#include "masterdata/UserHelper.h"

#include <QSqlQuery>
#include <QTest>

// The accounts of a small hotel: the top administrator, a second administrator, and two
// clerks, one of them without a password. Passwords are the user name + "pw".
//   admin  管理员  管理员 有效  "adminpw"
//   boss   老板    管理员 有效  "bosspw"
//   tom    汤姆    普通用户 有效 "tompw"
//   jerry  Jerry Li 普通用户 失效 (no password)
namespace UserFixture {

inline bool StoreUser(const QString &userName, const QString &realName, const QString &password,
                      const QString &power, const QString &status)
{
    const std::optional<QString> hash = HashPassword(password);
    return hash
           && ExecInsert(
               SqlLines({" insert into tb_User(UserName,RealName,PWD,Power,Status) ",
                         " values(" + QuotedStr(userName) + "," + QuotedStr(realName) + "," + QuotedStr(*hash)
                             + "," + QuotedStr(power) + "," + QuotedStr(status) + ")"}));
}

inline bool SeedUsers()
{
    // The fresh database holds "admin" without a password; give it one.
    const std::optional<QString> adminHash = HashPassword("adminpw");
    return adminHash
           && ExecUpdate(
               SqlLines({" update tb_User set PWD=" + QuotedStr(*adminHash), " where UserName='admin'"}))
           && StoreUser("boss", "老板", "bosspw", "管理员", "有效")
           && StoreUser("tom", "汤姆", "tompw", "普通用户", "有效")
           && StoreUser("jerry", "Jerry Li", "", "普通用户", "失效");
}

// The stored row of the account, PWD included; an empty record when there is none.
inline TUser Stored(const QString &userName)
{
    QSqlQuery query;
    if (!GetQuery(query,
                  SqlLines({" select ID,UserName,RealName,PWD,Power,Status ", " from tb_User ",
                            " where UserName=?"}),
                  {userName})
        || !query.next())
        return {};
    return {query.value(0).toString(), query.value(1).toString(), query.value(2).toString(),
            query.value(3).toString(), query.value(4).toString(), query.value(5).toString()};
}

inline int UserCount()
{
    QSqlQuery query;
    if (!GetQuery(query, " select count(*) from tb_User ") || !query.next())
        return -1;
    return query.value(0).toInt();
}

// The account as the operator who logged in at this desk: the stores act only for it.
inline TCurrentUser Operator(const QString &userName)
{
    const TUser user = Stored(userName);
    const TCurrentUser loggedIn{user.UserName, user.RealName, user.Power};
    SetCurrentUser(loggedIn);
    return loggedIn;
}

} // namespace UserFixture
