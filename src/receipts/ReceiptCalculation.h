#pragma once

#include "common/ReceiptRecords.h"
#include "receipts/Money.h"

#include <QDate>
#include <QString>

#include <optional>

// What the editor shows for the values typed so far. Every change of price, deposit,
// nights or the deposit switch recomputes it.
struct ReceiptFigures
{
    // The check-out date: check-in date + whole nights. Absent when the nights are not a
    // whole number; the editor then leaves the date as it is.
    std::optional<QDate> CheckOutDate;
    // Absent when price, deposit or nights cannot be read as numbers: the editor then
    // keeps the total it showed, without a message.
    std::optional<Money> Total;
    QString TotalText;    // "0.00" form
    QString TotalCapital; // in capitals
};

struct ReceiptFigureInput
{
    QString Price;
    QString Deposit;
    QString Days;
    bool AddDeposit = true;
    QDate CheckInDate;
};

// Price × nights, plus the deposit when it is added, exact to the fen. Half nights count
// (1.5 nights of 33.33 is 50.00); only the check-out date needs whole nights.
ReceiptFigures CalculateReceiptFigures(const ReceiptFigureInput &input);

// The check-out date for a check-in date and a nights text; absent unless the nights are
// a whole number.
std::optional<QDate> CheckOutDateFor(const QDate &checkIn, const QString &days);

// The room whose number contains the typed text (blanks around ignored; % and _ typed by
// the operator act as wildcards), the first in the database's order; absent when none.
std::optional<TRoom> LookupRoom(const QString &roomText);
