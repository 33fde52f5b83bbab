#include "ReceiptListModel.h"

#include "dataaccess/ADOHelper.h"
#include "dataaccess/Database.h"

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

// Reads the rows straight into the list: keeping the old rows until the new ones are
// complete would double the memory of a long list for a failure that hardly ever happens.
bool ReadListedRows(const std::unique_ptr<RowReader> &rows, ReceiptListModel *model)
{
    if (!rows || rows->Failed()) {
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
        ReportListFailure(rows.get());
        return false;
    }
    return true;
}

} // namespace

bool LoadReceiptList(ReceiptListFilter filter, const QDate &today, ReceiptListModel *model)
{
    return ReadListedRows(ReadRows(ReceiptListStatement(filter, today)), model);
}

bool LoadReceiptSearch(const QString &text, ReceiptListModel *model)
{
    return ReadListedRows(SearchReceiptRows(text, ReceiptSearchLimit), model);
}

bool InsertListedReceipt(ReceiptListFilter filter, const QDate &today, const QString &number,
                         ReceiptListModel *model)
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
    ReportListFailure(rows.get());
    return false;
}
