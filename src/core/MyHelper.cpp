/*
 * Lists, adds, renames and deletes rows of a table that has ID and Name columns, through the query
 * and exec helpers of ADOHelper. The table name and the value go into the statements as SQL text
 * and are not quoted here, while an id must pass IsRecordId first.
 */
#include "MyHelper.h"

#include "common/RecordId.h"
#include "dataaccess/ADOHelper.h"

#include <QSqlError>
#include <QSqlRecord>

std::optional<QList<NameRow>> LoadNameRows(const QString &table)
{
    QSqlQuery query;
    if (!GetQuery(query, SqlLines({QStringLiteral(" select * "), QStringLiteral(" from ") + table,
                                   QStringLiteral(" order by ID desc ")})))
        return std::nullopt;
    const QSqlRecord record = query.record();
    const int idColumn = record.indexOf(QStringLiteral("ID"));
    const int nameColumn = record.indexOf(QStringLiteral("Name"));
    // indexOf gives -1 for a column the table lacks, which ends the load with nullopt.
    if (idColumn < 0 || nameColumn < 0)
        return std::nullopt;
    QList<NameRow> rows;
    while (query.next())
        rows.append({query.value(idColumn).toString(), query.value(nameColumn).toString()});
    // An error that stopped next() early shows here, so a partial list is never returned as
    // complete.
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
    if (!IsRecordId(id))
        return false;
    return ExecUpdate(SqlLines({QStringLiteral(" update ") + table, QStringLiteral(" set   Name=") + value,
                                QStringLiteral(" where ID  =") + id}));
}

bool DeleteNameRecord(const QString &table, const QString &id)
{
    if (!IsRecordId(id))
        return false;
    return ExecDelete(
        SqlLines({QStringLiteral(" delete from ") + table, QStringLiteral(" where ID =") + id}));
}
