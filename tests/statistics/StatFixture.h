/*
 * Holds five fixed receipts and the rows that go with them, and writes them all into the database
 * through ExecSql. Seed inserts the receipts in array order through InsertReceipt and stops at the
 * first insert that fails. It then adds two guest details for A001, one room and one user. Amounts
 * and days are kept as decimal texts and turned into doubles only when inserted, while the
 * date-times go in as texts.
 */
#pragma once

// A few receipts on the edges the statistics must get right: the last second of a day and
// the first of the next, room numbers and payees in other letter case, numbers with % _ [.
#include "dataaccess/ADOHelper.h"

#include <QStringList>

namespace StatFixture {

struct Receipt
{
    const char *Number;
    const char *Issued;
    const char *Room;
    const char *CheckIn;
    const char *CheckOut;
    const char *Payee;
    const char *Total;
    const char *Deposit;
    const char *Charge;
    const char *Days;
};

// Days includes fractional values (0.5, 1.5). Deposit can exceed Total, as in B_02.
inline const Receipt Receipts[] = {
    {"A001", "2026-11-30 23:59:59", "A2", "2026-11-30 14:00:00", "2026-12-01 12:00:00", "张三", "100.1", "50",
     "50.1", "1"},
    {"A002", "2026-12-01 00:00:00", "a10", "2026-12-01 00:00:00", "2026-12-02 23:59:59", "Alice", "0.1", "0",
     "0.1", "1"},
    {"B%01", "2026-12-15 10:00:00", "A10", "2026-12-14 23:59:59", "2026-12-15 00:00:00", "alice", "0.2", "0",
     "0.2", "2"},
    {"B_02", "2026-12-31 23:59:59", "10", "2026-12-31 12:00:00", "2027-01-01 00:00:00", "ALICE", "0.7", "100",
     "0.7", "0.5"},
    {"c[3]", "2027-01-01 00:00:00", "9", "2026-12-31 23:59:59", "2027-01-01 08:00:00", "张三", "33.33", "0",
     "33.33", "1.5"},
};

// Every receipt gets the same Price of 88.0. The result is the ExecSql result, so false means this
// one row was not written.
inline bool InsertReceipt(const Receipt &r)
{
    return ExecSql(
        "insert into "
        "tb_ReceiptMain(ReceiptNO,ReceiptDate,RoomNo,CheckIn,CheckOut,Payee,Total,Deposit,Charge,Days,Price)"
        " values(?,?,?,?,?,?,?,?,?,?,?)",
        {QString::fromUtf8(r.Number), r.Issued, QString::fromUtf8(r.Room), r.CheckIn, r.CheckOut,
         QString::fromUtf8(r.Payee), QString(r.Total).toDouble(), QString(r.Deposit).toDouble(),
         QString(r.Charge).toDouble(), QString(r.Days).toDouble(), 88.0});
}

inline bool Seed()
{
    // If an insert fails, the rows written before it stay in the table.
    for (const Receipt &receipt : Receipts) {
        if (!InsertReceipt(receipt))
            return false;
    }
    // Detail index 2 is inserted before index 1, so anything reading them in index order cannot
    // rely on insertion order. Because of the && chain, the remaining inserts are skipped once one
    // fails. Only room A10 gets a tb_Room row, so A2, a10, 10 and 9 have none.
    return ExecSql("insert into tb_ReceiptDetail([index],ReceiptNO,Name,Phone,VIP) "
                   "values(2,'A001','李四','139','是')")
           && ExecSql("insert into tb_ReceiptDetail([index],ReceiptNO,Name,Phone,VIP) "
                      "values(1,'A001','王五','138','否')")
           && ExecSql("insert into tb_Room(RoomNo,Price,Deposit) values('A10',88,50)")
           && ExecSql("insert into tb_User(UserName,RealName,PWD,Power,Status) "
                      "values('alice','Alice','','普通用户','有效')");
}

} // namespace StatFixture
