/*
 * Keeps tb_ReceiptSearch in step with the receipts on a PostgreSQL connection and searches it.
 * Receipts are read through ReadSearchDocuments with a row source that translates Jet SQL and
 * buffers every row. The key and word list of each batch are then inserted in one statement by
 * unnesting two array literals. FillServerSearch walks the ID range in batches. A search finds
 * rows whose word array contains all the query's words, with an optional substring recheck.
 */
#include "ServerSearchIndex.h"

#include "dataaccess/ADOHelper.h"
#include "dataaccess/JetSql.h"
#include "dataaccess/ReceiptSearchIndex.h"
#include "dataaccess/SearchGrams.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>

#include <vector>

namespace {

// A text[] literal of hexadecimal words and the keys, which need no quoting.
QString ArrayLiteral(const QStringList &elements)
{
    // Example: keys 12 and 15 give "{12,15}".
    return QLatin1Char('{') + elements.join(QLatin1Char(',')) + QLatin1Char('}');
}

// The receipts' rows, read whole before anything is written on the same connection.
class BufferedRows final : public RowReader
{
public:
    // Runs the statement and buffers every row at once; values are bound as strings, and a failed
    // prepare or exec leaves no rows and sets FError.
    BufferedRows(const QSqlDatabase &db, const QString &sql, const QVariantList &values)
    {
        QSqlQuery query(db);
        bool ran = query.prepare(sql);
        for (const QVariant &value : values)
            query.addBindValue(value.toString());
        if (!ran || !query.exec()) {
            FError = query.lastError();
            return;
        }
        // Every value is kept as UTF-8 text; Double and Int64 parse it back on each call.
        const int columns = query.record().count();
        while (query.next()) {
            std::vector<QByteArray> row;
            for (int column = 0; column < columns; ++column)
                row.push_back(query.value(column).toString().toUtf8());
            FRows.push_back(std::move(row));
        }
        if (query.lastError().isValid())
            FError = query.lastError();
    }
    bool Next() override
    {
        // An error met while stepping hides even the rows already buffered.
        if (FError.isValid() || FNext >= FRows.size())
            return false;
        ++FNext;
        return true;
    }
    QByteArrayView Text(int column) const override { return Current()[size_t(column)]; }
    double Double(int column) const override { return Current()[size_t(column)].toDouble(); }
    qint64 Int64(int column) const override { return Current()[size_t(column)].toLongLong(); }
    QVariant Value(int column) const override { return QString::fromUtf8(Current()[size_t(column)]); }

private:
    // FNext is one past the current row, so accessors are valid only after Next returned true.
    const std::vector<QByteArray> &Current() const { return FRows[FNext - 1]; }
    std::vector<std::vector<QByteArray>> FRows;
    size_t FNext = 0;
};

SearchRowSource RowsOf(const QSqlDatabase &db)
{
    // The connection is captured by value, and each statement is translated from Jet to PostgreSQL
    // before it runs.
    return [db](const QString &jetSql, const QVariantList &values) -> std::unique_ptr<RowReader> {
        return std::make_unique<BufferedRows>(db, JetToPostgres(jetSql), values);
    };
}

bool Fail(const QSqlQuery &query, QString *error)
{
    if (error)
        *error = query.lastError().text();
    return false;
}

// Writes the entries of the receipts read through rows, all in one statement.
bool WriteEntries(const QSqlDatabase &db, const SearchDocumentRange &range, QString *error)
{
    QStringList keys;
    QStringList words;
    if (!ReadSearchDocuments(RowsOf(db), range, [&](const SearchDocument &document) {
            keys.append(QString::number(document.Key));
            // Words are joined with spaces here and split again by string_to_array in the insert.
            words.append(SearchWords(document.Grams).join(QLatin1Char(' ')));
            return true;
        })) {
        if (error)
            *error = QStringLiteral("读取收据失败");
        return false;
    }
    // A range holding no receipts writes nothing and still succeeds.
    if (keys.isEmpty())
        return true;
    QSqlQuery query(db);
    query.prepare(QStringLiteral(
        "insert into tb_ReceiptSearch (ReceiptID, Grams)"
        " select key, string_to_array(words, ' ') from unnest(cast(? as bigint[]), cast(? as text[])) as entry(key, words)"));
    query.addBindValue(ArrayLiteral(keys));
    QStringList quoted;
    quoted.reserve(words.size());
    for (const QString &entry : words)
        quoted.append(QLatin1Char('"') + entry + QLatin1Char('"'));
    query.addBindValue(ArrayLiteral(quoted));
    // Fail always returns false, so the result is the exec's, with error filled on failure.
    return query.exec() || Fail(query, error);
}

} // namespace

bool FillServerSearch(const QSqlDatabase &db, QString *error)
{
    QSqlQuery query(db);
    // On an empty table coalesce gives 0 and 0, so the loop still runs once, over {-1, 4999}, and
    // finds nothing.
    if (!query.exec(QStringLiteral("select coalesce(min(ID), 0), coalesce(max(ID), 0) from tb_ReceiptMain"))
        || !query.next())
        return Fail(query, error);
    const qint64 lowest = query.value(0).toLongLong();
    const qint64 highest = query.value(1).toLongLong();
    constexpr qint64 step = 5000;
    // Example: IDs 1 to 12000 give the ranges {0, 5000}, {5000, 10000} and {10000, 15000}.
    for (qint64 from = lowest - 1; from < highest; from += step) {
        if (!WriteEntries(db, {QString(), from, from + step}, error))
            return false;
    }
    return true;
}

bool IndexServerReceipt(const QSqlDatabase &db, const QString &receiptNumber)
{
    QString error;
    // The local message is dropped; the report uses the connection's last error instead.
    if (WriteEntries(db, {receiptNumber, 0, 0}, &error))
        return true;
    ReportStatementError(QStringLiteral("ExecSql"), db.lastError());
    return false;
}

bool UnindexServerReceipt(const QSqlDatabase &db, const QString &receiptNumber)
{
    QSqlQuery query(db);
    query.prepare(QStringLiteral("delete from tb_ReceiptSearch where ReceiptID in"
                                 " (select ID from tb_ReceiptMain where ReceiptNO = cast(? as citext))"));
    query.addBindValue(receiptNumber);
    if (query.exec())
        return true;
    ReportStatementError(QStringLiteral("ExecSql"), query.lastError());
    return false;
}

bool ClearServerSearch(const QSqlDatabase &db)
{
    return ExecSearchStatement(db, QStringLiteral("delete from tb_ReceiptSearch"));
}

std::unique_ptr<RowReader> SearchServerReceipts(const QSqlDatabase &db, const QString &query, int limit)
{
    const QString text = SearchQueryText(query);
    // The first bound value is the array of the query's words; @> keeps rows whose Grams hold all
    // of them.
    QVariantList values{ArrayLiteral(SearchWords(SearchQueryGrams(text)))};
    QString check;
    if (SearchQueryNeedsCheck(text)) {
        check = QStringLiteral(
            " and (strpos(lower(m.ReceiptNO::text), ?) > 0 or strpos(lower(m.RoomNo::text), ?) > 0"
            " or exists (select 1 from tb_ReceiptDetail d where d.ReceiptNO = m.ReceiptNO"
            " and (strpos(lower(d.Name::text), ?) > 0 or strpos(lower(d.Phone::text), ?) > 0"
            " or strpos(lower(d.IDCard::text), ?) > 0 or strpos(lower(d.PlateNo::text), ?) > 0)))");
        // Six placeholders in check, so the text is bound six times, after the words and before
        // the limit, in statement order.
        for (int use = 0; use < 6; ++use)
            values.append(text);
    }
    values.append(QString::number(limit));
    // The inner query keeps the newest matches by ReceiptID up to limit; the outer one re-sorts
    // just those by ReceiptNO.
    const QString sql = QStringLiteral("select * from (select %1 from tb_ReceiptSearch s"
                                       " join tb_ReceiptMain m on m.ID = s.ReceiptID"
                                       " where s.Grams @> cast(? as text[])%2"
                                       " order by s.ReceiptID desc limit cast(? as integer)) found"
                                       " order by ReceiptNO desc")
                            .arg(SearchListColumns(), check);
    return std::make_unique<BufferedRows>(db, sql, values);
}
