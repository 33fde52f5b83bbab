/*
 * Turns a ShiftReport into the two data sets of the shift report template and prepares it with the
 * report engine. The path overload checks and reads the template file, then hands it to the
 * template overload. That overload registers the receipt rows as "d" and the one summary row as
 * "s", then prepares. ShiftReportSample builds a fixed four-receipt shift so the template can be
 * previewed without a database.
 */
#include "ShiftReportPrint.h"

#include "common/AppPaths.h"
#include "common/ReceiptRecords.h"
#include "localisation/LanguageHelper.h"
#include "report/ReportPreparer.h"
#include "report/TemplateXml.h"

#include <QDir>
#include <QFileInfo>

QString ShiftReportTemplatePath()
{
    return AppPath(QStringLiteral("Data/Template/交班/交班报表.tpl"));
}

DataSet ShiftReceiptData(const ShiftReport &report)
{
    DataSet data(QStringLiteral("d"),
                 {QStringLiteral("Index"), QStringLiteral("ReceiptNO"), QStringLiteral("ReceiptDate"),
                  QStringLiteral("RoomNo"), QStringLiteral("Charge"), QStringLiteral("Deposit"),
                  QStringLiteral("Total"), QStringLiteral("Missing")});
    // Index counts from 1 in the order of report.Receipts, which MarkNumberGaps left in
    // running-number order.
    int index = 0;
    for (const ShiftReceipt &receipt : report.Receipts)
        data.AddRow({++index, receipt.ReceiptNO, receipt.ReceiptDate, receipt.RoomNo, receipt.Charge.ToText(),
                     receipt.Deposit.ToText(), receipt.Total.ToText(),
                     receipt.MissingBefore.join(QStringLiteral("、"))});
    return data;
}

DataSet ShiftSummaryData(const ShiftReport &report, const QDateTime &printedAt)
{
    DataSet data(QStringLiteral("s"),
                 {QStringLiteral("Payee"), QStringLiteral("Begin"), QStringLiteral("End"),
                  QStringLiteral("PrintedAt"), QStringLiteral("Count"), QStringLiteral("Charge"),
                  QStringLiteral("Deposit"), QStringLiteral("Total"), QStringLiteral("Gaps"),
                  QStringLiteral("GapCount"), QStringLiteral("Voided")});
    // GapCount counts runs, not numbers: "0000104" and "0000110–0000112" give 2. All three times
    // are written in DateTimeFormat.
    data.AddRow({report.Payee, report.Begin.toString(DateTimeFormat), report.End.toString(DateTimeFormat),
                 printedAt.toString(DateTimeFormat), report.Count(), report.Charge.ToText(),
                 report.Deposit.ToText(), report.Total.ToText(), report.Gaps.join(QStringLiteral("、")),
                 int(report.Gaps.size()), report.Voided.join(QStringLiteral("、"))});
    return data;
}

PreparedShiftReport PrepareShiftReport(const QString &templatePath, const ShiftReport &report,
                                       const QDateTime &printedAt)
{
    PreparedShiftReport result;
    // Checked before reading, so a missing file gets its own message with the path in the
    // platform's separators. Any other read failure passes on the reader's error unchanged.
    if (!QFileInfo(templatePath).isFile()) {
        result.Problem = TranslateText(QStringLiteral("找不到交班报表模板“%1”"))
                             .arg(QDir::toNativeSeparators(templatePath));
        return result;
    }
    const TemplateReadResult read = ReadTemplateFile(templatePath);
    if (!read) {
        result.Problem = read.Error;
        return result;
    }
    // Problem stays empty on this path; that is how callers tell a prepared report.
    return PrepareShiftReport(*read.Template, report, printedAt);
}

PreparedShiftReport PrepareShiftReport(const ReportTemplate &report, const ShiftReport &shift,
                                       const QDateTime &printedAt)
{
    PreparedShiftReport result;
    ReportPreparer preparer(report);
    // Both data sets are registered before Prepare, so the template can draw on either of them.
    preparer.SetDataSet(ShiftReceiptData(shift));
    preparer.SetDataSet(ShiftSummaryData(shift, printedAt));
    preparer.Prepare(result.Report, ReportPreparer::Mode::Clear);
    return result;
}

ShiftReport ShiftReportSample()
{
    ShiftReport report;
    report.Payee = QStringLiteral("王小明");
    report.Begin = QDateTime(QDate(2026, 3, 14), QTime(8, 0));
    report.End = QDateTime(QDate(2026, 3, 14), QTime(16, 0));
    const struct
    {
        const char *Number;
        const char *Time;
        const char *Room;
        int Price;
        int Deposit;
    } rows[] = {{"0000101", "08:12:40", "101", 268, 200}, {"0000102", "09:30:05", "203", 198, 100},
                {"0000105", "11:02:17", "305", 368, 300}, {"0000106", "14:45:51", "102", 268, 200}};
    for (const auto &row : rows) {
        ShiftReceipt receipt;
        receipt.ReceiptNO = QString::fromLatin1(row.Number);
        receipt.ReceiptDate = QStringLiteral("2026-03-14 ") + QString::fromLatin1(row.Time);
        receipt.RoomNo = QString::fromLatin1(row.Room);
        receipt.Charge = Money::FromYuan(row.Price);
        receipt.Deposit = Money::FromYuan(row.Deposit);
        receipt.Total = receipt.Charge + receipt.Deposit;
        report.Charge = report.Charge + receipt.Charge;
        report.Deposit = report.Deposit + receipt.Deposit;
        report.Total = report.Total + receipt.Total;
        report.Receipts.append(receipt);
    }
    // 0000103 is another clerk's; 0000104 is stored by nobody.
    MarkNumberGaps(report.Receipts, {QStringLiteral("0000103")}, 7, &report.Gaps);
    return report;
}
