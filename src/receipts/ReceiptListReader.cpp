#include "ReceiptListModel.h"

#include "dataaccess/ADOHelper.h"
#include "dataaccess/Database.h"

#include <unordered_set>

// Reading the history list with the database's row reader: the texts as UTF-8 and the
// amounts as numbers, with no value object per cell.

namespace {

// The columns of the list statement: ReceiptNO, ReceiptDate, RoomNo, CheckIn, CheckOut,
// Total, Deposit, Charge, Price, Days, Payee, Remark.
void ReadEntry(const RowReader &rows, ReceiptListEntry &entry)
{
    entry.Texts[ReceiptListEntry::ReceiptNO] = rows.Text(0);
    entry.Texts[ReceiptListEntry::ReceiptDate] = rows.Text(1);
    entry.Texts[ReceiptListEntry::RoomNo] = rows.Text(2);
    entry.Texts[ReceiptListEntry::CheckIn] = rows.Text(3);
    entry.Texts[ReceiptListEntry::CheckOut] = rows.Text(4);
    entry.Total = ReceiptListEntry::UnitsOf(rows.Double(5));
    entry.Deposit = ReceiptListEntry::UnitsOf(rows.Double(6));
    entry.Charge = ReceiptListEntry::UnitsOf(rows.Double(7));
    entry.Price = ReceiptListEntry::UnitsOf(rows.Double(8));
    entry.Days = rows.Double(9);
    entry.Texts[ReceiptListEntry::Payee] = rows.Text(10);
    entry.Texts[ReceiptListEntry::Remark] = rows.Text(11);
    entry.Id = rows.Int64(12);
}

// Tells the operator why the list could not be read, in the words of every other read of
// the program (through the adapter, so a lost server connection is noticed and opened
// again), and whether the database is there at all.
void ReportListFailure(const RowReader *rows)
{
    if (rows != nullptr && rows->Failed())
        ReportStatementError(QStringLiteral("GetQuery"), rows->Error());
    if (!TestConnection(3))
        ShowErrorBox(QStringLiteral("连接数据库失败"));
}

} // namespace

namespace {

// Reads the rows straight into the list: keeping the old rows until the new ones are
// complete would double the memory of a long list for a failure that hardly ever happens.
// Failures are told to the operator only when asked.
bool ReadListedRows(const std::unique_ptr<RowReader> &rows, ReceiptListModel *model, bool reportFailure)
{
    if (!rows || rows->Failed()) {
        if (reportFailure)
            ReportListFailure(rows.get());
        return false;
    }
    model->ReplaceRows([&](ReceiptListEntry &entry) {
        if (!rows->Next())
            return false;
        ReadEntry(*rows, entry);
        return true;
    });
    if (rows->Failed()) {
        // No half list that looks whole: the operator sees an empty one and is told why.
        model->Clear();
        if (reportFailure)
            ReportListFailure(rows.get());
        return false;
    }
    return true;
}

// The whole list anew.
bool ReadWholeList(ReceiptListFilter filter, const QDate &today, ReceiptListModel *model, bool reportFailure)
{
    return ReadListedRows(ReadRows(ReceiptListStatement(filter, today)), model, reportFailure);
}

} // namespace

bool LoadReceiptList(ReceiptListFilter filter, const QDate &today, ReceiptListModel *model)
{
    return ReadWholeList(filter, today, model, true);
}

bool LoadReceiptSearch(const QString &text, ReceiptListModel *model)
{
    return ReadListedRows(SearchReceiptRows(text, ReceiptSearchLimit), model, true);
}

namespace {

// False when the database could not be read; reported to the operator only when asked.
bool ReadListedReceipt(ReceiptListFilter filter, const QDate &today, const QString &number,
                       ReceiptListModel *model, bool reportFailure)
{
    const std::unique_ptr<RowReader> rows
        = ReadRows(ListedReceiptStatement(filter, today), {WellFormedText(number)});
    if (rows && rows->Next()) {
        ReceiptListEntry entry;
        ReadEntry(*rows, entry);
        model->InsertEntry(entry);
        return true;
    }
    if (rows && !rows->Failed())
        return true; // stored, but not of the period the list shows
    if (reportFailure)
        ReportListFailure(rows.get());
    return false;
}

// Past this many rows to take out or read, reading the list again is the cheaper way (every
// receipt deleted at once on another desk, a restored database).
constexpr qsizetype CatchUpRowsAtMost = 2000;
constexpr qsizetype IdsPerRead = 500;

} // namespace

bool InsertListedReceipt(ReceiptListFilter filter, const QDate &today, const QString &number,
                         ReceiptListModel *model)
{
    return ReadListedReceipt(filter, today, number, model, true);
}

bool CatchUpReceiptList(ReceiptListFilter filter, const QDate &today, ReceiptListModel *model)
{
    std::unordered_set<qint64> stored;
    {
        const std::unique_ptr<RowReader> ids = ReadRows(ListedIdsStatement(filter, today));
        if (!ids || ids->Failed())
            return false;
        while (ids->Next())
            stored.insert(ids->Int64(0));
        if (ids->Failed())
            return false;
    }
    QStringList gone;
    std::unordered_set<qint64> listed;
    for (int row = 0; row < model->rowCount(); ++row) {
        const qint64 id = model->IdOfRow(row);
        if (stored.contains(id))
            listed.insert(id);
        else
            gone.append(model->Cell(row, ReceiptListColumnReceiptNO));
    }
    QList<qint64> added;
    for (const qint64 id : stored)
        if (!listed.contains(id))
            added.append(id);
    if (gone.size() + added.size() > CatchUpRowsAtMost)
        return ReadWholeList(filter, today, model, false);
    // Out first: a receipt changed under the same number comes back as a new row.
    for (const QString &number : std::as_const(gone))
        model->RemoveReceipt(number);
    for (qsizetype from = 0; from < added.size(); from += IdsPerRead) {
        const std::unique_ptr<RowReader> rows = ReadRows(ReceiptsByIdStatement(added.mid(from, IdsPerRead)));
        if (!rows)
            return false;
        while (rows->Next()) {
            ReceiptListEntry entry;
            ReadEntry(*rows, entry);
            model->InsertEntry(entry);
        }
        if (rows->Failed())
            return false;
    }
    return true;
}

bool ApplyReceiptNotices(ReceiptListFilter filter, const QDate &today, const QList<ReceiptNotice> &notices,
                         ReceiptListModel *model)
{
    for (const ReceiptNotice &notice : notices) {
        switch (notice.What) {
        case ReceiptNotice::Stored:
            if (!ReadListedReceipt(filter, today, notice.ReceiptNO, model, false))
                return false;
            break;
        case ReceiptNotice::Removed:
            model->RemoveReceipt(notice.ReceiptNO);
            break;
        case ReceiptNotice::AllRemoved:
            model->Clear();
            break;
        }
    }
    return true;
}
