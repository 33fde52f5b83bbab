#pragma once

#include "receipts/Money.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

// The shift report (交班报表): what one clerk (the payee of the receipts) took in over a span
// of time, and which running numbers are missing between the receipts they issued, so
// a receipt deleted after it was paid does not go unseen. A shift is closed (交班) at the
// end of its span; the next report of that clerk starts right after it.

struct ShiftReceipt
{
    QString ReceiptNO;
    QString ReceiptDate; // yyyy-MM-dd HH:mm:ss
    QString RoomNo;
    Money Charge;
    Money Deposit;
    Money Total;
    // Running numbers no stored receipt holds between the previous receipt of the clerk
    // and this one, as the numbers would read ("0000005", or "0000005–0000007").
    QStringList MissingBefore;
};

struct ShiftReport
{
    QString Payee;
    QDateTime Begin; // both ends belong to the span
    QDateTime End;
    QList<ShiftReceipt> Receipts; // in running-number order
    Money Charge;
    Money Deposit;
    Money Total;
    // Every run of missing numbers of the list, in order.
    QStringList Gaps;
    // Voided receipts are not kept yet. When they are, they are listed apart here, counted
    // but left out of the sums above, and the report template shows them under their own
    // heading ("作废").
    QStringList Voided;

    int Count() const { return int(Receipts.size()); }
};

// The running part of a receipt number: its trailing digits, at most width of them (the
// width of the running number the desk composes; a date prefix "yyMMdd" stands right in
// front of it). Empty when the number does not end in a digit.
QString RunningPart(const QString &receiptNumber, int width);

// Orders the receipts by their running numbers and notes the numbers missing between
// consecutive ones that none of the known numbers (those of every clerk) holds.
// Numbers without a running part keep their place at the end and mark no gap.
void MarkNumberGaps(QList<ShiftReceipt> &receipts, const QStringList &knownNumbers, int width,
                    QStringList *gaps);

// Reads the clerk's receipts issued within the span, their sums and the gaps in their
// numbers. nullopt when the database could not be read (already said to the operator).
std::optional<ShiftReport> ReadShiftReport(const QString &payee, const QDateTime &begin,
                                           const QDateTime &end);

// Where the clerk's next report starts: a second after the end of their last closed
// shift, or the start of that day when they closed none since (or the close lies in the
// future, as after the clock was set back).
QDateTime ShiftStart(const QString &payee, const QDateTime &now);
// Records the end of the clerk's shift; false when it could not be stored.
bool CloseShift(const QString &payee, const QDateTime &end);
// The end of the clerk's last closed shift; invalid when there is none.
QDateTime LastShiftClose(const QString &payee);
