#pragma once

#include "core/ColumnKind.h"
#include "receipts/Money.h"
#include "receipts/ReceiptStore.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>

class StringGridModel;

// The periods the history list shows: item 0, 1 and 2 of its filter box. Search is the
// box's item 3 while the list shows what a search found; it is never stored as the period.
enum class ReceiptListFilter { All = 0, Today = 1, ThisMonth = 2, Search = 3 };

// How many receipts a search lists at most, the newest: a search for one digit finds
// nearly every receipt, and a list of all of them would help nobody.
inline constexpr int ReceiptSearchLimit = 1000;

ReceiptListFilter ReceiptListFilterFromIndex(int index);

// The list statement: newest numbers first, for a day or a month from 00:00:00 of its
// first day to 23:59:59 of its last.
QString ReceiptListStatement(ReceiptListFilter filter, const QDate &today);
// The same columns for the one receipt whose number is bound to its "?", when the period
// shows it.
QString ListedReceiptStatement(ReceiptListFilter filter, const QDate &today);
// The IDs of the receipts the period shows, unordered.
QString ListedIdsStatement(ReceiptListFilter filter, const QDate &today);
// The list's columns for the receipts with these IDs.
QString ReceiptsByIdStatement(const QList<qint64> &ids);

// The thirteen column headers of the history list.
QStringList ReceiptHistoryHeaders();
// What each of them holds: the running number, the three dates, the four amounts and the
// nights are numbers and dates to a spreadsheet, the rest text.
ColumnKind ReceiptHistoryColumnKind(int column);

// The columns of the history list, in the order of its headers.
enum ReceiptListColumn {
    ReceiptListColumnRowNumber = 0,
    ReceiptListColumnReceiptNO,
    ReceiptListColumnReceiptDate,
    ReceiptListColumnRoomNo,
    ReceiptListColumnCheckIn,
    ReceiptListColumnCheckOut,
    ReceiptListColumnTotal,
    ReceiptListColumnDeposit,
    ReceiptListColumnCharge,
    ReceiptListColumnPrice,
    ReceiptListColumnDays,
    ReceiptListColumnPayee,
    ReceiptListColumnRemark,
    ReceiptListColumnCount
};

// A listed receipt as the editor shows it for changing: check-in and check-out split
// into date and time, and the total made again from price, nights and deposit as the
// deposit switch says now ("0.00" when a figure is no number), not the stored total.
ReceiptEditorValues ListedReceiptValues(const QStringList &cells, bool addDeposit);

// The file an export of the list proposes: "收据(统计时间2017年03月30日).xlsx".
QString ReceiptListExportFileName(const QDate &today);

struct ReceiptListSummary
{
    int Count = 0;
    Money Total;
    Money Deposit;
    Money Charge;
    Money Days;
};

// "【收据记录:n  总额汇总:…  押金汇总:…  房费汇总:…  天数汇总:…】", sums with two decimals.
QString ReceiptListCaption(const ReceiptListSummary &summary);

// Reads the listed receipts into the model (the thirteen columns, amounts with two
// decimals) and sums them. False when the list cannot be read: the model keeps what it
// showed and the operator has been told.
bool LoadReceiptRows(ReceiptListFilter filter, const QDate &today, StringGridModel *model,
                     ReceiptListSummary *summary);

// Column alignment and sorting of the history list: amounts right-aligned and sorted by
// value, everything else centred.
void SetupReceiptHistoryModel(StringGridModel *model);
