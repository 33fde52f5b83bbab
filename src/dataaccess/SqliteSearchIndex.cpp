#include "SqliteSearchIndex.h"

#include "dataaccess/ADOHelper.h"
#include "dataaccess/JetSql.h"
#include "dataaccess/ReceiptSearchIndex.h"
#include "dataaccess/SearchGrams.h"
#include "dataaccess/SqliteHandle.h"

#include <QSqlError>
#include <QSqlQuery>

namespace {

SearchRowSource RowsOf(const QSqlDatabase &db)
{
    return [handle = NativeSqliteHandle(db)](const QString &jetSql, const QVariantList &values) {
        return ReadSqliteRows(handle, JetToSqlite(jetSql), values);
    };
}

// "insert" puts an entry in; "delete" takes out the one with exactly these words.
bool WriteEntries(const QSqlDatabase &db, const QString &receiptNumber, bool remove)
{
    QSqlQuery query(db);
    const QString sql
        = remove ? QStringLiteral("insert into tb_ReceiptSearch (tb_ReceiptSearch, rowid, Grams) values ('delete', ?, ?)")
                 : QStringLiteral("insert into tb_ReceiptSearch (rowid, Grams) values (?, ?)");
    if (!query.prepare(sql)) {
        ReportStatementError(QStringLiteral("ExecSql"), query.lastError());
        return false;
    }
    return ReadSearchDocuments(RowsOf(db), {receiptNumber, 0, 0}, [&](const SearchDocument &document) {
        query.bindValue(0, document.Key);
        query.bindValue(1, SearchWords(document.Grams).join(QLatin1Char(' ')));
        if (query.exec())
            return true;
        ReportStatementError(QStringLiteral("ExecSql"), query.lastError());
        return false;
    });
}

bool HasSearchTable(const QSqlDatabase &db)
{
    QSqlQuery query(db);
    return query.exec(QStringLiteral("select 1 from sqlite_master where name = 'tb_ReceiptSearch'")) && query.next();
}

} // namespace

bool AddMissingSearchIndex(const QSqlDatabase &db)
{
    QSqlQuery query(db);
    if (HasSearchTable(db))
        return true;
    // A file without the receipt tables (an empty or foreign one) is not ours to change.
    if (!query.exec(QStringLiteral("select 1 from sqlite_master where name = 'tb_ReceiptMain'")) || !query.next())
        return false;
    if (!query.exec(QStringLiteral("BEGIN IMMEDIATE")))
        return false;
    // Another program may have made it while this one waited for the lock.
    const bool made = HasSearchTable(db)
                      || (query.exec(QString::fromLatin1(SqliteSearchTableStatement))
                          && WriteEntries(db, QString(), false));
    if (made && query.exec(QStringLiteral("COMMIT")))
        return true;
    QSqlQuery(db).exec(QStringLiteral("ROLLBACK"));
    return false;
}

bool IndexSqliteReceipt(const QSqlDatabase &db, const QString &receiptNumber)
{
    return WriteEntries(db, receiptNumber, false);
}

bool UnindexSqliteReceipt(const QSqlDatabase &db, const QString &receiptNumber)
{
    return WriteEntries(db, receiptNumber, true);
}

bool ClearSqliteSearch(const QSqlDatabase &db)
{
    return ExecSearchStatement(db, QStringLiteral("insert into tb_ReceiptSearch (tb_ReceiptSearch) values ('delete-all')"));
}

std::unique_ptr<RowReader> SearchSqliteReceipts(const QSqlDatabase &db, const QString &query, int limit)
{
    const QString text = SearchQueryText(query);
    QStringList phrases;
    for (const QString &word : SearchWords(SearchQueryGrams(text)))
        phrases.append(QLatin1Char('"') + word + QLatin1Char('"'));
    // The index walks its receipts newest first and stops at the limit; only the pieces of
    // a text longer than a piece need the receipts' own texts checked.
    QString check;
    QString compared = text;
    if (SearchQueryNeedsCheck(text)) {
        // SQLite's own LIKE folds only ASCII letters, and costs a fraction of LCase: it does
        // where the text holds no other letter with a case (digits, Chinese, Latin letters).
        bool asciiCaseOnly = true;
        for (const QChar character : text)
            asciiCaseOnly = asciiCaseOnly && (character.unicode() < 0x80 || character.toUpper() == character);
        QString condition = QStringLiteral("instr(LCase(%1), ?2) > 0");
        if (asciiCaseOnly) {
            condition = QStringLiteral("%1 like ?2 escape '\\'");
            compared = QLatin1Char('%')
                       + QString(text)
                             .replace(QLatin1Char('\\'), QStringLiteral("\\\\"))
                             .replace(QLatin1Char('%'), QStringLiteral("\\%"))
                             .replace(QLatin1Char('_'), QStringLiteral("\\_"))
                       + QLatin1Char('%');
        }
        check = QStringLiteral(" and (%1 or %2 or exists (select 1 from tb_ReceiptDetail d"
                               " where d.ReceiptNO = m.ReceiptNO and (%3 or %4 or %5 or %6)))")
                    .arg(condition.arg(QStringLiteral("m.ReceiptNO")), condition.arg(QStringLiteral("m.RoomNo")),
                         condition.arg(QStringLiteral("d.Name")), condition.arg(QStringLiteral("d.Phone")),
                         condition.arg(QStringLiteral("d.IDCard")), condition.arg(QStringLiteral("d.PlateNo")));
    }
    const QString sql = QStringLiteral("select * from (select %1 from tb_ReceiptSearch"
                                       " join tb_ReceiptMain m on m.ID = tb_ReceiptSearch.rowid"
                                       " where tb_ReceiptSearch match ?1%2"
                                       " order by tb_ReceiptSearch.rowid desc limit ?3)"
                                       " order by ReceiptNO desc")
                            .arg(SearchListColumns(), check);
    return ReadSqliteRows(NativeSqliteHandle(db), sql,
                          {phrases.join(QLatin1Char(' ')), compared, QString::number(limit)});
}
