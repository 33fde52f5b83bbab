#include "MyHelper.h"

#include "dataaccess/ADOHelper.h"

#include <QSqlError>
#include <QSqlRecord>

namespace {

bool IsDigits(const QString &id)
{
    if (id.isEmpty())
        return false;
    for (const QChar c : id) {
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
    }
    return true;
}

} // namespace

std::optional<QList<NameRow>> LoadNameRows(const QString &table)
{
    QSqlQuery query;
    if (!GetQuery(query, SqlLines({QStringLiteral(" select * "), QStringLiteral(" from ") + table,
                                   QStringLiteral(" order by ID desc ")})))
        return std::nullopt;
    const QSqlRecord record = query.record();
    const int idColumn = record.indexOf(QStringLiteral("ID"));
    const int nameColumn = record.indexOf(QStringLiteral("Name"));
    if (idColumn < 0 || nameColumn < 0)
        return std::nullopt;
    QList<NameRow> rows;
    while (query.next())
        rows.append({query.value(idColumn).toString(), query.value(nameColumn).toString()});
    if (query.lastError().isValid())
        return std::nullopt;
    return rows;
}

bool InsertNameRecord(const QString &table, const QString &value)
{
    return ExecInsert(SqlLines({QStringLiteral(" insert into ") + table + QStringLiteral("(Name)"),
                                QStringLiteral(" values(") + value + QStringLiteral(")")}));
}

bool UpdateNameRecord(const QString &table, const QString &id, const QString &value)
{
    if (!IsDigits(id))
        return false;
    return ExecUpdate(SqlLines({QStringLiteral(" update ") + table, QStringLiteral(" set   Name=") + value,
                                QStringLiteral(" where ID  =") + id}));
}

bool DeleteNameRecord(const QString &table, const QString &id)
{
    if (!IsDigits(id))
        return false;
    return ExecDelete(
        SqlLines({QStringLiteral(" delete from ") + table, QStringLiteral(" where ID =") + id}));
}
