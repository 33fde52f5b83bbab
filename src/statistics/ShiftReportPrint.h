#pragma once

#include "report/DataSet.h"
#include "report/PreparedReport.h"
#include "statistics/ShiftReport.h"

#include <QDateTime>
#include <QString>

class ReportTemplate;

// The shift report through the report engine: its own template (Data/Template/交班/
// 交班报表.tpl, edited in the designer like the receipt templates, but not offered for
// receipts), with
//   "d": one row per receipt: Index, ReceiptNO, ReceiptDate, RoomNo, Charge, Deposit,
//        Total (amounts as "0.00" texts), Missing (the numbers missing before it);
//   "s": Payee, Begin, End, PrintedAt (yyyy-MM-dd HH:mm:ss), Count, Charge, Deposit,
//        Total, Gaps (every missing run, "、" between), GapCount, Voided.

QString ShiftReportTemplatePath();

DataSet ShiftReceiptData(const ShiftReport &report);
DataSet ShiftSummaryData(const ShiftReport &report, const QDateTime &printedAt);

struct PreparedShiftReport
{
    PreparedReport Report;
    QString Problem; // empty when prepared; otherwise why not, in the program's words
};
PreparedShiftReport PrepareShiftReport(const QString &templatePath, const ShiftReport &report,
                                       const QDateTime &printedAt);
PreparedShiftReport PrepareShiftReport(const ReportTemplate &report, const ShiftReport &shift,
                                       const QDateTime &printedAt);

// A made-up shift of two clerks' desk with a missing number, for the designer's preview.
ShiftReport ShiftReportSample();
