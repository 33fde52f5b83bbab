/*
 * Checks, against a PostgreSQL test server, how the program opens its connections and sets up its
 * schema. Each test skips when no test server is available, creates its own TestServerDatabase,
 * and opens connections under names through OpenServerConnection. Each name is removed only after
 * the block holding its QSqlDatabase and queries has closed, because Qt expects no handle to a
 * connection to remain when it is removed. The tests cover an empty fresh database and a refused
 * password, the limits each session sets on its waits, schema creation with its version and
 * ownership checks, and an account that lacks the right to create tables.
 */
#include "dataaccess/ServerDatabase.h"
#include "support/TestServer.h"

#include <QSqlQuery>
#include <QtTest>

// Every test needs a reachable test server and leaves its own database to TestServerDatabase.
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
            // A fresh database has no tables in the public schema until EnsureServerSchema runs.
            QVERIFY(query.exec(QStringLiteral("select count(*) from pg_tables where schemaname = 'public'")));
            QVERIFY(query.next());
            QCOMPARE(query.value(0).toInt(), 0);
        }
        QSqlDatabase::removeDatabase(QStringLiteral("fresh"));

        ServerSettings wrong = database.Settings();
        wrong.Password += QStringLiteral("x");
        QString error;
        // A wrong password gives no open connection, and the reason comes back in error.
        QVERIFY(!OpenServerConnection(wrong, QStringLiteral("wrong"), &error).isOpen());
        QVERIFY2(error.contains(QStringLiteral("password")), qPrintable(error));
        // A failed open leaves no connection registered under its name.
        QVERIFY(!QSqlDatabase::contains(QStringLiteral("wrong")));
    }

    // A desk that stops answering holds no lock for long: every session gives up waiting,
    // ends an idle transaction and probes a silent peer within seconds, and says which desk
    // it is.
    void everySessionBoundsItsWaits()
    {
        QSKIP_WITHOUT_TEST_SERVER();
        TestServerDatabase database;
        QVERIFY2(database.IsValid(), qPrintable(database.Error()));
        {
            QSqlDatabase db = OpenServerConnection(database.Settings(), QStringLiteral("bounded"));
            QVERIFY(db.isOpen());
            QSqlQuery query(db);
            QVERIFY(query.exec(QStringLiteral(
                "select current_setting('lock_timeout'), "
                "current_setting('idle_in_transaction_session_timeout'), "
                "current_setting('tcp_keepalives_idle'), current_setting('application_name')")));
            QVERIFY(query.next());
            // The timeouts read back as whole seconds with an "s" unit, while the keepalive idle
            // time reads back as a bare "10".
            QCOMPARE(query.value(0).toString(), QStringLiteral("%1s").arg(ServerLockTimeoutSeconds));
            QCOMPARE(query.value(1).toString(), QStringLiteral("%1s").arg(ServerIdleTransactionSeconds));
            QCOMPARE(query.value(2).toString(), QStringLiteral("10"));
            QVERIFY2(query.value(3).toString().startsWith(QStringLiteral("piaofang ")),
                     qPrintable(query.value(3).toString()));
        }
        QSqlDatabase::removeDatabase(QStringLiteral("bounded"));
    }

    void createsTheSchemaOnceAndRefusesWhatItDidNotMake()
    {
        QSKIP_WITHOUT_TEST_SERVER();
        TestServerDatabase database;
        QVERIFY2(database.IsValid(), qPrintable(database.Error()));
        {
            QSqlDatabase db = OpenServerConnection(database.Settings(), QStringLiteral("schema"));
            QVERIFY(db.isOpen());
            QString error;
            QVERIFY2(EnsureServerSchema(db, &error), qPrintable(error));
            QVERIFY2(EnsureServerSchema(db, &error), qPrintable(error)); // a second desk: left alone
            QSqlQuery query(db);
            QVERIFY(query.exec(QStringLiteral("select UserName from tb_User")));
            QVERIFY(query.next());
            QCOMPARE(query.value(0).toString(), QStringLiteral("admin"));

            // A version number the code does not know makes the schema check refuse, and its
            // message names that version.
            QVERIFY(query.exec(QStringLiteral("update tb_SchemaVersion set Version = 99")));
            QVERIFY(!EnsureServerSchema(db, &error));
            QVERIFY2(error.contains(QStringLiteral("99")), qPrintable(error));

            // Someone else's tables of the same names are not taken for the program's.
            QVERIFY(query.exec(QStringLiteral("drop table tb_SchemaVersion")));
            // With the version table gone, the remaining tables of the same names are refused
            // instead of being adopted.
            QVERIFY(!EnsureServerSchema(db, &error));
            QVERIFY2(error.contains(QStringLiteral("不是本程序建立的")), qPrintable(error));
        }
        QSqlDatabase::removeDatabase(QStringLiteral("schema"));
    }

    void anAccountWithoutRightsGetsAClearMessage()
    {
        QSKIP_WITHOUT_TEST_SERVER();
        TestServerDatabase database;
        QVERIFY2(database.IsValid(), qPrintable(database.Error()));
        // The role name takes the last eight characters of the test database's name, so each test
        // database gets a role of its own.
        const QString role = QStringLiteral("reader_") + database.Settings().Database.right(8);
        {
            QSqlDatabase admin = OpenServerConnection(database.Settings(), QStringLiteral("admin"));
            QSqlQuery query(admin);
            QVERIFY(query.exec(QStringLiteral("create role %1 login password 'pw'").arg(role)));
            // Without this, every role could create tables in public, and the new role would not
            // lack the right.
            QVERIFY(query.exec(QStringLiteral("revoke create on schema public from public")));
        }
        QSqlDatabase::removeDatabase(QStringLiteral("admin"));
        ServerSettings reader = database.Settings();
        reader.User = role;
        reader.Password = QStringLiteral("pw");
        {
            QSqlDatabase db = OpenServerConnection(reader, QStringLiteral("reader"));
            QVERIFY(db.isOpen());
            QString error;
            QVERIFY(!EnsureServerSchema(db, &error));
            QVERIFY2(error.contains(QStringLiteral("没有建表的权限")), qPrintable(error));
            QSqlQuery query(db);
            // PostgreSQL folds unquoted names to lower case, so tb_user finds a tb_User table if
            // one was made.
            QVERIFY(query.exec(QStringLiteral("select to_regclass('tb_user') is null")) && query.next());
            QVERIFY(query.value(0).toBool()); // nothing half made
        }
        QSqlDatabase::removeDatabase(QStringLiteral("reader"));
        QSqlDatabase admin = OpenServerConnection(database.Settings(), QStringLiteral("admin"));
        QSqlQuery(admin).exec(QStringLiteral("drop role if exists %1").arg(role));
    }
};

QTEST_GUILESS_MAIN(TestServerDatabaseConnection)
#include "tst_serverdatabase.moc"
