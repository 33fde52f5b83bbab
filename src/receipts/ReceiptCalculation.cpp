/*
 * Derives the figures the receipt editor shows from the typed texts, and looks up a room by its
 * number. CalculateReceiptFigures first checks that all three numbers can be read. It then
 * computes the charge and deposit from the texts at full precision, so each is rounded to fen only
 * once. Total, text and capitals are filled together or not at all.
 */
#include "ReceiptCalculation.h"

#include "dataaccess/ADOHelper.h"
#include "receipts/ChineseCapital.h"

#include <QSqlRecord>

std::optional<QDate> CheckOutDateFor(const QDate &checkIn, const QString &days)
{
    bool whole = false;
    // toInt rejects "1.5" and blank text, so only a whole number of nights, possibly negative,
    // yields a date.
    const int nights = days.trimmed().toInt(&whole);
    if (!whole || !checkIn.isValid())
        return std::nullopt;
    const QDate checkOut = checkIn.addDays(nights);
    return checkOut.isValid() ? std::optional<QDate>(checkOut) : std::nullopt;
}

ReceiptFigures CalculateReceiptFigures(const ReceiptFigureInput &input)
{
    ReceiptFigures figures;
    figures.CheckOutDate = CheckOutDateFor(input.CheckInDate, input.Days);
    // The deposit is read even when it is not added: an unreadable deposit keeps the total.
    const std::optional<Money> deposit = Money::Parse(input.Deposit);
    const std::optional<Money> price = Money::Parse(input.Price);
    const std::optional<Money> days = Money::Parse(input.Days);
    // Parse only checks here that the texts can be read; its four-decimal rounding feeds none of
    // the figures.
    if (!deposit || !price || !days)
        return figures;
    // From the typed texts, so each amount is rounded to fen once. A figure beyond what
    // money can hold leaves the total as it was shown.
    const std::optional<Money> charge = Money::ChargeOfTexts(input.Price, input.Days);
    const std::optional<Money> depositFen = Money::ParseToFen(input.Deposit);
    if (!charge || !depositFen)
        return figures;
    // Example: price "33.33", nights "1.5" and deposit "100" give a charge of 50.00 (4999.5 fen
    // rounded up) and a total of 150.00.
    const std::optional<Money> sum = input.AddDeposit ? Money::Sum(*charge, *depositFen) : charge;
    if (!sum)
        return figures;
    const Money total = *sum;
    figures.Total = total;
    figures.TotalText = total.ToText();
    figures.TotalCapital = MoneyToCapital(total);
    return figures;
}

std::optional<TRoom> LookupRoom(const QString &roomText)
{
    // An empty text gives "%%", which matches any room number.
    const QString pattern = QLatin1Char('%') + roomText.trimmed() + QLatin1Char('%');
    QSqlQuery query;
    if (!GetQuery(query,
                  SqlLines({QStringLiteral(" select * "), QStringLiteral(" from tb_Room    "),
                            QStringLiteral(" where RoomNo like ?")}),
                  {pattern}))
        return std::nullopt;
    if (!query.next())
        return std::nullopt;
    const QSqlRecord record = query.record();
    TRoom room;
    room.id = query.value(record.indexOf(QStringLiteral("ID"))).toString();
    room.RoomNo = query.value(record.indexOf(QStringLiteral("RoomNo"))).toString();
    room.Price = query.value(record.indexOf(QStringLiteral("Price"))).toString();
    room.Deposit = query.value(record.indexOf(QStringLiteral("Deposit"))).toString();
    return room;
}
