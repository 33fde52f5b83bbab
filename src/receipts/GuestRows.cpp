/*
 * Sets up the receipt guest grid and moves guests in and out of it. The grid is a StringGridModel
 * of GuestRowCount rows by GuestColumnCount columns, indexed by the GuestColumn values.
 * SetupGuestRows must run first so that the rows exist. ClearGuestCells, ReadGuestRows and
 * WriteGuests then work on whatever rows the grid holds, and none of them touches the number
 * column.
 */
#include "GuestRows.h"

#include "core/StringGridModel.h"

QStringList GuestGridHeaders()
{
    return {QStringLiteral("序号"),     QStringLiteral("客人姓名"), QStringLiteral("联系电话"),
            QStringLiteral("身份证号"), QStringLiteral("车牌号码"), QStringLiteral("常住地址"),
            QStringLiteral("是否VIP")};
}

QList<int> GuestGridColumnWidths()
{
    return {50, 100, 110, 180, 150, 280, 80};
}

void SetupGuestRows(StringGridModel &grid)
{
    grid.SetHeaderLabels(GuestGridHeaders());
    QList<QStringList> rows;
    for (int row = 1; row <= GuestRowCount; ++row) {
        // Each row starts as GuestColumnCount empty cells, and only the number column is filled
        // in.
        QStringList cells(GuestColumnCount);
        cells[GuestColumnNumber] = QString::number(row);
        rows.append(cells);
    }
    grid.SetRows(rows);
}

void ClearGuestCells(StringGridModel &grid)
{
    for (int row = 0; row < grid.rowCount(); ++row) {
        // Starting at GuestColumnName skips column 0, so every row keeps its printed number.
        for (int column = GuestColumnName; column < GuestColumnCount; ++column)
            grid.SetCell(row, column, QString());
    }
}

QList<GuestRow> ReadGuestRows(const StringGridModel &grid)
{
    QList<GuestRow> rows;
    for (int row = 0; row < grid.rowCount(); ++row) {
        GuestRow guestRow;
        // Empty rows are returned too. Each is numbered row + 1, the same number shown in its
        // number column.
        guestRow.Row = row + 1;
        guestRow.Guest.Name = grid.Cell(row, GuestColumnName);
        guestRow.Guest.Phone = grid.Cell(row, GuestColumnPhone);
        guestRow.Guest.IDCard = grid.Cell(row, GuestColumnIDCard);
        guestRow.Guest.PlateNo = grid.Cell(row, GuestColumnPlateNo);
        guestRow.Guest.Address = grid.Cell(row, GuestColumnAddress);
        guestRow.Guest.VIP = grid.Cell(row, GuestColumnVIP);
        rows.append(guestRow);
    }
    return rows;
}

void WriteGuests(StringGridModel &grid, const QList<TGuest> &guests)
{
    // Clearing first matters: writing 2 guests over a grid that showed 4 would otherwise leave
    // rows 3 and 4 holding the earlier guests.
    ClearGuestCells(grid);
    const int count = qMin(int(guests.size()), grid.rowCount());
    for (int row = 0; row < count; ++row) {
        const TGuest &guest = guests[row];
        grid.SetCell(row, GuestColumnName, guest.Name);
        grid.SetCell(row, GuestColumnPhone, guest.Phone);
        grid.SetCell(row, GuestColumnIDCard, guest.IDCard);
        grid.SetCell(row, GuestColumnPlateNo, guest.PlateNo);
        grid.SetCell(row, GuestColumnAddress, guest.Address);
        grid.SetCell(row, GuestColumnVIP, guest.VIP);
    }
}
