/*
 * Reads and changes the rows of tb_Room through the shared query helpers. Loading turns each row
 * into a TRoom of plain texts. Insert, update and delete bind trimmed texts, or an ID that
 * IsRecordId has passed. RoomInputProblem checks the typed price and deposit with IsAmountText and
 * returns the operator's message for the first one that fails.
 */
#include "RoomHelper.h"

#include "common/RecordId.h"
#include "core/NumberInput.h"
#include "dataaccess/ADOHelper.h"
#include "localisation/LanguageHelper.h"

#include <QSqlError>
#include <QSqlRecord>

#include <utility>

std::optional<QList<TRoom>> LoadRoomRecords()
{
    QSqlQuery query;
    if (!GetQuery(query, SqlLines({QStringLiteral(" select * "), QStringLiteral(" from tb_Room "),
                                   QStringLiteral(" order by ID desc ")})))
        return std::nullopt;
    // Columns are looked up by name once, so the select * works whatever order the table keeps
    // them in; if any of the four is missing, the rows cannot be read as rooms.
    const QSqlRecord record = query.record();
    const int idColumn = record.indexOf(QStringLiteral("ID"));
    const int roomNoColumn = record.indexOf(QStringLiteral("RoomNo"));
    const int priceColumn = record.indexOf(QStringLiteral("Price"));
    const int depositColumn = record.indexOf(QStringLiteral("Deposit"));
    if (idColumn < 0 || roomNoColumn < 0 || priceColumn < 0 || depositColumn < 0)
        return std::nullopt;
    QList<TRoom> rooms;
    while (query.next()) {
        TRoom room;
        room.id = query.value(idColumn).toString();
        room.RoomNo = query.value(roomNoColumn).toString();
        room.Price = query.value(priceColumn).toString();
        room.Deposit = query.value(depositColumn).toString();
        rooms.append(room);
    }
    // query.next() also returns false on a read error, so the error is checked here to tell a list
    // cut short from the real end of the rows.
    if (query.lastError().isValid())
        return std::nullopt;
    return rooms;
}

bool InsertRoomRecord(const TRoom &room)
{
    return ExecSql(
        SqlLines({QStringLiteral(" insert into tb_Room( "), QStringLiteral(" RoomNo, Price, Deposit "),
                  QStringLiteral(" )values( ?, ?, ? )")}),
        {room.RoomNo.trimmed(), room.Price.trimmed(), room.Deposit.trimmed()});
}

QString RoomInputProblem(const TRoom &room)
{
    // Price is checked before Deposit, so when both are wrong only the price is named; the typed
    // text is cut to 200 characters so a long paste does not flood the message.
    for (const auto &[field, text] :
         {std::pair{QStringLiteral("房价"), room.Price}, std::pair{QStringLiteral("押金"), room.Deposit}}) {
        if (!IsAmountText(text))
            return TranslateText(QStringLiteral("%1“%2”不是有效的数字，房间没有保存。"))
                .arg(TranslateText(field), text.left(200));
    }
    return QString();
}

bool UpdateRoomRecord(const TRoom &room)
{
    // The ID is checked before toLongLong, which would turn a text that is not a number into 0.
    if (!IsRecordId(room.id))
        return false;
    return ExecSql(
        SqlLines({QStringLiteral(" update tb_Room set "),
                  QStringLiteral(" RoomNo = ?, Price = ?, Deposit = ?"), QStringLiteral(" where ID = ?")}),
        {room.RoomNo.trimmed(), room.Price.trimmed(), room.Deposit.trimmed(), room.id.toLongLong()});
}

bool DeleteRoomRecord(const QString &id)
{
    // Gives false without touching the table unless IsRecordId accepts the id, so only such an id
    // is joined into the statement text below.
    if (!IsRecordId(id))
        return false;
    return ExecDelete(
        SqlLines({QStringLiteral(" delete from tb_Room "), QStringLiteral(" where  id=") + id}));
}
