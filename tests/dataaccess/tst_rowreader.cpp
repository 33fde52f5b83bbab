// The one row reader of both engines: on the program's connection (the history list) and
// on a read connection of its own (the statistics), the same rows read alike.
#include "dataaccess/ADOHelper.h"
#include "dataaccess/Database.h"
#include "dataaccess/ReadConnection.h"
#include "support/TestBackend.h"
#include "support/TestSupport.h"

#include <QTest>

class TestRowReader : public QObject
{
    Q_OBJECT

    std::unique_ptr<TestAppDir> FApp;
    std::unique_ptr<TestBackend> FBackend;

    // One row whose columns the reader must give back as stored.
    const QString Select = QStringLiteral(
        " select ReceiptNO, Payee, Remark, Total, count(*) over () from tb_ReceiptMain where ReceiptNO = ?");

    // The columns of the one row read by both readers, as the list and the statistics read them.
    static void CheckRow(const RowReader &rows)
    {
        QCOMPARE(QString::fromUtf8(rows.Text(0)), QString("甲-001"));
        QCOMPARE(QString::fromUtf8(rows.Text(1)), QString("张三 \U0001F600"));
        QCOMPARE(rows.Text(2).size(), 0); // NULL reads as an empty text
        QCOMPARE(rows.Double(3), 1234.56);
        QCOMPARE(rows.Int64(4), qint64(1));
    }

private Q_SLOTS:
    void initTestCase_data() { AddBackendRows(); }
    void init()
    {
        FBackend.reset();
        FApp = std::make_unique<TestAppDir>();
        INIT_TEST_BACKEND(FBackend);
        QVERIFY(
            ExecSql("insert into tb_ReceiptMain(ReceiptNO,ReceiptDate,CheckIn,CheckOut,Payee,Total) "
                    "values(?,'2026-06-01 08:00:00','2026-06-01 08:00:00','2026-06-02 08:00:00',?,1234.56)",
                    {QString("甲-001"), QString("张三 \U0001F600")}));
    }
    void cleanup()
    {
        FBackend.reset();
        FApp.reset();
    }

    void programConnectionReadsRows()
    {
        const std::unique_ptr<RowReader> rows = ReadRows(Select, {QString("甲-001")});
        QVERIFY(rows);
        QVERIFY(rows->Next());
        CheckRow(*rows);
        QVERIFY(!rows->Next());
        QVERIFY2(!rows->Failed(), qPrintable(rows->Error().text()));
    }

    void readConnectionReadsRows()
    {
        ReadConnection connection;
        QString error;
        QVERIFY2(connection.Open(&error), qPrintable(error));
        ReadStatement statement(connection, Select, {QString("甲-001")});
        QVERIFY2(statement.IsValid(), qPrintable(statement.Error()));
        QVERIFY(statement.Next());
        QCOMPARE(QString::fromUtf8(statement.Text(1)), QString("张三 \U0001F600"));
        QCOMPARE(statement.Double(3), 1234.56);
        QVERIFY(!statement.Next());
        QVERIFY(statement.Error().isEmpty());
    }

    // A statement that cannot run fails on either reader with the database's words, and
    // an interrupted read ends without counting as a failure.
    void failuresAndInterrupts()
    {
        const std::unique_ptr<RowReader> rows = ReadRows(" select NoSuchColumn from tb_ReceiptMain");
        QVERIFY(rows);
        QVERIFY(rows->Failed());
        QVERIFY(!rows->Next());
        QVERIFY2(rows->Error().text().contains("nosuchcolumn", Qt::CaseInsensitive),
                 qPrintable(rows->Error().text()));

        ReadConnection connection;
        QString error;
        QVERIFY(connection.Open(&error));
        ReadStatement bad(connection, " select NoSuchColumn from tb_ReceiptMain", {});
        QVERIFY(!bad.IsValid());
        QVERIFY(!bad.Error().isEmpty());

        ReadStatement statement(connection, Select, {QString("甲-001")});
        connection.Interrupt();
        QVERIFY(!statement.Next());
        QVERIFY(statement.Error().isEmpty());
    }

    // The move to a server copies values as the file holds them: numbers stay numbers.
    void fileValuesKeepTheirKind()
    {
        QFETCH_GLOBAL(bool, server);
        if (server)
            QSKIP("values of their own kind are read from the file only");
        QString error;
        const std::unique_ptr<ReadSession> session
            = MakeSqliteDatabase(DatabaseFilePath(), nullptr)->OpenReadSession(3, &error);
        QVERIFY2(session, qPrintable(error));
        const std::unique_ptr<RowReader> rows = session->Read(Select, {QString("甲-001")});
        QVERIFY(rows->Next());
        QCOMPARE(rows->Value(0), QVariant(QString("甲-001")));
        QCOMPARE(rows->Value(2), QVariant(QString()));
        QCOMPARE(rows->Value(3).typeId(), QMetaType::Double);
        QCOMPARE(rows->Value(4).typeId(), QMetaType::LongLong);
    }
};

QTEST_GUILESS_MAIN(TestRowReader)
#include "tst_rowreader.moc"
