/*
 * Builds and runs the two statistics queries over the receipt table and turns their rows into
 * StatRows, summaries and chart points. WhereClause turns the checked StatConditions into a clause
 * with bound values, used by both statements. RunReceiptStatistics writes one formatted row per
 * receipt and makes a chart point per day of issue. RunSalesStatistics lets the database sum per
 * room, sorts rooms with NaturalLess and charts each room's total. Both hand back a result only
 * when Finish reports Done; LoadReceiptGuests reads one receipt's guests through GetQuery instead.
 */
#include "StatisticsQuery.h"

#include "dataaccess/ADOHelper.h"
#include "dataaccess/ReadConnection.h"

#include <QSqlRecord>

#include <cmath>
#include <cstdio>
#include <cstring>

namespace {
// Appended to a yyyy-MM-dd day, so a between test covers that whole day to the second, both ends
// included.
const QString DayStart = QStringLiteral(" 00:00:00");
const QString DayEnd = QStringLiteral(" 23:59:59");

QString Day(const QDate &date)
{
    return date.toString(QStringLiteral("yyyy-MM-dd"));
}

// The where clause of the checked conditions, every value bound.
QString WhereClause(const StatConditions &conditions, QVariantList *values)
{
    QStringList parts;
    // Values are appended in the order of their placeholders. With dates only, the clause is
    // "ReceiptDate between ? and ?" with Begin at 00:00:00 and End at 23:59:59.
    if (conditions.ByReceiptDate) {
        parts.append(QStringLiteral("ReceiptDate between ? and ?"));
        values->append(Day(conditions.Begin) + DayStart);
        values->append(Day(conditions.End) + DayEnd);
    }
    // An empty text is left out even when its box is checked, so it filters nothing.
    if (conditions.ByReceiptNO && !conditions.ReceiptNO.isEmpty()) {
        // A plain search for the text, not a pattern: wildcards typed by the operator are
        // letters of the number.
        parts.append(QStringLiteral("InStr(LCase(ReceiptNO), ?) > 0"));
        // Lowered like the column in the statement, so the search ignores letter case.
        values->append(conditions.ReceiptNO.toLower());
    }
    if (conditions.ByRoomNo && !conditions.RoomNo.isEmpty()) {
        // The column compares without regard to letter case.
        parts.append(QStringLiteral("RoomNo = ?"));
        values->append(conditions.RoomNo);
    }
    // Check-in and check-out each filter a single day, not a span.
    if (conditions.ByCheckIn) {
        parts.append(QStringLiteral("CheckIn between ? and ?"));
        values->append(Day(conditions.CheckIn) + DayStart);
        values->append(Day(conditions.CheckIn) + DayEnd);
    }
    if (conditions.ByCheckOut) {
        parts.append(QStringLiteral("CheckOut between ? and ?"));
        values->append(Day(conditions.CheckOut) + DayStart);
        values->append(Day(conditions.CheckOut) + DayEnd);
    }
    if (conditions.ByPayee && !conditions.Payee.isEmpty()) {
        parts.append(QStringLiteral("Payee = ?"));
        values->append(conditions.Payee);
    }
    // With no condition, the clause is empty and every receipt is read.
    return parts.isEmpty() ? QString() : QStringLiteral(" where ") + parts.join(QStringLiteral(" and "));
}

// Stored amounts carry at most four decimals; rounding the double back to 1/10000 yuan
// gives them exactly.
Money FromStored(double value)
{
    return Money::FromUnits(std::llround(value * double(Money::UnitsPerYuan)));
}

void AddText(StatRows &rows, const QString &text)
{
    // The bytes live in this local array while AddCell appends them to the pool.
    const QByteArray utf8 = text.toUtf8();
    rows.AddCell(QByteArrayView(utf8));
}

// Money::ToText() written straight into the row: a list of 100,000 receipts formats
// half a million amounts, and a string for each is most of the list's cost.
void AddMoney(StatRows &rows, const Money &money)
{
    const std::int64_t units = money.Units();
    const std::uint64_t magnitude = units < 0 ? std::uint64_t(-units) : std::uint64_t(units);
    // Rounds the 1/10000-yuan units to fen, half away from zero: 12345 units gives 123 fen, 12350
    // gives 124.
    std::uint64_t fen = magnitude / 100 + (magnitude % 100 >= 50 ? 1 : 0);
    char buffer[32];
    char *end = buffer + sizeof buffer;
    char *at = end;
    // The sign is dropped when the amount rounds to zero fen, so -49 units prints "0.00".
    const bool negative = units < 0 && fen != 0;
    *--at = char('0' + fen % 10);
    fen /= 10;
    *--at = char('0' + fen % 10);
    fen /= 10;
    *--at = '.';
    // At least one whole digit is written, so 7 fen gives "0.07".
    do {
        *--at = char('0' + fen % 10);
        fen /= 10;
    } while (fen != 0);
    if (negative)
        *--at = '-';
    rows.AddCell(QByteArrayView(at, end - at));
}

// Money::ToPlainText() the same way: "1", "1.5", "0.3333".
void AddPlain(StatRows &rows, const Money &money)
{
    const std::int64_t units = money.Units();
    const std::uint64_t magnitude = units < 0 ? std::uint64_t(-units) : std::uint64_t(units);
    char buffer[40];
    int length = std::snprintf(buffer, sizeof buffer, "%s%llu", units < 0 ? "-" : "",
                               static_cast<unsigned long long>(magnitude / Money::UnitsPerYuan));
    // Example: 15000 units gives "1", then fraction 5000, written "5000" and cut to "5", giving
    // "1.5". A sign is kept below one yuan: -3333 gives "-0.3333".
    std::uint64_t fraction = magnitude % Money::UnitsPerYuan;
    if (fraction != 0) {
        char decimals[5];
        std::snprintf(decimals, sizeof decimals, "%04llu", static_cast<unsigned long long>(fraction));
        int digits = 4;
        while (decimals[digits - 1] == '0')
            --digits;
        buffer[length++] = '.';
        std::memcpy(buffer + length, decimals, size_t(digits));
        length += digits;
    }
    rows.AddCell(QByteArrayView(buffer, length));
}

void AddNumber(StatRows &rows, qint64 number)
{
    char buffer[24];
    char *end = buffer + sizeof buffer;
    char *at = end;
    std::uint64_t magnitude = number < 0 ? std::uint64_t(-number) : std::uint64_t(number);
    do {
        *--at = char('0' + magnitude % 10);
        magnitude /= 10;
    } while (magnitude != 0);
    if (number < 0)
        *--at = '-';
    rows.AddCell(QByteArrayView(at, end - at));
}

StatOutcome Finish(const ReadStatement &statement, const ReadConnection &connection, QString *error)
{
    // Interruption is checked first, so a cancelled read reports Cancelled and leaves *error
    // untouched even if the statement holds an error.
    if (connection.Interrupted())
        return StatOutcome::Cancelled;
    if (!statement.Error().isEmpty()) {
        if (error)
            *error = statement.Error();
        return StatOutcome::Failed;
    }
    return StatOutcome::Done;
}

// Compares a digit run by value: leading zeros do not count.
int CompareDigits(QStringView left, QStringView right)
{
    // Strips leading zeros but keeps one digit, so "000" compares as "0". A longer run is then
    // larger, and equal lengths compare digit by digit: "007" sorts before "10".
    while (left.size() > 1 && left.front() == u'0')
        left = left.mid(1);
    while (right.size() > 1 && right.front() == u'0')
        right = right.mid(1);
    if (left.size() != right.size())
        return left.size() < right.size() ? -1 : 1;
    return left.compare(right);
}
} // namespace

StatStatement ReceiptStatStatement(const StatConditions &conditions)
{
    StatStatement statement;
    // Ordering by receipt date lets RunReceiptStatistics close a chart point each time the day
    // changes.
    statement.Sql
        = SqlLines({QStringLiteral(" select ReceiptNO, ReceiptDate, RoomNo, CheckIn, CheckOut, Total, "
                                   "Deposit, Charge, Price, Days, Payee, Remark "),
                    QStringLiteral(" from tb_ReceiptMain"), WhereClause(conditions, &statement.Values),
                    QStringLiteral(" order by ReceiptDate, ReceiptNO")});
    return statement;
}

StatStatement SalesStatStatement(const StatConditions &conditions)
{
    // Sums of whole 1/10000 yuan are integers, added exactly.
    StatStatement statement;
    // Each amount, Days included, is rounded to whole 1/10000 units before summing, so the sums
    // come back as integer units for Money::FromUnits.
    statement.Sql
        = SqlLines({QStringLiteral(" select RoomNo, count(*), "
                                   "sum(cast(round(Total * 10000) as integer)), "
                                   "sum(cast(round(Deposit * 10000) as integer)), "
                                   "sum(cast(round(Charge * 10000) as integer)), "
                                   "sum(cast(round(Days * 10000) as integer)) "),
                    QStringLiteral(" from tb_ReceiptMain"), WhereClause(conditions, &statement.Values),
                    QStringLiteral(" group by RoomNo")});
    return statement;
}

bool NaturalLess(const QString &left, const QString &right)
{
    qsizetype i = 0;
    qsizetype j = 0;
    // Compares run against run of digits or non-digits: "A9" sorts before "A10" because 9 < 10,
    // and "101" before "A1" because a number precedes letters.
    while (i < left.size() && j < right.size()) {
        const bool leftDigit = left[i].isDigit();
        const bool rightDigit = right[j].isDigit();
        qsizetype endI = i;
        qsizetype endJ = j;
        while (endI < left.size() && left[endI].isDigit() == leftDigit)
            ++endI;
        while (endJ < right.size() && right[endJ].isDigit() == rightDigit)
            ++endJ;
        const QStringView a = QStringView(left).mid(i, endI - i);
        const QStringView b = QStringView(right).mid(j, endJ - j);
        int order = 0;
        if (leftDigit && rightDigit)
            order = CompareDigits(a, b);
        else if (leftDigit != rightDigit)
            order = leftDigit ? -1 : 1; // numbers before letters
        else
            order = a.compare(b, Qt::CaseInsensitive);
        if (order != 0)
            return order < 0;
        i = endI;
        j = endJ;
    }
    // When one string runs out first, the shorter remainder goes first: "A1" sorts before "A1b".
    if ((left.size() - i) != (right.size() - j))
        return (left.size() - i) < (right.size() - j);
    return left < right; // "a1" and "A1", "01" and "1": one order every time
}

QStringList ReceiptStatHeaders()
{
    return ReceiptHistoryHeaders();
}

QStringList SalesStatHeaders()
{
    return {QStringLiteral("序号"), QStringLiteral("房号"), QStringLiteral("总额"), QStringLiteral("押金"),
            QStringLiteral("房费")};
}

QString StatConditionsProblem(const StatConditions &conditions)
{
    if (conditions.ByReceiptDate && conditions.End < conditions.Begin)
        return QStringLiteral("开单日期的截止日早于起始日，请改正后再统计。");
    return QString();
}

QList<ColumnKind> ReceiptStatColumnKinds()
{
    QList<ColumnKind> kinds;
    for (int column = 0; column < ReceiptListColumnCount; ++column)
        kinds.append(ReceiptHistoryColumnKind(column));
    return kinds;
}

QList<ColumnKind> SalesStatColumnKinds()
{
    return {ColumnKind::Whole, ColumnKind::Text, ColumnKind::Amount, ColumnKind::Amount, ColumnKind::Amount};
}

StatOutcome RunReceiptStatistics(const StatConditions &conditions, ReadConnection &connection,
                                 StatResult *result, QString *error)
{
    const StatStatement sql = ReceiptStatStatement(conditions);
    ReadStatement statement(connection, sql.Sql, sql.Values);
    if (!statement.IsValid()) {
        if (error)
            *error = statement.Error();
        return StatOutcome::Failed;
    }
    StatResult out;
    // Thirteen cells: the running number, five stored texts, four amounts, days, payee and remark.
    out.Rows = StatRows(13);
    ReceiptListSummary &sums = out.Summary;
    QByteArray day;
    Money dayTotal;
    while (statement.Next()) {
        const Money total = FromStored(statement.Double(5));
        const Money deposit = FromStored(statement.Double(6));
        const Money charge = FromStored(statement.Double(7));
        const Money days = FromStored(statement.Double(9));
        ++sums.Count;
        sums.Total = sums.Total + total;
        sums.Deposit = sums.Deposit + deposit;
        sums.Charge = sums.Charge + charge;
        sums.Days = sums.Days + days;

        StatRows &rows = out.Rows;
        rows.BeginRow();
        // The running count doubles as the row number, from 1 in query order.
        AddNumber(rows, sums.Count);
        for (int column = 0; column < 5; ++column)
            rows.AddCell(statement.Text(column));
        AddMoney(rows, total);
        AddMoney(rows, deposit);
        AddMoney(rows, charge);
        AddMoney(rows, FromStored(statement.Double(8)));
        AddPlain(rows, days);
        rows.AddCell(statement.Text(10));
        rows.AddCell(statement.Text(11));

        // Rows come in date order: one chart point per day of issue.
        const QByteArrayView stored = statement.Text(1);
        // The first ten bytes of the stored date are its yyyy-MM-dd day; a shorter value is taken
        // whole.
        const QByteArrayView issued = stored.first(qMin<qsizetype>(10, stored.size()));
        // A new day closes the previous day's point. The empty day before the first row closes
        // nothing, and the last day is added after the loop.
        if (day != issued) {
            if (!day.isEmpty())
                out.Chart.append({QString::fromUtf8(day), dayTotal});
            day = issued.toByteArray();
            dayTotal = Money();
        }
        dayTotal = dayTotal + total;
    }
    if (!day.isEmpty())
        out.Chart.append({QString::fromUtf8(day), dayTotal});
    const StatOutcome outcome = Finish(statement, connection, error);
    // On cancel or failure, *result keeps its old content and the partial rows are dropped.
    if (outcome == StatOutcome::Done && result)
        *result = std::move(out);
    return outcome;
}

StatOutcome RunSalesStatistics(const StatConditions &conditions, ReadConnection &connection,
                               StatResult *result, QString *error)
{
    const StatStatement sql = SalesStatStatement(conditions);
    ReadStatement statement(connection, sql.Sql, sql.Values);
    if (!statement.IsValid()) {
        if (error)
            *error = statement.Error();
        return StatOutcome::Failed;
    }
    struct Room
    {
        QString RoomNo;
        Money Total;
        Money Deposit;
        Money Charge;
    };
    QList<Room> rooms;
    StatResult out;
    ReceiptListSummary &sums = out.Summary;
    while (statement.Next()) {
        Room room{QString::fromUtf8(statement.Text(0)), Money::FromUnits(statement.Int64(2)),
                  Money::FromUnits(statement.Int64(3)), Money::FromUnits(statement.Int64(4))};
        // Adds each room's receipt count, so the summary counts receipts, not rooms.
        sums.Count += int(statement.Int64(1));
        sums.Total = sums.Total + room.Total;
        sums.Deposit = sums.Deposit + room.Deposit;
        sums.Charge = sums.Charge + room.Charge;
        // Days arrives summed in 1/10000 units, as the statement scaled it.
        sums.Days = sums.Days + Money::FromUnits(statement.Int64(5));
        rooms.append(room);
    }
    const StatOutcome outcome = Finish(statement, connection, error);
    if (outcome != StatOutcome::Done)
        return outcome;
    std::stable_sort(rooms.begin(), rooms.end(), [](const Room &left, const Room &right) {
        return NaturalLess(left.RoomNo, right.RoomNo);
    });
    // Rows are built only after sorting, so numbers 1, 2, ... and the chart follow the natural
    // room order.
    out.Rows = StatRows(5);
    int number = 0;
    for (const Room &room : rooms) {
        out.Rows.BeginRow();
        AddNumber(out.Rows, ++number);
        AddText(out.Rows, room.RoomNo);
        AddMoney(out.Rows, room.Total);
        AddMoney(out.Rows, room.Deposit);
        AddMoney(out.Rows, room.Charge);
        out.Chart.append({room.RoomNo, room.Total});
    }
    if (result)
        *result = std::move(out);
    return StatOutcome::Done;
}

QStringList GuestStatHeaders()
{
    return {QStringLiteral("序号"),     QStringLiteral("收据编号"), QStringLiteral("客人姓名"),
            QStringLiteral("联系电话"), QStringLiteral("身份证号"), QStringLiteral("车牌号码"),
            QStringLiteral("常住地址"), QStringLiteral("是否VIP")};
}

bool LoadReceiptGuests(const QString &receiptNO, QList<QStringList> *rows)
{
    QSqlQuery query;
    if (!GetQuery(query,
                  SqlLines({QStringLiteral(" select ReceiptNO, Name, Phone, IDCard, PlateNo, Address, VIP "),
                            QStringLiteral(" from  tb_ReceiptDetail "),
                            QStringLiteral(" where ReceiptNO = ?"), QStringLiteral(" order by [index], ID")}),
                  {receiptNO})) {
        // A failed query shows the connection box only when the connection test also fails; either
        // way it returns false.
        if (!TestConnection(3))
            ShowErrorBox(QStringLiteral("连接数据库失败"));
        return false;
    }
    QList<QStringList> guests;
    while (query.next()) {
        // A 1-based number, then the seven selected columns: eight cells, as in GuestStatHeaders.
        QStringList cells{QString::number(guests.size() + 1)};
        for (int column = 0; column < 7; ++column)
            cells.append(query.value(column).toString());
        guests.append(cells);
    }
    // *rows is written only on success; a receipt without guests gives an empty list.
    if (rows)
        *rows = guests;
    return true;
}
