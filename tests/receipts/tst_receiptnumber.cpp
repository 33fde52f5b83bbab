#include "core/IniHelper.h"
#include "dataaccess/ADOHelper.h"
#include "receipts/ReceiptNumber.h"
#include "support/TestSupport.h"

#include <QTest>

class TestReceiptNumber : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void advancing_data()
    {
        QTest::addColumn<QString>("before");
        QTest::addColumn<QString>("after");
        QTest::newRow("0000001") << "0000001" << "0000002";
        QTest::newRow("0000099") << "0000099" << "0000100";
        QTest::newRow("000001") << "000001" << "000002";
        QTest::newRow("999") << "999" << "1000";
        QTest::newRow("1000") << "1000" << "1001";
        QTest::newRow("7") << "7" << "8";
        QTest::newRow("beyond 64 bits") << "99999999999999999999" << "100000000000000000000";
        QTest::newRow("unusable counts as 0000001") << "abc" << "0000002";
    }

    void advancing()
    {
        QFETCH(QString, before);
        QFETCH(QString, after);
        TestAppDir app(TestAppDir::Empty);
        QVERIFY(IniWriteString("Main", "ReceiptNOBeginNum", before, ConfigFile));
        QVERIFY(AdvanceReceiptNumber());
        QCOMPARE(IniReadString("Main", "ReceiptNOBeginNum", "", ConfigFile), after);
    }

    void composing_data()
    {
        QTest::addColumn<QString>("custom");
        QTest::addColumn<QString>("date");
        QTest::addColumn<QString>("begin");
        QTest::addColumn<QString>("number");
        QTest::newRow("all parts") << "A" << "-1" << "0000012" << "A1703050000012";
        QTest::newRow("running number alone") << "" << "0" << "0000001" << "0000001";
        QTest::newRow("date prefix only") << "" << "-1" << "0042" << "1703050042";
        QTest::newRow("blank prefix is none") << "  " << "0" << "0000001" << "0000001";
        QTest::newRow("missing values") << "<none>" << "<none>" << "<none>" << "0000001";
        QTest::newRow("unusable values") << "B" << "yes" << "12a" << "B0000001";
    }

    void composing()
    {
        QFETCH(QString, custom);
        QFETCH(QString, date);
        QFETCH(QString, begin);
        QFETCH(QString, number);
        TestAppDir app(TestAppDir::Empty);
        const QStringList keys{"ReceiptNOPreCustom", "ReceiptNOPreDate", "ReceiptNOBeginNum"};
        const QStringList values{custom, date, begin};
        for (int i = 0; i < keys.size(); ++i) {
            if (values[i] != "<none>")
                QVERIFY(IniWriteString("Main", keys[i], values[i], ConfigFile));
        }
        QCOMPARE(BuildReceiptNumber(QDate(2017, 3, 5)), number);
    }

    void settingsRoundTrip()
    {
        TestAppDir app(TestAppDir::Empty);
        QVERIFY(WriteReceiptNumberSettings({" VIP ", true, " 0100 "}));
        QCOMPARE(IniReadString("Main", "ReceiptNOPreDate", "", ConfigFile), QString("-1"));
        const ReceiptNumberSettings settings = ReadReceiptNumberSettings();
        QCOMPARE(settings.PreCustom, QString("VIP"));
        QVERIFY(settings.PreDate);
        QCOMPARE(settings.BeginNum, QString("0100"));
    }

    void existsIgnoresLetterCase()
    {
        TestAppDir app;
        QVERIFY(ExecInsert("insert into tb_ReceiptMain(ReceiptNO,ReceiptDate,CheckIn,CheckOut) values('A0001',"
                           "'2026-12-13 08:00:00','2026-12-13 08:00:00','2026-12-14 08:00:00')"));
        QVERIFY(ReceiptNOExists("a0001"));
        QVERIFY(!ReceiptNOExists("A0002"));
    }
};

QTEST_GUILESS_MAIN(TestReceiptNumber)
#include "tst_receiptnumber.moc"
