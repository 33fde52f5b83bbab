#pragma once

#include "receipts/Money.h"
#include "receipts/ReceiptHistory.h"
#include "statistics/StatTable.h"

#include <QDate>
#include <QList>
#include <QMetaType>
#include <QString>
#include <QStringList>
#include <QVariantList>

#include <atomic>

class ReadConnection;

// The conditions of a statistics run, as the operator set them when pressing 统计. An
// unchecked condition does not restrict; the checked ones must all hold:
// - receipt date from the first chosen day 00:00:00 to the last chosen day 23:59:59;
// - receipt number containing the text, ignoring letter case; % _ [ match themselves;
//   an empty text does not restrict;
// - room and payee equal, ignoring letter case; an empty choice does not restrict;
// - check-in and check-out at any time of the chosen day.
struct StatConditions
{
    bool ByReceiptDate = false;
    QDate Begin;
    QDate End;
    bool ByReceiptNO = false;
    QString ReceiptNO;
    bool ByRoomNo = false;
    QString RoomNo;
    bool ByCheckIn = false;
    QDate CheckIn;
    bool ByCheckOut = false;
    QDate CheckOut;
    bool ByPayee = false;
    QString Payee;
};

// Why the conditions as set cannot be what the operator meant, in the program's words;
// empty when they are fine. A range of receipt dates that ends before it starts would
// silently select nothing.
QString StatConditionsProblem(const StatConditions &conditions);

// A statement with its values, bound in order to its "?" placeholders.
struct StatStatement
{
    QString Sql;
    QVariantList Values;
};

// The receipts of the conditions, one row each, in order of receipt date, then number.
StatStatement ReceiptStatStatement(const StatConditions &conditions);
// Per room number: receipts and the exact sums (in 1/10000 yuan) of total, deposit,
// charge and nights of the receipts of the conditions.
StatStatement SalesStatStatement(const StatConditions &conditions);

// "A2" before "A10": digit runs compare by value, the rest without regard to letter case.
bool NaturalLess(const QString &left, const QString &right);

// One point of the chart: a day or a room with its total.
struct StatPoint
{
    QString Label;
    Money Value;
};

struct StatResult
{
    StatRows Rows;
    ReceiptListSummary Summary;
    QList<StatPoint> Chart; // X ascending
};

enum class StatOutcome { Done, Cancelled, Failed };
Q_DECLARE_METATYPE(StatOutcome)

// The thirteen columns of the receipt list (the history list's), the five of the sales list.
QStringList ReceiptStatHeaders();
QStringList SalesStatHeaders();
// What their columns hold, for the exports.
QList<ColumnKind> ReceiptStatColumnKinds();
QList<ColumnKind> SalesStatColumnKinds();

// Runs a statistics statement on a connection of its own, so it may run on any thread.
// Stops with Cancelled when the connection is interrupted; Failed names the reason.
StatOutcome RunReceiptStatistics(const StatConditions &conditions, ReadConnection &connection,
                                 StatResult *result, QString *error);
StatOutcome RunSalesStatistics(const StatConditions &conditions, ReadConnection &connection,
                               StatResult *result, QString *error);

// The guests of a receipt in the order of their row index: the eight columns of the guest
// grid. False when the database cannot be read (the operator has been told).
QStringList GuestStatHeaders();
bool LoadReceiptGuests(const QString &receiptNO, QList<QStringList> *rows);
