// Every form of statement the program sends, written exactly as its windows write them,
// run against a fresh database: the local file and a server, the same cases on both.
#include "dataaccess/ADOHelper.h"
#include "support/TestBackend.h"
#include "support/TestSupport.h"

#include <QSqlRecord>
#include <QTest>

namespace {
// Shorthand for QuotedStr, so the statements below are built from quoted text the way the program
// builds them; the remark test relies on it to carry an apostrophe inside a literal.
QString Q(const QString &text)
{
    return QuotedStr(text);
}

// All rows of a query, each row its values as text joined by "|".
QStringList Rows(const QString &sql)
{
    // A query that cannot run gives the single row "<failed>", so it differs from every expected
    // list instead of passing as an empty result.
    QSqlQuery query;
    if (!GetQuery(query, sql))
        return {QStringLiteral("<failed>")};
    QStringList rows;
    while (query.next()) {
        QStringList values;
        // A NULL column reads as empty text here, so a left join with no match gives a trailing
        // "|", as in "0000002|".
        for (int i = 0; i < query.record().count(); ++i)
            values.append(query.value(i).toString());
        rows.append(values.join(QLatin1Char('|')));
    }
    return rows;
}

// Only the number and issue date vary; every other column has a fixed value, and receiptStatements
// checks them back through the start of the stored row (Deposit 100, Price 33.33, Days 1.5, Charge
// 50).
QString InsertReceipt(const QString &number, const QString &issued)
{
    return SqlLines(
        {" insert into tb_ReceiptMain ( ",
         " ReceiptNO, ReceiptDate, RoomNo, Deposit, DepositBig, Price, Days, Charge, CheckIn, CheckOut, "
         " Payee, Total, TotalBig, TotalBig9, TotalBig8, TotalBig7, TotalBig6, TotalBig5, TotalBig4, "
         " TotalBig3, TotalBig2, TotalBig1, Remark ",
         " ) values ( ",
         Q(number) + "," + Q(issued) + "," + Q("A101") + ",100," + Q("壹佰元整") + ",33.33,1.5,50,"
             + Q("2026-12-13 14:00:00") + "," + Q("2026-12-15 12:00:00") + "," + Q("管理员") + ",150,"
             + Q("壹佰伍拾元整") + ",'','','','','','','壹','伍','零'," + Q("含早餐"),
         " ) "});
}

// The index is the guest's grid row; receiptStatements inserts index 3 before index 1, so the
// print statement's ordering by [index] is what puts them back in order.
QString InsertGuest(int index, const QString &number, const QString &name)
{
    return SqlLines({" insert into tb_ReceiptDetail ( ", "[index],    ", " ReceiptNO, ", " Name,      ",
                     " Phone,     ", " IDCard,    ", " PlateNo,   ", " Address,   ", " VIP        ",
                     " ) values ( ",
                     QString::number(index) + "," + Q(number) + "," + Q(name) + "," + Q("13800000000") + ","
                         + Q("110101199001011234") + "," + Q("京A12345") + "," + Q("北京") + "," + Q("是"),
                     ")"});
}
} // namespace

// The test functions run once for each backend row from AddBackendRows, and each run starts from
// the fresh database that init() prepares.
class TestJetStatements : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase_data() { AddBackendRows(); }
    void init()
    {
        // Clears anything a skipped run before left behind, since a skip in init() means cleanup()
        // never ran.
        cleanupAfterSkip();
        // The application folder and the message recorder exist before the backend starts, so
        // anything the backend reports while opening is caught.
        FApp = std::make_unique<TestAppDir>();
        FMessages = std::make_unique<RecordedMessages>();
        INIT_TEST_BACKEND(FBackend);
    }
    void cleanup()
    {
        // The backend is released before the check below, so any message raised while it closes is
        // counted too.
        FBackend.reset();
        // Any message text recorded during the test fails it.
        QCOMPARE((*FMessages)->Texts(), QStringList());
        FMessages.reset();
        FApp.reset();
    }

    // The Jet forms each database spells its own way.
    void dialectForms_data()
    {
        // Each row gives a statement and its expected rows as Rows() formats them, checked against
        // the two rooms that dialectForms() inserts.
        QTest::addColumn<QString>("sql");
        QTest::addColumn<QStringList>("rows");
        // With IDs 1 (A101) and 2 (b202), descending by ID, the first two rows are b202 and then
        // A101.
        QTest::newRow("top N") << " select top 2 RoomNo from tb_Room order by ID desc "
                               << QStringList{"b202", "A101"};
        // The prices are 88.5 and 600, so the lowest one kept is 88.5.
        QTest::newRow("top N, distinct")
            << " select distinct top 1 Price from tb_Room order by Price " << QStringList{"88.5"};
        QTest::newRow("LCase/UCase") << " select LCase(RoomNo), UCase(RoomNo) from tb_Room where ID = 1"
                                     << QStringList{"a101|A101"};
        // Lowering reaches letters beyond ASCII: Ä and Ö become ä and ö, and 房 has no case and
        // stays as it is.
        QTest::newRow("LCase, beyond ASCII")
            << " select LCase(" + Q("ÄÖ房") + ") from tb_Room where ID = 1" << QStringList{"äö房"};
        // B202 matches the stored b202, so ID 2 comes back.
        QTest::newRow("= ignores case")
            << " select ID from tb_Room where RoomNo = " + Q("B202") << QStringList{"2"};
        QTest::newRow("like, % wildcards")
            << " select ID from tb_Room where RoomNo like " + Q("%01") << QStringList{"1"};
        QTest::newRow("in, ignores case")
            << " select ID from tb_Room where RoomNo in (" + Q("A101") + ")" << QStringList{"1"};
        // Only b202 holds "20", so only ID 2 is found.
        QTest::newRow("InStr") << " select ID from tb_Room where InStr(LCase(RoomNo), " + Q("20") + ") > 0"
                               << QStringList{"2"};
        QTest::newRow("[bracketed] names")
            << " select [ID], [RoomNo] from tb_Room where [ID] = 2" << QStringList{"2|b202"};
        // Both date spellings, with dashes and with slashes, bound the same day; the constant lies
        // inside it, so every row passes and the count is 2.
        QTest::newRow("date literal") << " select count(*) from tb_Room where " + Q("2026-12-13 08:00:00")
                                             + " between #2026-12-13# and #2026/12/13 23:59:59#"
                                      << QStringList{"2"};
        // Both prices exceed 50: round(88.5 × 10000) = 885000 and round(600 × 10000) = 6000000, so
        // the sum is 6885000.
        QTest::newRow("sums of whole units")
            << " select sum(cast(round(Price * 10000) as integer)) from tb_Room where Price > " + Q("50")
            << QStringList{"6885000"};
        // The price is compared with quoted text, and the stored number 88.5 still matches.
        QTest::newRow("quoted number compared")
            << " select ID from tb_Room where Price = '88.5'" << QStringList{"1"};
    }
    void dialectForms()
    {
        QFETCH(QString, sql);
        QFETCH(QStringList, rows);
        // A101 goes in through a literal with its price as quoted text, and b202 through bound
        // values with a whole-number price; in the fresh table they get IDs 1 and 2.
        QVERIFY(ExecInsert(" insert into tb_Room (RoomNo, Price, Deposit) values (" + Q("A101")
                           + ", '88.5', 100)"));
        QVERIFY(ExecSql(" insert into tb_Room (RoomNo, Price, Deposit) values (?, ?, ?)", {"b202", 600, 0}));
        QCOMPARE(Rows(sql), rows);
    }

    void userStatements()
    {
        // The fresh database already holds the valid user admin.
        QCOMPARE(Rows(SqlLines({" select UserName ", " from tb_User ", " where Status ='有效'"})),
                 QStringList{"admin"});
        // tom is given an empty password, which the lookup below matches with an empty quoted
        // literal.
        QVERIFY(ExecInsert(SqlLines({" insert into tb_User(UserName,RealName,PWD,Power,Status) ",
                                     " values(" + Q("tom") + "," + Q("汤姆") + "," + Q("") + ","
                                         + Q("普通用户") + "," + Q("有效") + ")"})));
        // Names compare without regard to letter case.
        QCOMPARE(Rows(SqlLines({" select * ", " from tb_User ", " where UserName=" + Q("TOM"),
                                " and   PWD=" + Q(""), " and Status =" + Q("有效")}))
                     .size(),
                 1);
        // admin and tom are the only users, so tom holds ID 2, which the update and delete below
        // aim at.
        QCOMPARE(Rows(SqlLines({" select * ", " from tb_User ", " order by id asc "})).size(), 2);
        QVERIFY(ExecUpdate(SqlLines(
            {" update tb_User set ", " UserName =" + Q("tom"), " ,RealName =" + Q("汤姆二"),
             " ,PWD =" + Q(""), " ,Power =" + Q("普通用户"), " ,Status =" + Q("失效"), " where ID =2"})));
        QVERIFY(Exists("tb_User", "RealName", "汤姆二", true));
        // Descending by id, tom comes first, and the second column of its row is the name.
        QCOMPARE(Rows(SqlLines({" select top 30 * ", " from tb_User", " order by id desc "}))
                     .first()
                     .section('|', 1, 1),
                 QString("tom"));
        QVERIFY(ExecDelete(SqlLines({" delete from tb_User ", " where ID =2"})));
        QVERIFY(!Exists("tb_User", "UserName", "tom", true));
    }

    void roomStatements()
    {
        // Three rooms get IDs 1 to 3, with their price and deposit sent as quoted text.
        for (const char *room : {"A101", "B202", "a103"})
            QVERIFY(ExecInsert(SqlLines({" insert into tb_Room( ", " RoomNo,  ", " Price,  ", " Deposit  ",
                                         " )values( ", Q(room) + "," + Q("88.5") + "," + Q("100"), ")"})));
        // The newest row comes first, and the quoted price and deposit read back as the numbers
        // 88.5 and 100.
        QCOMPARE(Rows(SqlLines({" select * ", " from tb_Room ", " order by ID desc "})).first(),
                 QString("3|a103|88.5|100"));
        // The deposit "200.50" is stored as a number, so it reads back below as 200.5.
        QVERIFY(ExecUpdate(SqlLines({" update tb_Room set ", " RoomNo   =" + Q("B202"),
                                     ",Price   =" + Q("128"), ",Deposit  =" + Q("200.50"), " where ID =2"})));
        // The sort ignores case: A101, a103 and then B202, whereas plain code order would put B202
        // before a103.
        QCOMPARE(
            Rows(SqlLines({" select   *           ", " from   tb_Room       ", " order  by RoomNo asc "})),
            (QStringList{"1|A101|88.5|100", "3|a103|88.5|100", "2|B202|128|200.5"}));
        // LIKE with % wildcards ignores letter case.
        QCOMPARE(Rows(SqlLines({" select * ", " from tb_Room    ", " where RoomNo like " + Q("%b20%")})),
                 QStringList{"2|B202|128|200.5"});
        // top 30 over three rows gives all three.
        QCOMPARE(Rows(SqlLines({" select top 30 * ", " from tb_Room", " order by id desc "})).size(), 3);
        QVERIFY(ExecDelete(SqlLines({" delete from tb_Room ", " where  id=3"})));
    }

    void remarkStatements()
    {
        QVERIFY(ExecInsert(SqlLines({" insert into tb_Remark(Name)", " values(" + Q("客人's 早餐") + ")"})));
        // ID 1 is the remark just inserted into the fresh table.
        QVERIFY(ExecUpdate(SqlLines({" update tb_Remark", " set   Name=" + Q("不含早"), " where ID  =1"})));
        QCOMPARE(Rows(SqlLines({" select * ", " from tb_Remark", " order by ID desc "})),
                 QStringList{"1|不含早"});
        QVERIFY(ExecDelete(SqlLines({" delete from tb_Remark", " where ID =1"})));
    }

    void printSettingStatements()
    {
        // The fresh database holds exactly one print setting row, with id 1.
        QCOMPARE(Rows(SqlLines({" select * ", " from tb_PrintSetting ", " where id = 1"})).size(), 1);
        // The update goes through ExecInsert, and the bottom remark keeps its CR LF line break.
        QVERIFY(
            ExecInsert(SqlLines({" update tb_PrintSetting set ", " Logo =" + Q("/srv/logo.png"),
                                 ",QRCode =" + Q(""), ",ReceiptTitle =" + Q("收 款 收 据"),
                                 ",BottomRemark =" + Q("地址：竹林路1号\r\n电话：123"), " where id = 1 "})));
        // With the table empty, the same update below matches no row.
        QVERIFY(ExecSql("delete from tb_PrintSetting"));
        // An update that changes no row makes ExecInsert report failure.
        QVERIFY(
            !ExecInsert(SqlLines({" update tb_PrintSetting set ", " Logo =" + Q(""), ",QRCode =" + Q(""),
                                  ",ReceiptTitle =" + Q(""), ",BottomRemark =" + Q(""), " where id = 1 "})));
    }

    void receiptStatements()
    {
        // The two receipts fall one second apart, on either side of midnight.
        QVERIFY(ExecInsert(InsertReceipt("0000001", "2026-12-13 23:59:59")));
        QVERIFY(ExecInsert(InsertReceipt("0000002", "2026-12-14 00:00:00")));
        // 李四 is inserted first and gets detail ID 1, even though his grid index is 3.
        QVERIFY(ExecInsert(InsertGuest(3, "0000001", "李四")));
        QVERIFY(ExecInsert(InsertGuest(1, "0000001", "张三")));

        // The day filter takes 23:59:59 of that day and leaves 00:00:00 of the next.
        QCOMPARE(Rows(SqlLines({" select * ", " from tb_ReceiptMain",
                                " where ReceiptDate between #2026-12-13 00:00:00# and #2026-12-13 23:59:59#",
                                "  order by  ReceiptNO desc "}))
                     .size(),
                 1);
        // Descending by number, receipt 0000002 (ID 2) comes first.
        const QStringList all
            = Rows(SqlLines({" select * ", " from tb_ReceiptMain", "  order by  ReceiptNO desc "}));
        QCOMPARE(all.size(), 2);
        QVERIFY(all.first().startsWith("2|0000002|2026-12-14 00:00:00|A101|100|壹佰元整|33.33|1.5|50|"));

        // The print statement: guests in the order of their grid rows, numbers matched without case.
        const QStringList printed = Rows(
            SqlLines({" select ", " m.ReceiptNO   as  mReceiptNO,  ", " m.Total       as  mTotal,      ",
                      " d.[index]     as  dIndex,      ", " d.Name        as  dName        ",
                      " from   tb_ReceiptMain m          ", " left   outer join  tb_ReceiptDetail d ",
                      " on     m.ReceiptNo = d.ReceiptNo      ", " where  m.ReceiptNO = " + Q("0000001"),
                      " order  by d.[index] asc  "}));
        // Ordering by [index] gives 1 and then 3, the reverse of the order they were inserted.
        QCOMPARE(printed, (QStringList{"0000001|150|1|张三", "0000001|150|3|李四"}));
        // A receipt without guests still gives its one row.
        QCOMPARE(
            Rows(SqlLines({" select m.ReceiptNO as mReceiptNO, d.Name as dName ", " from   tb_ReceiptMain m ",
                           " left   outer join  tb_ReceiptDetail d ", " on     m.ReceiptNo = d.ReceiptNo ",
                           " where  m.ReceiptNO = " + Q("0000002"), " order  by d.[index] asc  "})),
            QStringList{"0000002|"});

        // By detail ID, 李四 comes first; columns 1 to 3 are index, receipt number and name.
        QCOMPARE(Rows(SqlLines({" select * ", " from   tb_ReceiptDetail ",
                                " where  ReceiptNO =" + Q("0000001"), " order  by ID asc "}))
                     .first()
                     .section('|', 1, 3),
                 QString("3|0000001|李四"));
        QCOMPARE(
            Rows(SqlLines({" select * ", " from  tb_ReceiptDetail ", " where ReceiptNO =" + Q("0000001")}))
                .size(),
            2);
        QVERIFY(Exists("tb_ReceiptMain", "ReceiptNO", "0000001", true));

        // The guests are deleted before their receipt, as the program deletes them.
        QVERIFY(ExecDelete(" delete from tb_ReceiptDetail where ReceiptNO=" + Q("0000001")));
        QVERIFY(ExecDelete(" delete from tb_ReceiptMain where ReceiptNO=" + Q("0000001")));
        // Only receipt 0000002 is left, so this delete removes one row.
        QVERIFY(ExecDelete(" delete from tb_ReceiptMain"));
        // The detail table is already empty, and a delete that removes nothing reports failure.
        QVERIFY(!ExecDelete(" delete from tb_ReceiptDetail"));
    }

private:
    // init() may have skipped the run before, which then had no cleanup().
    void cleanupAfterSkip()
    {
        // Released in the same order as cleanup(): backend first, application folder last.
        FBackend.reset();
        FMessages.reset();
        FApp.reset();
    }

    // These are reset explicitly, in a set order, rather than left to the order in which members
    // are destroyed.
    std::unique_ptr<TestBackend> FBackend;
    std::unique_ptr<TestAppDir> FApp;
    std::unique_ptr<RecordedMessages> FMessages;
};

QTEST_GUILESS_MAIN(TestJetStatements)
#include "tst_jetstatements.moc"
