#include "ServerSchemaUpgrade.h"

#include "common/MessageText.h"
#include "dataaccess/ServerDatabase.h"
#include "dataaccess/ServerSearchIndex.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QStringList>

#include <optional>

namespace {

// Version 1 kept the amounts as double precision; version 2 keeps them exactly, in the
// 1/10000 yuan the program's Money counts in (Data/schema-postgresql.sql says why). Each
// stored double becomes the amount the program has always read from it: the shortest text
// that gives the double back (any extra_float_digits above 0), rounded half away from zero
// to four decimals, as Money rounds. A plain cast to numeric keeps only 15 digits and would
// change amounts of 10^11 yuan and more. One alter a table, so each is written anew once.
QStringList ToVersion2()
{
    const auto exact = [](const QString &table, const QStringList &columns) {
        QStringList changes;
        for (const QString &column : columns)
            changes.append(
                QStringLiteral("alter column %1 type numeric(19,4) using round(%1::text::numeric, 4), "
                               "alter column %1 set default 0")
                    .arg(column));
        return QStringLiteral("alter table %1 %2").arg(table, changes.join(QStringLiteral(", ")));
    };
    return {QStringLiteral("set local extra_float_digits = 3"),
            exact(QStringLiteral("tb_Room"), {QStringLiteral("Price"), QStringLiteral("Deposit")}),
            exact(QStringLiteral("tb_ReceiptMain"),
                  {QStringLiteral("Deposit"), QStringLiteral("Price"), QStringLiteral("Days"),
                   QStringLiteral("Charge"), QStringLiteral("Total")})};
}

// Version 3 adds the search of the history, filled from the receipts already stored. An
// older dump put back over a newer database leaves the newer search table behind, with
// entries of receipts that are gone: it is made anew.
QStringList ToVersion3()
{
    return {QStringLiteral("drop table if exists tb_ReceiptSearch"),
            QStringLiteral("create table tb_ReceiptSearch (ReceiptID bigint PRIMARY KEY, Grams text[] NOT NULL)"),
            QStringLiteral("create index ix_ReceiptSearch_Grams on tb_ReceiptSearch using gin (Grams)")};
}

// Lines of their own: the login shows the reason line by line.
const QString OlderSchemaText
    = QStringLiteral("服务器上的数据库“%1”是本程序的旧版建立的，要升级后才能使用。");
const QString NoRightToUpgradeText = QStringLiteral("账号“%1”没有修改数据表的权限，数据库没有改动。");
const QString AskTheOwnerText = QStringLiteral("请让数据表的所有者用本程序连接一次，或换一个有权限的账号。");
const QString UpgradeFailedText = QStringLiteral("升级服务器上的数据库失败，数据库没有改动：%1");

bool Fail(QString *error, const QString &message)
{
    if (error)
        *error = message;
    return false;
}

// The schema version seen inside the transaction, once this desk holds the version table.
std::optional<int> LockedVersion(QSqlQuery &query)
{
    // Exclusive: a second desk upgrading at the same time waits here, then finds it done.
    if (!query.exec(QStringLiteral("lock table tb_SchemaVersion in exclusive mode"))
        || !query.exec(QStringLiteral("select max(Version) from tb_SchemaVersion")) || !query.next())
        return std::nullopt;
    return query.value(0).toInt();
}

} // namespace

bool UpgradeServerSchema(const QSqlDatabase &db, int version, QString *error)
{
    if (version >= ServerSchemaVersion)
        return true;
    QSqlQuery query(db);
    if (!query.exec(QStringLiteral("begin")))
        return Fail(error, TranslatedMessage(UpgradeFailedText).arg(query.lastError().text()));
    bool done = false;
    QString fillFailure;
    if (const std::optional<int> locked = LockedVersion(query)) {
        done = true;
        if (*locked < 2) {
            for (const QString &statement : ToVersion2())
                done = done && query.exec(statement);
        }
        if (*locked < 3) {
            for (const QString &statement : ToVersion3())
                done = done && query.exec(statement);
            done = done && FillServerSearch(db, &fillFailure);
        }
        done = done
               && query.exec(QStringLiteral("update tb_SchemaVersion set Version = %1 where Version < %1")
                                 .arg(ServerSchemaVersion))
               && query.exec(QStringLiteral("commit"));
    }
    if (done)
        return true;
    const QSqlError failure = fillFailure.isEmpty()
                                  ? query.lastError()
                                  : QSqlError(fillFailure, QString(), QSqlError::StatementError);
    QSqlQuery(db).exec(QStringLiteral("rollback"));
    // 42501: insufficient_privilege; the tables belong to another role.
    if (failure.nativeErrorCode() == QLatin1String("42501"))
        return Fail(error, QStringList{TranslatedMessage(OlderSchemaText).arg(db.databaseName()),
                                       TranslatedMessage(NoRightToUpgradeText).arg(db.userName()),
                                       TranslatedMessage(AskTheOwnerText)}
                               .join(QLatin1Char('\n')));
    return Fail(error, TranslatedMessage(UpgradeFailedText).arg(failure.text()));
}
