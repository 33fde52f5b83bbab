/*
 * Builds the statements, headers and column kinds for the receipt history list and loads the list
 * into a StringGridModel. ListStatement combines the shared column list with the period from
 * PeriodCondition; the result is either the ordered whole list or a query narrowed to one receipt
 * number. LoadReceiptRows runs the list statement and writes each row as 13 text cells in the
 * order of ReceiptHistoryHeaders. It also sums total, deposit, charge and nights into a
 * ReceiptListSummary. ListedReceiptValues goes the other way, turning a row's cells back into
 * editor values and recomputing the total from them.
 */
#include "ReceiptHistory.h"

#include "common/MessageText.h"
#include "core/ExportNames.h"
#include "core/StringGridModel.h"
#include "dataaccess/ADOHelper.h"
#include "localisation/LanguageHelper.h"
#include "receipts/ReceiptCalculation.h"

#include <QSqlRecord>

#include <cmath>

namespace {
// Stored amounts carry at most four decimals; rounding the double back to 1/10000 yuan
// gives them exactly.
Money FromStored(const QVariant &value)
{
    // A stored 33.33 read as a double may be slightly off, but times 10000 it lies next to 333300,
    // and llround picks that value.
    return Money::FromUnits(std::llround(value.toDouble() * double(Money::UnitsPerYuan)));
}
} // namespace

ReceiptListFilter ReceiptListFilterFromIndex(int index)
{
    // Index 0, and any index outside 1 to 3, gives All.
    switch (index) {
    case 1:
        return ReceiptListFilter::Today;
    case 2:
        return ReceiptListFilter::ThisMonth;
    case 3:
        return ReceiptListFilter::Search;
    default:
        return ReceiptListFilter::All;
    }
}

namespace {
// Only the listed columns: a list of 100,000 receipts reads each of them once. The ID
// comes last, for telling a stored row from its changed successor.
const QString ListedColumns = QStringLiteral(
    " select ReceiptNO, ReceiptDate, RoomNo, CheckIn, CheckOut, Total, Deposit, Charge, Price, Days, "
    "Payee, Remark, ID ");

// The condition of the period on ReceiptDate; empty for every receipt.
QString PeriodCondition(ReceiptListFilter filter, const QDate &today)
{
    // Both dates stay invalid for All and Search, so neither filter gets a condition.
    QDate from;
    QDate to;
    if (filter == ReceiptListFilter::Today) {
        from = today;
        to = today;
    } else if (filter == ReceiptListFilter::ThisMonth) {
        from = QDate(today.year(), today.month(), 1);
        to = QDate(today.year(), today.month(), today.daysInMonth());
    }
    if (!from.isValid())
        return QString();
    // Dates are written into the text as #...# literals rather than bound, and the range runs to
    // 23:59:59 so that the whole last day is included.
    return QStringLiteral(" where ReceiptDate between #") + from.toString(QStringLiteral("yyyy-MM-dd"))
           + QStringLiteral(" 00:00:00# and #") + to.toString(QStringLiteral("yyyy-MM-dd"))
           + QStringLiteral(" 23:59:59#");
}

QString ListStatement(ReceiptListFilter filter, const QDate &today, bool oneReceipt)
{
    QStringList lines{ListedColumns, QStringLiteral(" from tb_ReceiptMain")};
    const QString period = PeriodCondition(filter, today);
    if (!period.isEmpty())
        lines.append(period);
    // The receipt number is the only bound parameter. It must join with "and" when a period's
    // where clause is already present.
    if (oneReceipt)
        lines.append(!period.isEmpty() ? QStringLiteral(" and ReceiptNO = ?")
                                       : QStringLiteral(" where ReceiptNO = ?"));
    else
        lines.append(QStringLiteral("  order by  ReceiptNO desc "));
    return SqlLines(lines);
}
} // namespace

QString ReceiptListStatement(ReceiptListFilter filter, const QDate &today)
{
    return ListStatement(filter, today, false);
}

QString ListedReceiptStatement(ReceiptListFilter filter, const QDate &today)
{
    return ListStatement(filter, today, true);
}

QString ListedIdsStatement(ReceiptListFilter filter, const QDate &today)
{
    // Covers the same period as the list, but selects IDs only and leaves them unordered.
    QStringList lines{QStringLiteral(" select ID "), QStringLiteral(" from tb_ReceiptMain")};
    const QString period = PeriodCondition(filter, today);
    if (!period.isEmpty())
        lines.append(period);
    return SqlLines(lines);
}

QString ReceiptsByIdStatement(const QList<qint64> &ids)
{
    QStringList numbers;
    numbers.reserve(ids.size());
    // The IDs are integers written out as digits into the in list, not bound as parameters.
    for (const qint64 id : ids)
        numbers.append(QString::number(id));
    return SqlLines({ListedColumns, QStringLiteral(" from tb_ReceiptMain"),
                     QStringLiteral(" where ID in (") + numbers.join(QLatin1Char(',')) + QLatin1Char(')')});
}

QStringList ReceiptHistoryHeaders()
{
    return {QStringLiteral("序号"),     QStringLiteral("收据编号"), QStringLiteral("开单日期"),
            QStringLiteral("入住房号"), QStringLiteral("入住日期"), QStringLiteral("退房日期"),
            QStringLiteral("总额"),     QStringLiteral("押金"),     QStringLiteral("房费"),
            QStringLiteral("房价"),     QStringLiteral("天数"),     QStringLiteral("收款人"),
            QStringLiteral("收据备注")};
}

ColumnKind ReceiptHistoryColumnKind(int column)
{
    // Nights are grouped with the money columns as Amount; any column not listed here, including
    // out-of-range ones, is Text.
    switch (column) {
    case ReceiptListColumnRowNumber:
        return ColumnKind::Whole;
    case ReceiptListColumnReceiptDate:
    case ReceiptListColumnCheckIn:
    case ReceiptListColumnCheckOut:
        return ColumnKind::DateTime;
    case ReceiptListColumnTotal:
    case ReceiptListColumnDeposit:
    case ReceiptListColumnCharge:
    case ReceiptListColumnPrice:
    case ReceiptListColumnDays:
        return ColumnKind::Amount;
    default:
        return ColumnKind::Text;
    }
}

ReceiptEditorValues ListedReceiptValues(const QStringList &cells, bool addDeposit)
{
    ReceiptEditorValues values;
    values.ReceiptNO = cells.value(ReceiptListColumnReceiptNO);
    values.RoomNo = cells.value(ReceiptListColumnRoomNo);
    values.Deposit = cells.value(ReceiptListColumnDeposit);
    values.Price = cells.value(ReceiptListColumnPrice);
    values.Days = cells.value(ReceiptListColumnDays);
    // Each cell is split at blanks: "D T" gives date D and time T, and a cell with no blank gives
    // an empty time.
    values.CheckInDate = cells.value(ReceiptListColumnCheckIn).section(QLatin1Char(' '), 0, 0);
    values.CheckInTime = cells.value(ReceiptListColumnCheckIn).section(QLatin1Char(' '), 1, 1);
    values.CheckOutDate = cells.value(ReceiptListColumnCheckOut).section(QLatin1Char(' '), 0, 0);
    values.CheckOutTime = cells.value(ReceiptListColumnCheckOut).section(QLatin1Char(' '), 1, 1);
    values.Payee = cells.value(ReceiptListColumnPayee);
    values.Remark = cells.value(ReceiptListColumnRemark);
    // The check-in date is left invalid so that no check-out date is computed; the check-out comes
    // from its own cell.
    const ReceiptFigures figures
        = CalculateReceiptFigures({values.Price, values.Deposit, values.Days, addDeposit, QDate()});
    // When price, deposit or nights cannot be read, Total is "0.00" and TotalBig stays empty,
    // because TotalCapital is only filled when there is a total.
    values.Total = figures.Total ? figures.TotalText : QStringLiteral("0.00");
    values.TotalBig = figures.TotalCapital;
    return values;
}

QString ReceiptListExportFileName(const QDate &today)
{
    return StampedFileName(TranslatedMessage(QStringLiteral("收据")), today) + QStringLiteral(".xlsx");
}

QString ReceiptListCaption(const ReceiptListSummary &summary)
{
    // Translation happens before the figures are filled in. The multi-argument arg replaces %1 to
    // %5 in one pass, so nothing inside a figure is read as a placeholder.
    return TranslateText(
               QStringLiteral("【收据记录:%1  总额汇总:%2  押金汇总:%3  房费汇总:%4  天数汇总:%5】"))
        .arg(QString::number(summary.Count), summary.Total.ToText(), summary.Deposit.ToText(),
             summary.Charge.ToText(), summary.Days.ToText());
}

void SetupReceiptHistoryModel(StringGridModel *model)
{
    model->SetHeaderLabels(ReceiptHistoryHeaders());
    model->SetDefaultAlignment(Qt::AlignHCenter);
    // Column 0 holds the running row number, so it sorts as a number. Columns 6 to 10, from total
    // to nights, are also right-aligned and numeric.
    model->SetNumericColumn(0);
    for (int column = 0; column < ReceiptListColumnCount; ++column)
        model->SetColumnKind(column, ReceiptHistoryColumnKind(column));
    for (int column = 6; column <= 10; ++column) {
        model->SetColumnAlignment(column, Qt::AlignRight);
        model->SetNumericColumn(column);
    }
}

bool LoadReceiptRows(ReceiptListFilter filter, const QDate &today, StringGridModel *model,
                     ReceiptListSummary *summary)
{
    QSqlQuery query;
    if (!GetQuery(query, ReceiptListStatement(filter, today))) {
        // A failed query shows the error box only when TestConnection also fails. Either way
        // nothing is loaded, and summary is left as it was.
        if (!TestConnection(3))
            ShowErrorBox(QStringLiteral("连接数据库失败"));
        return false;
    }
    const QSqlRecord record = query.record();
    // Column positions are looked up by name once, not once per row.
    const int number = record.indexOf(QStringLiteral("ReceiptNO"));
    const int issued = record.indexOf(QStringLiteral("ReceiptDate"));
    const int room = record.indexOf(QStringLiteral("RoomNo"));
    const int checkIn = record.indexOf(QStringLiteral("CheckIn"));
    const int checkOut = record.indexOf(QStringLiteral("CheckOut"));
    const int total = record.indexOf(QStringLiteral("Total"));
    const int deposit = record.indexOf(QStringLiteral("Deposit"));
    const int charge = record.indexOf(QStringLiteral("Charge"));
    const int price = record.indexOf(QStringLiteral("Price"));
    const int days = record.indexOf(QStringLiteral("Days"));
    const int payee = record.indexOf(QStringLiteral("Payee"));
    const int remark = record.indexOf(QStringLiteral("Remark"));

    ReceiptListSummary sums;
    // ReplaceRows calls this for each new row; returning false when the query runs out ends the
    // list.
    model->ReplaceRows([&](QStringList &cells) {
        if (!query.next())
            return false;
        const Money rowTotal = FromStored(query.value(total));
        const Money rowDeposit = FromStored(query.value(deposit));
        const Money rowCharge = FromStored(query.value(charge));
        const QVariant rowDays = query.value(days);
        ++sums.Count;
        sums.Total = sums.Total + rowTotal;
        sums.Deposit = sums.Deposit + rowDeposit;
        sums.Charge = sums.Charge + rowCharge;
        // Nights are summed exactly, like the amounts, but the cell below shows the stored text.
        sums.Days = sums.Days + FromStored(rowDays);
        cells.resize(13);
        // The row number is the running count, so rows are numbered in the order the query returns
        // them.
        cells[0] = QString::number(sums.Count);
        cells[1] = query.value(number).toString();
        cells[2] = query.value(issued).toString();
        cells[3] = query.value(room).toString();
        cells[4] = query.value(checkIn).toString();
        cells[5] = query.value(checkOut).toString();
        cells[6] = rowTotal.ToText();
        cells[7] = rowDeposit.ToText();
        cells[8] = rowCharge.ToText();
        cells[9] = FromStored(query.value(price)).ToText();
        cells[10] = rowDays.toString();
        cells[11] = query.value(payee).toString();
        cells[12] = query.value(remark).toString();
        return true;
    });
    // summary may be null. It is written only after every row has been read.
    if (summary)
        *summary = sums;
    return true;
}
