/*
 * Checks that UpdateRoomRecord confines a room's texts to that room's own row. Each case inserts
 * rooms 101 and 102 into a fresh database, updates the row with id 1 using unusual texts, then
 * compares every stored row in id order. StoredRooms returns a single "<failed>" entry when its
 * query fails, so a broken query cannot pass as an empty list.
 */
#include "dataaccess/ADOHelper.h"
#include "masterdata/RoomHelper.h"
#include "support/TestSupport.h"

#include <QTest>

namespace {
// Every room as "RoomNo|Price|Deposit", oldest first.
QStringList StoredRooms()
{
    QSqlQuery query;
    if (!GetQuery(query, " select RoomNo, Price, Deposit from tb_Room order by ID "))
        return {"<failed>"};
    QStringList rooms;
    while (query.next())
        rooms.append(query.value(0).toString() + "|" + query.value(1).toString() + "|"
                     + query.value(2).toString());
    return rooms;
}

TRoom Room(const QString &id, const QString &roomNo, const QString &price, const QString &deposit)
{
    TRoom room;
    room.id = id;
    room.RoomNo = roomNo;
    room.Price = price;
    room.Deposit = deposit;
    return room;
}
} // namespace

class TestMasterDataStore : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // A room's texts change that room's values and nothing else.
    void roomTextsNeverReachOtherRows_data()
    {
        QTest::addColumn<QString>("roomNo");
        QTest::addColumn<QString>("price");
        QTest::addColumn<bool>("changed");
        QTest::addColumn<QStringList>("rooms");
        // A lone high surrogate, which is not valid UTF-16 on its own.
        const QString high(QChar(0xD800));
        const QString fffd(QChar(QChar::ReplacementCharacter));
        // The price text looks like extra column assignments; the update is expected to be
        // refused, leaving both rows exactly as inserted.
        QTest::newRow("surrogate before a price list")
            << "101" + high << ",Price=0,Deposit=0 /*" << false << QStringList{"101|88|100", "102|99|100"};
        QTest::newRow("quote in the number") << "1'01"
                                             << "77" << true << QStringList{"1'01|77|100", "102|99|100"};
        // With a numeric price the update goes through, and the lone surrogate is stored as the
        // replacement character.
        QTest::newRow("surrogate in the number")
            << "A" + high << "66" << true << QStringList{"A" + fffd + "|66|100", "102|99|100"};
    }

    void roomTextsNeverReachOtherRows()
    {
        QFETCH(QString, roomNo);
        QFETCH(QString, price);
        QFETCH(bool, changed);
        QFETCH(QStringList, rooms);
        TestAppDir app;
        RecordedMessages messages;
        // An empty id lets the store choose one; the update below targets id "1", which the
        // expected rows treat as room 101.
        QVERIFY(InsertRoomRecord(Room("", "101", "88", "100")));
        QVERIFY(InsertRoomRecord(Room("", "102", "99", "100")));
        QCOMPARE(UpdateRoomRecord(Room("1", roomNo, price, "100")), changed);
        QCOMPARE(StoredRooms(), rooms);
    }
};

QTEST_GUILESS_MAIN(TestMasterDataStore)
#include "tst_masterdatastore.moc"
