#include "LoginHelper.h"

#include "dataaccess/ADOHelper.h"
#include "masterdata/PasswordHelper.h"

#include <QSqlQuery>
#include <QSqlRecord>

QStringList ValidUserNames()
{
    QStringList names;
    QSqlQuery query;
    if (!GetQuery(query, SqlLines({QStringLiteral(" select UserName "), QStringLiteral(" from tb_User "),
                                   QStringLiteral(" where Status ='有效'")})))
        return names;
    while (query.next())
        names.append(query.value(0).toString());
    return names;
}

std::optional<TUser> LoginCheck(const QString &userNameText, const QString &passwordText)
{
    // Only the name goes into the statement; the password is checked here against each
    // account's hash, since a salted hash cannot be looked up by value. A name with a NUL in
    // it names no account: a driver that ends the text there would find "admin" for
    // "ad\0min".
    if (userNameText.contains(QChar(u'\0')))
        return std::nullopt;
    QSqlQuery query;
    if (!GetQuery(query,
                  SqlLines({QStringLiteral(" select * "), QStringLiteral(" from tb_User "),
                            QStringLiteral(" where UserName = ?"), QStringLiteral(" and Status = ?")}),
                  {userNameText, ValidStatus}))
        return std::nullopt;

    const QString password = passwordText.trimmed();
    const QSqlRecord columns = query.record();
    const int idColumn = columns.indexOf(QStringLiteral("ID"));
    const int userNameColumn = columns.indexOf(QStringLiteral("UserName"));
    const int realNameColumn = columns.indexOf(QStringLiteral("RealName"));
    const int passwordColumn = columns.indexOf(QStringLiteral("PWD"));
    const int powerColumn = columns.indexOf(QStringLiteral("Power"));
    const int statusColumn = columns.indexOf(QStringLiteral("Status"));
    if (passwordColumn < 0)
        return std::nullopt;

    while (query.next()) {
        // The account whose name is the one typed (in any letter case), never one a
        // shortened name happens to match.
        if (query.value(userNameColumn).toString().compare(userNameText, Qt::CaseInsensitive) != 0)
            continue;
        if (!VerifyPassword(query.value(passwordColumn).toString(), password))
            continue;
        TUser user;
        user.id = query.value(idColumn).toString();
        user.UserName = query.value(userNameColumn).toString();
        user.RealName = query.value(realNameColumn).toString();
        user.PWD = query.value(passwordColumn).toString();
        user.Power = query.value(powerColumn).toString();
        user.Status = query.value(statusColumn).toString();
        return user;
    }
    return std::nullopt;
}
