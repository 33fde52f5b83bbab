/*
 * Builds one clerk's shift report from the receipt table and records where each clerk's shift
 * ends. ReadShiftReport reads every receipt of the span and sums only those whose payee matches.
 * It passes the other clerks' numbers to MarkNumberGaps, which sorts the clerk's receipts by
 * running number and lists the numbers nobody stored between neighbours. The end of a closed shift
 * is kept in the config file under a key escaped from the clerk's name, and ShiftStart reads it
 * back so the next report begins one second later.
 */
#include "ShiftReport.h"

#include "common/ReceiptRecords.h"
#include "common/Settings.h"
#include "core/IniHelper.h"
#include "dataaccess/ADOHelper.h"
#include "receipts/ReceiptNumber.h"


#include <algorithm>
#include <cmath>

namespace {

// A running number longer than this does not fit a 64-bit count; such a number is listed
// but marks no gap.
constexpr int LongestCountedRunning = 18;

// Nullopt when the number has no trailing ASCII digits, or when its running part is longer than
// LongestCountedRunning. Only a width above 18 allows that, because RunningPart takes at most
// width digits.
std::optional<qint64> RunningValue(const QString &receiptNumber, int width)
{
    const QString running = RunningPart(receiptNumber, width);
    if (running.isEmpty() || running.size() > LongestCountedRunning)
        return std::nullopt;
    return running.toLongLong();
}

// Pads with zeros but never cuts: 5 at width 7 gives "0000005", and 12345 at width 3 stays
// "12345".
QString RunningText(qint64 value, int width)
{
    return QString::number(value).rightJustified(width, u'0');
}

QString MissingRun(qint64 first, qint64 last, int width)
{
    if (first == last)
        return RunningText(first, width);
    return RunningText(first, width) + QStringLiteral("–") + RunningText(last, width);
}

Money FromStored(double value)
{
    return Money::FromUnits(std::llround(value * double(Money::UnitsPerYuan)));
}

// A clerk's name as a key of Config.ini: the few characters a key cannot hold written as
// %XX, so any name the user list accepts can close its shift.
QString ShiftKey(const QString &payee)
{
    // '%' is escaped too, so an escaped name cannot collide with a name that already holds such a
    // sequence: "a=b" becomes "a%3Db". The name is trimmed first, so "ab " and "ab" share one key.
    QString key;
    for (const QChar c : payee.trimmed()) {
        if (c == u'%' || c == u'=' || c == u';' || c == u'#' || c == u'[' || c == u']' || c == u'\r'
            || c == u'\n')
            key += QStringLiteral("%%1").arg(c.unicode(), 2, 16, QLatin1Char('0')).toUpper();
        else
            key += c;
    }
    return key;
}

} // namespace

QString RunningPart(const QString &receiptNumber, int width)
{
    // Steps back over at most width characters that are digits below 128, so a full-width digit
    // ends the run. At width 7, "X1234567890" gives "4567890", "R-12" gives "12", and "12A" gives
    // an empty part.
    qsizetype start = receiptNumber.size();
    while (start > 0 && receiptNumber.size() - start < width && receiptNumber[start - 1].isDigit()
           && receiptNumber[start - 1].unicode() < 128)
        --start;
    return receiptNumber.mid(start);
}

void MarkNumberGaps(QList<ShiftReceipt> &receipts, const QStringList &knownNumbers, int width,
                    QStringList *gaps)
{
    width = std::max(width, 1);
    // Counted receipts come first, in ascending order. Receipts without a value follow in their
    // old order, and equal values also keep their order, since the sort is stable.
    std::stable_sort(receipts.begin(), receipts.end(), [width](const ShiftReceipt &a, const ShiftReceipt &b) {
        const std::optional<qint64> left = RunningValue(a.ReceiptNO, width);
        const std::optional<qint64> right = RunningValue(b.ReceiptNO, width);
        if (left && right)
            return *left < *right;
        return left.has_value() && !right.has_value();
    });
    // The numbers of everyone, the clerk's own included, sorted without duplicates, so upper_bound
    // finds the first stored number after a receipt.
    QList<qint64> known;
    for (const QString &number : knownNumbers)
        if (const std::optional<qint64> value = RunningValue(number, width))
            known.append(*value);
    for (const ShiftReceipt &receipt : std::as_const(receipts))
        if (const std::optional<qint64> value = RunningValue(receipt.ReceiptNO, width))
            known.append(*value);
    std::sort(known.begin(), known.end());
    known.erase(std::unique(known.begin(), known.end()), known.end());

    std::optional<qint64> previous;
    int previousWidth = width;
    for (ShiftReceipt &receipt : receipts) {
        receipt.MissingBefore.clear();
        const std::optional<qint64> value = RunningValue(receipt.ReceiptNO, width);
        if (!value)
            continue;
        if (previous && *value > *previous + 1) {
            // Walk the numbers stored between the two; every hole between them is missing.
            // A missing number is written as wide as the one before it was.
            qint64 expected = *previous + 1;
            // Example: previous 102, value 105, known {101,102,103,105,106}. The walk starts at
            // 103, which equals expected, so expected becomes 104. Then 105 ends the walk, and the
            // tail adds "0000104" at width 7.
            auto at = std::upper_bound(known.cbegin(), known.cend(), *previous);
            for (; at != known.cend() && *at < *value; ++at) {
                if (*at > expected)
                    receipt.MissingBefore.append(MissingRun(expected, *at - 1, previousWidth));
                expected = *at + 1;
            }
            if (expected < *value)
                receipt.MissingBefore.append(MissingRun(expected, *value - 1, previousWidth));
            if (gaps)
                gaps->append(receipt.MissingBefore);
        }
        previous = value;
        previousWidth = int(RunningPart(receipt.ReceiptNO, width).size());
    }
}

std::optional<ShiftReport> ReadShiftReport(const QString &payee, const QDateTime &begin, const QDateTime &end)
{
    ShiftReport report;
    report.Payee = payee;
    report.Begin = begin;
    report.End = end;
    // Every clerk's receipts of the span: a number another clerk holds is no gap.
    const std::unique_ptr<RowReader> rows
        = ReadRows(SqlLines({QStringLiteral(" select ReceiptNO, ReceiptDate, RoomNo, Charge, Deposit, Total, Payee "),
                             QStringLiteral(" from tb_ReceiptMain "),
                             QStringLiteral(" where ReceiptDate >= ? and ReceiptDate <= ? ")}),
                   {begin.toString(DateTimeFormat), end.toString(DateTimeFormat)});
    // A null reader and a reader that failed at once both give nullopt; only an existing reader
    // has an error to report.
    if (!rows || rows->Failed()) {
        if (rows)
            ReportStatementError(QStringLiteral("GetQuery"), rows->Error());
        return std::nullopt;
    }
    QStringList others;
    const QString wanted = payee.trimmed();
    while (rows->Next()) {
        const QString number = QString::fromUtf8(rows->Text(0));
        // Payees compare without regard to letter case, as the column does.
        if (QString::fromUtf8(rows->Text(6)).trimmed().compare(wanted, Qt::CaseInsensitive) != 0) {
            // Another clerk's number is kept only as known, so it fills a hole in this clerk's
            // sequence instead of showing as missing.
            others.append(number);
            continue;
        }
        ShiftReceipt receipt;
        receipt.ReceiptNO = number;
        receipt.ReceiptDate = QString::fromUtf8(rows->Text(1));
        receipt.RoomNo = QString::fromUtf8(rows->Text(2));
        receipt.Charge = FromStored(rows->Double(3));
        receipt.Deposit = FromStored(rows->Double(4));
        receipt.Total = FromStored(rows->Double(5));
        report.Charge = report.Charge + receipt.Charge;
        report.Deposit = report.Deposit + receipt.Deposit;
        report.Total = report.Total + receipt.Total;
        report.Receipts.append(receipt);
    }
    // A read can fail after some rows. Then the partial sums are dropped and nullopt returned.
    if (rows->Failed()) {
        ReportStatementError(QStringLiteral("GetQuery"), rows->Error());
        return std::nullopt;
    }
    // The running width is the length of the configured starting number, e.g. 7 for "0000001".
    MarkNumberGaps(report.Receipts, others, int(ReadReceiptNumberSettings().BeginNum.size()), &report.Gaps);
    return report;
}

QDateTime LastShiftClose(const QString &payee)
{
    const QString stored
        = IniReadString(Settings::ShiftClosedSection, ShiftKey(payee), QString(), ConfigFile).trimmed();
    return QDateTime::fromString(stored, DateTimeFormat);
}

QDateTime ShiftStart(const QString &payee, const QDateTime &now)
{
    const QDateTime closed = LastShiftClose(payee);
    const QDateTime startOfDay(now.date(), QTime(0, 0));
    // Example: a close at 16:00:00 gives a start of 16:00:01, even when the close lies on an
    // earlier day, so a shift running past midnight stays whole. Spans include both ends, so the
    // receipt of 16:00:00 belongs only to the closed shift.
    if (!closed.isValid() || closed >= now)
        return startOfDay;
    return closed.addSecs(1);
}

bool CloseShift(const QString &payee, const QDateTime &end)
{
    // Replaces any earlier close of the clerk. It is written in DateTimeFormat, the format
    // LastShiftClose parses.
    return IniWriteString(Settings::ShiftClosedSection, ShiftKey(payee), end.toString(DateTimeFormat),
                          ConfigFile);
}
