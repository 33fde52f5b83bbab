// A desk's connection to the server cut at each point of a write: what the desk reports is
// what the server kept, and no number is given twice.
#include "common/AppPaths.h"
#include "dataaccess/ADOHelper.h"
#include "masterdata/CurrentUser.h"
#include "receipts/ReceiptNumber.h"
#include "receipts/ReceiptStore.h"
#include "support/CuttingProxy.h"
#include "support/TestServer.h"
#include "support/TestSupport.h"

#include <QSet>
#include <QSqlQuery>
#include <QtTest>

namespace {

const TCurrentUser Administrator{"admin", "管理员", "管理员"};

TReceiptMain Receipt(const QString &number)
{
    return *GatherReceipt(SampleReceiptValues(number), QDateTime::currentDateTime()).Receipt;
}

QList<GuestRow> Guests()
{
    QList<GuestRow> rows;
    for (int i = 1; i <= 2; ++i) {
        GuestRow row;
        row.Row = i;
        row.Guest.Name = QString("客人%1").arg(i);
        rows.append(row);
    }
    return rows;
}

// The receipts on the server with their number of guests, read past the proxy.
QMap<QString, int> StoredReceipts(const ServerSettings &server)
{
    QMap<QString, int> stored;
    {
        QSqlDatabase db = OpenServerConnection(server, "look");
        QSqlQuery query(db);
        if (query.exec("select m.ReceiptNO, (select count(*) from tb_ReceiptDetail d where d.ReceiptNO = "
                       "m.ReceiptNO) from tb_ReceiptMain m"))
            while (query.next())
                stored.insert(query.value(0).toString(), query.value(1).toInt());
    }
    QSqlDatabase::removeDatabase("look");
    return stored;
}

// A desk on the test server through a proxy that can cut its connection; the desk's
// database is the file again once the test is over, whatever it checked.
struct ProxiedDesk
{
    TestServerDatabase Database;
    CuttingProxy Proxy{Database.Settings()};
    TestAppDir App{TestAppDir::WithDatabase | TestAppDir::WithShippedFiles};
    RecordedMessages Messages;

    ~ProxiedDesk()
    {
        CloseDatabaseConnection();
        UseServerDatabase(std::nullopt);
    }
};

} // namespace

class TestLostReplies : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void whatIsReportedIsWhatTheServerKept_data()
    {
        QTest::addColumn<QString>("action");
        QTest::addColumn<QString>("statement");
        QTest::addColumn<bool>("forwarded");
        QTest::addColumn<bool>("serverGone"); // no connection can be had after the cut
        QTest::addColumn<QString>("outcome"); // kept, not kept, unknown
        QTest::addColumn<QString>("message");
        const QString lost = "收据没有保存，请检查后重试。（原因：与数据库服务器的连接已断开）";
        QTest::newRow("add, after BEGIN") << "add"
                                          << "^begin$" << true << false << "not kept" << lost;
        QTest::newRow("add, after the counter lock") << "add"
                                                     << "for update" << true << false << "not kept" << lost;
        QTest::newRow("add, after the main insert")
            << "add"
            << "insert into tb_ReceiptMain" << true << false << "not kept" << lost;
        QTest::newRow("add, after a guest insert")
            << "add"
            << "insert into tb_ReceiptDetail" << true << false << "not kept" << lost;
        QTest::newRow("add, after COMMIT") << "add"
                                           << "^commit$" << true << false << "kept" << LostAddKeptText;
        QTest::newRow("add, COMMIT lost on the way")
            << "add"
            << "^commit$" << false << false << "not kept" << LostAddNotKeptText;
        QTest::newRow("add, after COMMIT, server gone")
            << "add"
            << "^commit$" << true << true << "unknown" << LostAddUnknownText;
        QTest::newRow("change, after COMMIT") << "change"
                                              << "^commit$" << true << false << "kept" << LostChangeKeptText;
        QTest::newRow("change, COMMIT lost on the way")
            << "change"
            << "^commit$" << false << false << "not kept" << LostChangeNotKeptText;
        QTest::newRow("delete, after COMMIT") << "delete"
                                              << "^commit$" << true << false << "kept" << LostDeleteKeptText;
        QTest::newRow("delete, COMMIT lost on the way")
            << "delete"
            << "^commit$" << false << false << "not kept" << LostDeleteNotKeptText;
    }

    void whatIsReportedIsWhatTheServerKept()
    {
        QFETCH(QString, action);
        QFETCH(QString, statement);
        QFETCH(bool, forwarded);
        QFETCH(bool, serverGone);
        QFETCH(QString, outcome);
        QFETCH(QString, message);
        QSKIP_WITHOUT_TEST_SERVER();
        ProxiedDesk desk;
        TestServerDatabase &database = desk.Database;
        CuttingProxy &proxy = desk.Proxy;
        QVERIFY2(database.IsValid(), qPrintable(database.Error()));
        QVERIFY(proxy.IsListening());
        SetCurrentUser(Administrator);
        UseServerDatabase(proxy.Settings());
        const StoreResult first = AddReceipt(Receipt(BuildReceiptNumber()), Guests());
        QVERIFY2(first.Stored, qPrintable(first.Message));

        proxy.CutAt(statement, forwarded, serverGone);
        StoreResult result;
        QString written; // the number the write leaves, when kept
        if (action == "add") {
            result = AddReceipt(Receipt(BuildReceiptNumber()), Guests());
            written = result.ReceiptNO;
        } else if (action == "change") {
            written = first.ReceiptNO + "c";
            result = ChangeReceipt(Administrator, first.ReceiptNO, Receipt(written), Guests());
        } else {
            result = DeleteReceiptAs(Administrator, first.ReceiptNO);
        }
        QVERIFY(proxy.HasCut());
        QCOMPARE(result.Stored, outcome == "kept");
        QCOMPARE(result.OutcomeUnknown, outcome == "unknown");
        QCOMPARE(result.Message, message.contains("%1") ? message.arg(written) : message);

        const QMap<QString, int> stored = StoredReceipts(database.Settings());
        if (action == "add") {
            // The server kept it after the reply was lost: what unknown leaves to be looked up.
            const int expected = outcome == "not kept" ? 1 : 2;
            QCOMPARE(stored.size(), expected);
        } else if (action == "change") {
            QCOMPARE(stored.keys(), QStringList{outcome == "kept" ? written : first.ReceiptNO});
        } else {
            QCOMPARE(stored.size(), outcome == "kept" ? 0 : 1);
        }
        for (auto it = stored.begin(); it != stored.end(); ++it)
            QCOMPARE(it.value(), 2);

        // The next add gets a number no receipt has, whatever the cut left.
        proxy.Refuse(false);
        const StoreResult next = AddReceipt(Receipt(BuildReceiptNumber()), Guests());
        QVERIFY2(next.Stored, qPrintable(next.Message));
        QVERIFY(!stored.contains(next.ReceiptNO));
        QCOMPARE(StoredReceipts(database.Settings()).size(), stored.size() + 1);
    }

    // After an add whose lost reply was settled as kept, the next add cannot even begin: it
    // is reported not stored for its own reason, never answered with the last one's outcome
    // (which once reported it stored under a number it never got).
    void aWriteThatCannotBeginIsNotAnsweredByTheLastLostReply()
    {
        QSKIP_WITHOUT_TEST_SERVER();
        ProxiedDesk desk;
        TestServerDatabase &database = desk.Database;
        CuttingProxy &proxy = desk.Proxy;
        QVERIFY2(database.IsValid(), qPrintable(database.Error()));
        QVERIFY(proxy.IsListening());
        SetCurrentUser(Administrator);
        UseServerDatabase(proxy.Settings());
        proxy.CutAt("^commit$", true, false);
        const StoreResult kept = AddReceipt(Receipt(BuildReceiptNumber()), Guests());
        QVERIFY2(kept.Stored, qPrintable(kept.Message));

        proxy.CutAt("^begin$", false, true);
        const StoreResult next = AddReceipt(Receipt(BuildReceiptNumber()), Guests());
        QVERIFY(proxy.HasCut());
        QVERIFY2(!next.Stored, qPrintable(next.Message));
        QVERIFY2(!next.OutcomeUnknown, qPrintable(next.Message));
        QVERIFY2(next.Message.startsWith("收据没有保存"), qPrintable(next.Message));
        QCOMPARE(StoredReceipts(database.Settings()).keys(), QStringList{kept.ReceiptNO});
        proxy.Refuse(false);
    }
};

QTEST_GUILESS_MAIN(TestLostReplies)
#include "tst_lostreplies.moc"
