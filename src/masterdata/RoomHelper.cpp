#include "RoomHelper.h"

#include "common/RecordId.h"
#include "dataaccess/ADOHelper.h"

#include <QSqlError>
#include <QSqlRecord>

std::optional<QList<TRoom>> LoadRoomRecords()
{
    QSqlQuery query;
    if (!GetQuery(query, SqlLines({QStringLiteral(" select * "), QStringLiteral(" from tb_Room "),
                                   QStringLiteral(" order by ID desc ")})))
        return std::nullopt;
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

bool UpdateRoomRecord(const TRoom &room)
{
    if (!IsRecordId(room.id))
        return false;
    return ExecSql(
        SqlLines({QStringLiteral(" update tb_Room set "),
                  QStringLiteral(" RoomNo = ?, Price = ?, Deposit = ?"), QStringLiteral(" where ID = ?")}),
        {room.RoomNo.trimmed(), room.Price.trimmed(), room.Deposit.trimmed(), room.id.toLongLong()});
}

bool DeleteRoomRecord(const QString &id)
{
    if (!IsRecordId(id))
        return false;
    return ExecDelete(
        SqlLines({QStringLiteral(" delete from tb_Room "), QStringLiteral(" where  id=") + id}));
}
