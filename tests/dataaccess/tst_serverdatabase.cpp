#include "dataaccess/ServerDatabase.h"
#include "support/TestServer.h"

#include <QSqlQuery>
#include <QtTest>

class TestServerDatabaseConnection : public QObject
{
    Q_OBJECT

private slots:
    void opensAFreshDatabaseAndRefusesAWrongPassword()
    {
        QSKIP_WITHOUT_TEST_SERVER();
        TestServerDatabase database;
        QVERIFY2(database.IsValid(), qPrintable(database.Error()));
        {
            QSqlDatabase db = OpenServerConnection(database.Settings(), QStringLiteral("fresh"));
            QVERIFY(db.isOpen());
            QSqlQuery query(db);
            QVERIFY(query.exec(QStringLiteral("select count(*) from pg_tables where schemaname = 'public'")));
            QVERIFY(query.next());
            QCOMPARE(query.value(0).toInt(), 0);
        }
        QSqlDatabase::removeDatabase(QStringLiteral("fresh"));

        ServerSettings wrong = database.Settings();
        wrong.Password += QStringLiteral("x");
        QString error;
        QVERIFY(!OpenServerConnection(wrong, QStringLiteral("wrong"), &error).isOpen());
        QVERIFY2(error.contains(QStringLiteral("password")), qPrintable(error));
        QVERIFY(!QSqlDatabase::contains(QStringLiteral("wrong")));
    }
};

QTEST_GUILESS_MAIN(TestServerDatabaseConnection)
#include "tst_serverdatabase.moc"
