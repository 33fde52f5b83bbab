/*
 * Builds the search entries of receipts from a join of each receipt with its detail rows, sorted
 * by receipt ID. The consecutive rows of one receipt are folded into one document before it is
 * handed to take. The file also gives the history list's columns and runs index statements,
 * reporting each failure.
 */
#include "ReceiptSearchIndex.h"

#include "dataaccess/ADOHelper.h"
#include "dataaccess/SearchGrams.h"

#include <QSqlError>
#include <QSqlQuery>

bool ReadSearchDocuments(const SearchRowSource &rows, const SearchDocumentRange &range,
                         const std::function<bool(const SearchDocument &)> &take)
{
    QString sql = QStringLiteral(
        " select m.ID, m.ReceiptNO, m.RoomNo, d.Name, d.Phone, d.IDCard, d.PlateNo "
        " from tb_ReceiptMain m left outer join tb_ReceiptDetail d on m.ReceiptNO = d.ReceiptNO ");
    QVariantList values;
    if (!range.Number.isEmpty()) {
        sql += QStringLiteral(" where m.ReceiptNO = ? ");
        values.append(range.Number);
    } else if (range.Through > 0) {
        // The bounds are numbers and go straight into the text; only the receipt number is bound.
        sql += QStringLiteral(" where m.ID > %1 and m.ID <= %2 ").arg(range.After).arg(range.Through);
    }
    sql += QStringLiteral(" order by m.ID, d.ID ");
    const std::unique_ptr<RowReader> reader = rows(sql, values);
    if (!reader)
        return false;
    SearchDocument document;
    QStringList texts;
    bool open = false;
    const auto finish = [&] {
        document.Grams = SearchGrams(texts);
        return take(document);
    };
    while (reader->Next()) {
        const qint64 key = reader->Int64(0);
        // Rows arrive sorted by m.ID, so a new key means the previous receipt is complete. For
        // example, keys 7, 7, 9 give document 7 with its number, its room and two guests' four
        // texts each, then document 9.
        if (!open || key != document.Key) {
            if (open && !finish())
                return false;
            open = true;
            document.Key = key;
            texts = {QString::fromUtf8(reader->Text(1)), QString::fromUtf8(reader->Text(2))};
        }
        for (int column = 3; column <= 6; ++column)
            texts.append(QString::fromUtf8(reader->Text(column)));
    }
    if (reader->Failed())
        return false;
    // The last receipt is handed on here because no following key closes it; no rows at all counts
    // as success.
    return !open || finish();
}

QString SearchListColumns()
{
    return QStringLiteral("m.ReceiptNO, m.ReceiptDate, m.RoomNo, m.CheckIn, m.CheckOut, m.Total, m.Deposit, "
                          "m.Charge, m.Price, m.Days, m.Payee, m.Remark, m.ID");
}

bool ExecSearchStatement(const QSqlDatabase &db, const QString &sql)
{
    QSqlQuery query(db);
    if (query.exec(sql))
        return true;
    ReportStatementError(QStringLiteral("ExecSql"), query.lastError());
    return false;
}
