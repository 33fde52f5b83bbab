#include "ServerMigration.h"

#include "dataaccess/Database.h"
#include "dataaccess/DatabaseBackups.h"
#include "dataaccess/DatabaseSchema.h"
#include "common/RecordId.h"
#include "dataaccess/ServerSearchIndex.h"
#include "localisation/LanguageHelper.h"
#include "receipts/ReceiptNumber.h"

#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QScopeGuard>
#include <QSqlError>
#include <QSqlQuery>
#include <QUuid>
#include <QVariant>

#include <cmath>

namespace {

struct Table
{
    QString Name;
    QStringList Columns;
    bool Identity;     // its ID column hands out numbers
    bool Replace;      // the server's fixed rows give way to the local ones
    QStringList Money; // the amounts whose sums are compared
};

// The tables every backup is checked for, in that order; the names are ours, never the
// file's, so they may stand in the statements as they are.
const QList<Table> &Tables()
{
    static const QList<Table> tables = [] {
        const QHash<QString, QStringList> money{
            {QStringLiteral("tb_Room"), {"Price", "Deposit"}},
            {QStringLiteral("tb_ReceiptMain"), {"Deposit", "Price", "Charge", "Total"}}};
        QList<Table> list;
        for (const DatabaseTable &table : DatabaseTables()) {
            // The one settings row has a fixed id; it and the administrator made with the
            // schema give way to the local rows.
            const bool settingsRow = table.Name == QLatin1String("tb_PrintSetting");
            list.append({table.Name, table.Columns, !settingsRow,
                         settingsRow || table.Name == QLatin1String("tb_User"), money.value(table.Name)});
        }
        return list;
    }();
    return tables;
}

// PostgreSQL takes at most 65535 parameters a statement; a few thousand rows a statement
// cost little more than one and save the round trips.
constexpr int ParametersPerStatement = 30000;
constexpr int MaxRowsPerStatement = 2000;
// Half a fen: sums of the same amounts added in another order differ far less.
constexpr double MoneyTolerance = 0.005;

QString ColumnList(const Table &table)
{
    QStringList quoted;
    for (const QString &column : table.Columns)
        quoted.append(QLatin1Char('"') + column.toLower() + QLatin1Char('"'));
    return quoted.join(QStringLiteral(", "));
}

QString InsertStatement(const Table &table, int rows)
{
    QString row = QStringLiteral("(") + QStringLiteral("?, ").repeated(table.Columns.size() - 1)
                  + QStringLiteral("?)");
    QStringList values(rows, row);
    return QStringLiteral("insert into %1 (%2) values %3")
        .arg(table.Name, ColumnList(table), values.join(QStringLiteral(", ")));
}

// What both sides are compared by.
struct Figures
{
    qint64 Rows = 0;
    qint64 HighestId = 0;
    QList<double> Sums;
};

QString FiguresStatement(const Table &table)
{
    QString sql = QStringLiteral("select count(*), coalesce(max(%1), 0)")
                      .arg(table.Identity ? QStringLiteral("ID") : QStringLiteral("id"));
    for (const QString &money : table.Money)
        sql += QStringLiteral(", coalesce(sum(%1), 0)").arg(money);
    return sql + QStringLiteral(" from ") + table.Name;
}

// The local file, read through a read-only connection of its own, in one snapshot for
// every table, so the sums compared are of the rows copied.
class LocalDatabase
{
public:
    bool Open(const QString &file, QString *error)
    {
        FSession = MakeSqliteDatabase(file, nullptr)->OpenReadSession(5, error);
        if (!FSession)
            return false;
        for (const QString &statement :
             {QStringLiteral("BEGIN"), QStringLiteral("SELECT count(*) FROM sqlite_master")}) {
            const std::unique_ptr<RowReader> rows = Read(statement);
            while (rows->Next()) {
            }
            if (rows->Failed()) {
                *error = rows->Error().databaseText();
                return false;
            }
        }
        return true;
    }
    std::unique_ptr<RowReader> Read(const QString &sql, const QVariantList &values = {})
    {
        return FSession->Read(sql, values);
    }
    QString Error() const { return FError; }

    std::optional<Figures> FiguresOf(const Table &table)
    {
        const std::unique_ptr<RowReader> rows = Read(FiguresStatement(table));
        if (!rows->Next()) {
            FError = rows->Error().databaseText();
            return std::nullopt;
        }
        Figures figures{rows->Int64(0), rows->Int64(1), {}};
        for (int i = 0; i < table.Money.size(); ++i)
            figures.Sums.append(rows->Double(2 + i));
        return figures;
    }

    // The highest ID the table ever gave, deleted rows included.
    qint64 HighestIdGiven(const Table &table)
    {
        const std::unique_ptr<RowReader> rows
            = Read(QStringLiteral("select seq from sqlite_sequence where name = ?"), {table.Name});
        return rows->Next() ? rows->Int64(0) : 0;
    }

private:
    std::unique_ptr<ReadSession> FSession;
    QString FError;
};

class Migration
{
public:
    Migration(LocalDatabase &local, QSqlDatabase &server)
        : FLocal(local)
        , FServer(server)
    {}

    QString Error;

    bool Exec(const QString &sql, const QVariantList &values = {})
    {
        QSqlQuery query(FServer);
        if (values.isEmpty()) {
            // Transaction control cannot be prepared.
            if (!query.exec(sql)) {
                Error = query.lastError().text();
                return false;
            }
            return true;
        }
        if (!query.prepare(sql)) {
            Error = query.lastError().text();
            return false;
        }
        for (const QVariant &value : values)
            query.addBindValue(value);
        if (!query.exec()) {
            Error = query.lastError().text();
            return false;
        }
        return true;
    }

    std::optional<qint64> Count(const QString &table)
    {
        QSqlQuery query(FServer);
        if (!query.exec(QStringLiteral("select count(*) from ") + table) || !query.next()) {
            Error = query.lastError().text();
            return std::nullopt;
        }
        return query.value(0).toLongLong();
    }

    std::optional<Figures> ServerFigures(const Table &table)
    {
        QSqlQuery query(FServer);
        if (!query.exec(FiguresStatement(table)) || !query.next()) {
            Error = query.lastError().text();
            return std::nullopt;
        }
        Figures figures{query.value(0).toLongLong(), query.value(1).toLongLong(), {}};
        for (int i = 0; i < table.Money.size(); ++i)
            figures.Sums.append(query.value(2 + i).toDouble());
        return figures;
    }

    // Every row in ID order, a few thousand to a statement.
    bool Copy(const Table &table)
    {
        const int columns = int(table.Columns.size());
        const int rowsPerStatement = qMin(MaxRowsPerStatement, ParametersPerStatement / columns);
        QStringList quoted;
        for (const QString &column : table.Columns)
            quoted.append(QLatin1Char('"') + column + QLatin1Char('"'));
        const QString select = QStringLiteral("select %1 from %2 order by 1")
                                   .arg(quoted.join(QStringLiteral(", ")), table.Name);
        const std::unique_ptr<RowReader> rows = FLocal.Read(select);
        if (rows->Failed()) {
            Error = rows->Error().databaseText();
            return false;
        }

        QSqlQuery full(FServer);
        if (!full.prepare(InsertStatement(table, rowsPerStatement))) {
            Error = full.lastError().text();
            return false;
        }
        QVariantList batch;
        batch.reserve(rowsPerStatement * columns);
        while (rows->Next()) {
            for (int column = 0; column < columns; ++column)
                batch.append(rows->Value(column));
            if (batch.size() == rowsPerStatement * columns) {
                if (!Insert(full, batch))
                    return false;
                batch.clear();
            }
        }
        if (rows->Failed()) {
            Error = rows->Error().databaseText();
            return false;
        }
        if (batch.isEmpty())
            return true;
        QSqlQuery rest(FServer);
        if (!rest.prepare(InsertStatement(table, int(batch.size() / columns)))) {
            Error = rest.lastError().text();
            return false;
        }
        return Insert(rest, batch);
    }

private:
    bool Insert(QSqlQuery &query, const QVariantList &values)
    {
        for (int i = 0; i < values.size(); ++i)
            query.bindValue(i, values.at(i));
        if (!query.exec()) {
            Error = query.lastError().text();
            return false;
        }
        return true;
    }

    LocalDatabase &FLocal;
    QSqlDatabase &FServer;
};

QString Amount(double value)
{
    return QString::number(value, 'f', 2);
}

MigrationOutcome Failed(const QString &reason, const QStringList &report = {})
{
    return {false, reason, report};
}

} // namespace

MigrationOutcome MigrateToServer(const QString &databaseFile, const QString &runningNumber,
                                 const ServerSettings &server)
{
    if (!QFileInfo(databaseFile).isFile())
        return Failed(TranslateText(QStringLiteral("数据库文件不存在：%1")).arg(databaseFile));
    // The same check as before a restore: a damaged file is not moved to become the
    // database of every desk.
    const MaintenanceOutcome verified = MakeSqliteBackups(databaseFile)->Verify(databaseFile, {});
    if (!verified.Ok)
        return Failed(TranslateText(QStringLiteral("本地数据库不能迁移：%1")).arg(verified.Reason));
    LocalDatabase local;
    QString error;
    if (!local.Open(databaseFile, &error))
        return Failed(TranslateText(QStringLiteral("无法打开数据库：%1")).arg(error));

    const QString name = QStringLiteral("piaofang-migrate-") + QUuid::createUuid().toString(QUuid::Id128);
    const auto removeConnection = qScopeGuard([&name] { QSqlDatabase::removeDatabase(name); });
    QSqlDatabase db = OpenServerConnection(server, name, &error);
    if (!db.isOpen())
        return Failed(TranslateText(QStringLiteral("无法连接服务器上的数据库：%1")).arg(error));
    const auto closeConnection = qScopeGuard([&db] { db.close(); });
    if (!EnsureServerSchema(db, &error))
        return Failed(error);

    Migration migration(local, db);
    auto serverFailure = [&migration] {
        return TranslateText(QStringLiteral("写入服务器上的数据库失败：%1")).arg(migration.Error);
    };
    if (!migration.Exec(QStringLiteral("begin")))
        return Failed(serverFailure());
    auto rollback = qScopeGuard([&migration] { migration.Exec(QStringLiteral("rollback")); });

    // Held to the end: no desk adds a receipt between the check and the copy.
    QStringList names;
    for (const Table &table : Tables())
        names.append(table.Name);
    if (!migration.Exec(QStringLiteral("lock table %1, tb_Counter in exclusive mode")
                            .arg(names.join(QStringLiteral(", ")))))
        return Failed(serverFailure());
    QStringList holding;
    for (const Table &table : Tables()) {
        if (table.Replace)
            continue;
        const std::optional<qint64> rows = migration.Count(table.Name);
        if (!rows)
            return Failed(serverFailure());
        if (*rows > 0)
            holding.append(QStringLiteral("%1（%2 行）").arg(table.Name).arg(*rows));
    }
    if (!holding.isEmpty())
        return Failed(TranslateText(QStringLiteral("服务器上的数据库“%1”已有数据：%2。只能迁移到空的数据库，"
                                                   "已有的数据没有改动。"))
                          .arg(server.Database, holding.join(QStringLiteral("、"))));

    QList<Figures> localFigures;
    for (const Table &table : Tables()) {
        const std::optional<Figures> figures = local.FiguresOf(table);
        if (!figures)
            return Failed(TranslateText(QStringLiteral("无法读取数据库：%1")).arg(local.Error()));
        localFigures.append(*figures);
        if (table.Replace && figures->Rows > 0
            && !migration.Exec(QStringLiteral("delete from ") + table.Name))
            return Failed(serverFailure());
        if (!migration.Copy(table))
            return Failed(
                TranslateText(QStringLiteral("迁移数据表 %1 失败：%2")).arg(table.Name, migration.Error));
        if (table.Identity) {
            // The next ID follows the highest one the local file ever gave, so no ID of a
            // deleted row comes back.
            const qint64 next = qMax(figures->HighestId, local.HighestIdGiven(table)) + 1;
            if (!migration.Exec(
                    QStringLiteral("select setval(pg_get_serial_sequence('%1', 'id'), "
                                   "greatest(?, (select coalesce(max(ID), 0) + 1 from %1)), false)")
                        .arg(table.Name.toLower()),
                    {next}))
                return Failed(serverFailure());
        }
    }
    // The number the desk would give next: a missing or unusable setting reads as the first
    // number there too, and an empty counter would be bound as null.
    const QString counter = IsDigitsOnly(runningNumber.trimmed()) ? runningNumber.trimmed()
                                                                 : ReceiptNumberSettings().BeginNum;
    if (!migration.Exec(QStringLiteral("update tb_Counter set Value = ? where Name = 'ReceiptNOBeginNum'"),
                        {counter}))
        return Failed(serverFailure());
    // The moved receipts are found by the search as soon as the desks use the server.
    QString searchFailure;
    if (!migration.Exec(QStringLiteral("delete from tb_ReceiptSearch")) || !FillServerSearch(db, &searchFailure))
        return Failed(TranslateText(QStringLiteral("迁移数据表 %1 失败：%2"))
                          .arg(QStringLiteral("tb_ReceiptSearch"),
                               searchFailure.isEmpty() ? migration.Error : searchFailure));

    // Compared inside the transaction: what does not agree is never committed.
    QStringList report;
    bool agree = true;
    for (qsizetype i = 0; i < Tables().size(); ++i) {
        const Table &table = Tables().at(i);
        const std::optional<Figures> moved = migration.ServerFigures(table);
        if (!moved)
            return Failed(serverFailure());
        const Figures &was = localFigures.at(i);
        bool same = was.Rows == moved->Rows && was.HighestId == moved->HighestId;
        QStringList parts{TranslateText(QStringLiteral("行数 %1 / %2")).arg(was.Rows).arg(moved->Rows),
                          TranslateText(QStringLiteral("最大ID %1 / %2")).arg(was.HighestId).arg(moved->HighestId)};
        for (qsizetype m = 0; m < table.Money.size(); ++m) {
            same = same && std::abs(was.Sums.at(m) - moved->Sums.at(m)) <= MoneyTolerance;
            parts.append(QStringLiteral("%1 %2 / %3")
                             .arg(table.Money.at(m), Amount(was.Sums.at(m)), Amount(moved->Sums.at(m))));
        }
        agree = agree && same;
        report.append(
            QStringLiteral("%1：%2  %3")
                .arg(table.Name, parts.join(QStringLiteral("，")),
                     same ? TranslateText(QStringLiteral("一致")) : TranslateText(QStringLiteral("不一致"))));
    }
    report.append(TranslateText(QStringLiteral("流水号：%1")).arg(counter));
    if (!agree)
        return Failed(
            TranslateText(QStringLiteral("迁移后的数据与本地数据库不一致，服务器上的数据库没有改动")),
            report);
    if (!migration.Exec(QStringLiteral("commit")))
        return Failed(serverFailure(), report);
    rollback.dismiss();
    return {true, {}, report};
}
