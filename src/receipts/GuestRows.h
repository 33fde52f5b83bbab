#pragma once

#include "common/ReceiptRecords.h"
#include "receipts/ReceiptStore.h"

#include <QList>
#include <QStringList>

class StringGridModel;

// The guest grid of a receipt: six numbered rows, one guest each. A receipt never holds
// more than six guests, so the grid never grows.
inline constexpr int GuestRowCount = 6;

enum GuestColumn {
    GuestColumnNumber = 0,
    GuestColumnName,
    GuestColumnPhone,
    GuestColumnIDCard,
    GuestColumnPlateNo,
    GuestColumnAddress,
    GuestColumnVIP,
    GuestColumnCount
};

QStringList GuestGridHeaders();
QList<int> GuestGridColumnWidths();

// Header labels, six rows numbered "1" to "6" in the first column, every guest cell empty.
void SetupGuestRows(StringGridModel &grid);
// Empties every guest cell; headers and row numbers stay.
void ClearGuestCells(StringGridModel &grid);

// Every row of the grid with its number, cells as typed; which of them are guests is for
// the storing to decide.
QList<GuestRow> ReadGuestRows(const StringGridModel &grid);

// Empties the guest cells, then fills the rows from the top with the guests in their
// order; guests beyond the last row are left out.
void WriteGuests(StringGridModel &grid, const QList<TGuest> &guests);
