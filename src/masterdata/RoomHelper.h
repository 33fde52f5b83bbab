#pragma once

#include "common/ReceiptRecords.h"

#include <QList>
#include <QString>

#include <optional>

// The rooms of the house (tb_Room): number, price per night and deposit. The receipt
// editor takes price and deposit from here, so a change shows there on its next refresh.

// Every room, the newest first, each value as the database gives it back as text (no
// number formatting). std::nullopt when the table could not be read: the list the window
// shows must then stay as it was.
std::optional<QList<TRoom>> LoadRoomRecords();

// RoomNo, Price and Deposit are bound as texts, trimmed of blanks. The price
// and deposit columns take a text only when it is a number, so a pasted "12元" fails
// (after the database's error report) instead of being stored as nonsense. Each is true
// when a row was added, changed or deleted; an id that is not digits or names no row
// gives false.
bool InsertRoomRecord(const TRoom &room);
// Why the room cannot be stored as typed, in the operator's words, the way the receipt
// desk reads its figures: a price or deposit that is no number ("12abc", pasted). Empty
// when both are numbers.
QString RoomInputProblem(const TRoom &room);
bool UpdateRoomRecord(const TRoom &room);
bool DeleteRoomRecord(const QString &id);
