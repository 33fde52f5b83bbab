/*
 * Exercises the database layer: rewriting Jet-dialect SQL for SQLite and PostgreSQL, quoting and
 * text cleanup, the Exec and query helpers with their changed-row results, messages and failure
 * classes, transactions, and the handling of a missing, replaced or foreign database file. Most
 * tests build a TestAppDir with no argument, which gives a database with the schema's tables, and
 * record messages to check how often a failure is reported and that the driver's words stay in the
 * details. The server test runs only when a test server is set up, and otherwise skips.
 */
#include "dataaccess/ADOHelper.h"
#include "dataaccess/DatabaseSchema.h"
#include "dataaccess/FailureReason.h"
#include "dataaccess/JetSql.h"
#include "support/TestBackend.h"
#include "support/TestSupport.h"

#include <QFile>
#include <QSqlRecord>
#include <QTest>

class TestADOHelper : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void jetDialectIsTranslated_data()
    {
        QTest::addColumn<QString>("jet");
        QTest::addColumn<QString>("sqlite");
        // TOP n after select is removed and LIMIT n is placed before the closing whitespace and
        // line break, keeping the other line endings as they are.
        QTest::newRow("top") << " select top 30 * \r\n from tb_User\r\n order by id desc \r\n"
                             << " select * \r\n from tb_User\r\n order by id desc LIMIT 30 \r\n";
        // Upper-case keywords are matched too, and LIMIT goes before the closing semicolon.
        QTest::newRow("top in upper case") << "SELECT TOP 5 Name FROM t;"
                                           << "SELECT Name FROM t LIMIT 5;";
        QTest::newRow("date literals")
            << " where ReceiptDate between #2026-12-01 00:00:00# and #2026-12-31 23:59:59#"
            << " where ReceiptDate between '2026-12-01 00:00:00' and '2026-12-31 23:59:59'";
        // A short date gets zero padding and a midnight time: #2026-1-5# becomes '2026-01-05
        // 00:00:00'.
        QTest::newRow("short date literal") << "x = #2026-1-5#"
                                            << "x = '2026-01-05 00:00:00'";
        // Anything inside a quoted string, hashes or keywords, stays as it is.
        QTest::newRow("hash inside text stays") << "Name = '#2026-01-01#'"
                                                << "Name = '#2026-01-01#'";
        QTest::newRow("top inside text stays") << "select Name from t where Name = 'select top 3'"
                                               << "select Name from t where Name = 'select top 3'";
        // Bracketed names are left alone for SQLite.
        QTest::newRow("bracketed index stays") << "order  by d.[index] asc"
                                               << "order  by d.[index] asc";
        // top is replaced only as a whole word, so top1 stays a column name.
        QTest::newRow("a column called top1 stays") << "select top1 from t"
                                                    << "select top1 from t";
        // A doubled quote does not end the string, so #1# inside it stays.
        QTest::newRow("quote doubling") << "x = 'O''Brien #1#'"
                                        << "x = 'O''Brien #1#'";
    }

    void jetDialectIsTranslated()
    {
        QFETCH(QString, jet);
        QFETCH(QString, sqlite);
        QCOMPARE(JetToSqlite(jet), sqlite);
    }

    void serverDialect_data()
    {
        QTest::addColumn<QString>("jet");
        QTest::addColumn<QString>("postgres");
        QTest::newRow("top") << "select top 30 * from tb_User order by id desc"
                             << "select * from tb_User order by id desc LIMIT 30";
        QTest::newRow("date literal") << "x = #2026-1-5#"
                                      << "x = '2026-01-05 00:00:00'";
        // LCase and UCase become lower and upper in any letter case, even with a space before the
        // parenthesis.
        QTest::newRow("case functions") << "where LCase(Name) = ? or UCASE (RoomNo) = ?"
                                        << "where lower(Name) = ? or upper (RoomNo) = ?";
        // InStr becomes strpos with its arguments in the same order.
        QTest::newRow("InStr") << "InStr(LCase(ReceiptNO), ?) > 0"
                               << "strpos(lower(ReceiptNO), ?) > 0";
        // Brackets become double quotes and the name is folded to lower case, so [ReceiptNO]
        // becomes "receiptno".
        QTest::newRow("bracketed names") << "order by d.[index], [ReceiptNO]"
                                         << "order by d.\"index\", \"receiptno\"";
        // A double quote inside a bracketed name is doubled.
        QTest::newRow("a quote in a bracketed name") << "select [a\"b] from t"
                                                     << "select \"a\"\"b\" from t";
        // Only integer after AS in a cast becomes bigint; the next row shows that integer and
        // lcase as plain words stay.
        QTest::newRow("cast to integer") << "sum(cast(round(Total * 10000) AS integer))"
                                         << "sum(cast(round(Total * 10000) AS bigint))";
        QTest::newRow("integer elsewhere stays") << "select alias integer, lcase from t"
                                                 << "select alias integer, lcase from t";
        QTest::newRow("text stays") << "x = 'LCase([index]) #2026-01-01# as integer'"
                                    << "x = 'LCase([index]) #2026-01-01# as integer'";
    }

    // What the server is sent; that it gives what the local file gives is tst_jetstatements'.
    void serverDialect()
    {
        QFETCH(QString, jet);
        QFETCH(QString, postgres);
        QCOMPARE(JetToPostgres(jet), postgres);
    }

    // On a server the failures are classed and explained as on the file, and a transaction
    // in which a statement failed is never reported as stored.
    void serverFailuresAreClassed()
    {
        // Skips unless a test server is set up.
        QSKIP_WITHOUT_TEST_SERVER();
        TestAppDir app;
        TestBackend server(true);
        QVERIFY2(server.IsValid(), qPrintable(server.Error()));
        RecordedMessages messages;
        const QString receipt = "insert into tb_ReceiptMain(ReceiptNO,ReceiptDate,CheckIn,CheckOut) "
                                "values('%1','%2','2026-12-13 12:00:00','2026-12-14 12:00:00')";
        QVERIFY(ExecInsert(receipt.arg("A1", "2026-12-13 08:00:00")));
        // Clears the remembered failure, so LastFailureReason reflects only the next statement.
        RememberFailure(QSqlError());
        // On the server, a1 clashes with A1, and the clash is classed as ConstraintError with the
        // constraint reason.
        QVERIFY(!ExecInsert(receipt.arg("a1", "2026-12-13 08:00:00"))); // the number, in other case
        QCOMPARE(messages->Messages.size(), 1);
        QVERIFY2(messages->Messages[0].Details.contains("\r异常类名：ConstraintError\r"),
                 qPrintable(messages->Messages[0].Details));
        QCOMPARE(messages->Messages[0].Text, QString("数据库操作没有完成。\n数据不符合数据库的要求"));
        QCOMPARE(LastFailureReason(), QString("数据不符合数据库的要求"));
        // An impossible date is refused on the server as well.
        QVERIFY(!ExecInsert(receipt.arg("B1", "2026-02-30 08:00:00"))); // no such day

        // fn goes on after a failed statement and says it went well: still not stored.
        messages->Messages.clear();
        // The lambda ignores both results and returns true, yet RunInTransaction returns false
        // because a statement inside failed, and the first insert is undone.
        QVERIFY(!RunInTransaction([&] {
            ExecInsert("insert into tb_Remark(Name) values('first')");
            ExecInsert(receipt.arg("A1", "2026-12-13 08:00:00"));
            return true;
        }));
        QCOMPARE(messages->Messages.size(), 1);
        QVERIFY(!Exists("tb_Remark", "Name", "FIRST", true));
        QVERIFY(RunInTransaction([] { return ExecInsert("insert into tb_Remark(Name) values('first')"); }));
        QVERIFY(Exists("tb_Remark", "Name", "FIRST", true));
    }

    void quotingAndLines()
    {
        // QuotedStr doubles quotes and wraps the text; an embedded NUL is dropped, so after the a
        // only the doubled quote remains.
        QCOMPARE(QuotedStr("O'Brien"), QString("'O''Brien'"));
        QCOMPARE(QuotedStr(""), QString("''"));
        QCOMPARE(QuotedStr(QString("a") + QChar(u'\0') + "'"), QString("'a'''"));
        // SqlLines ends every line with CRLF, the last one included.
        QCOMPARE(SqlLines({" select * ", " from tb_User "}), QString(" select * \r\n from tb_User \r\n"));
    }

    // A text from outside reaches SQLite only in its well-formed form, quoted or bound, and
    // never runs as part of the statement.
    void hostileTextsStayValues_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("stored");
        // Lone or reversed surrogates become U+FFFD; a proper pair is kept.
        const QString high(QChar(0xD800));
        const QString low(QChar(0xDC00));
        const QString fffd(QChar(QChar::ReplacementCharacter));
        QTest::newRow("lone high surrogate at the end") << "张三" + high << "张三" + fffd;
        QTest::newRow("lone low surrogate") << low + "a" << fffd + "a";
        QTest::newRow("reversed pair") << low + high << fffd + fffd;
        QTest::newRow("pair kept") << QString::fromUcs4(U"𠀀x") << QString::fromUcs4(U"𠀀x");
        QTest::newRow("NUL dropped") << QString("a") + QChar(u'\0') + "b"
                                     << "ab";
        QTest::newRow("quote after surrogate") << high + "'||'x" << fffd + "'||'x";
        QTest::newRow("comment") << "x /*"
                                 << "x /*";
        const QString bom(QChar(0xFEFF));
        // After the NUL is dropped, the expected value shows that the leading BOMs go, U+FFFE
        // becomes U+FFFD, and the BOM after it stays.
        QTest::newRow("byte order marks at the start")
            << QChar(u'\0') + bom + bom + QChar(0xFFFE) + bom << fffd + bom;
        // The noncharacters U+FFFF and U+FFFE each become U+FFFD.
        QTest::newRow("noncharacters") << QString(QChar(0xFFFF)) + QChar(0xFFFE) + "a" << fffd + fffd + "a";
    }

    void hostileTextsStayValues()
    {
        QFETCH(QString, text);
        QFETCH(QString, stored);
        TestAppDir app;
        RecordedMessages messages;
        QCOMPARE(WellFormedText(text), stored);
        // Pasted through the quoting helper with a second value behind it, and bound.
        QVERIFY(ExecSql("insert into tb_Remark(Name) values(" + QuotedStr(text) + ")"));
        // The two values after the quoted text must land in their own columns, which shows that
        // the text did not end the literal early.
        QVERIFY(ExecSql("insert into tb_Room(RoomNo,Price,Deposit) values(" + QuotedStr(text) + ",'1','2')"));
        QVERIFY(ExecSql("insert into tb_Remark(Name) values(?)", {text}));
        QSqlQuery query;
        QVERIFY(GetQuery(query, "select Name from tb_Remark order by ID"));
        QVERIFY(query.next());
        QCOMPARE(query.value(0).toString(), stored);
        QVERIFY(query.next());
        QCOMPARE(query.value(0).toString(), stored);
        QVERIFY(GetQuery(query, "select RoomNo, Price, Deposit from tb_Room"));
        QVERIFY(query.next());
        QCOMPARE(query.value(0).toString(), stored);
        QCOMPARE(query.value(1).toDouble(), 1.0);
        QCOMPARE(query.value(2).toDouble(), 2.0);
        // Exists with the raw text finds the stored, cleaned one.
        QVERIFY(Exists("tb_Remark", "Name", text, false));
        QVERIFY(messages->Messages.isEmpty());
    }

    void existsComparesWithoutCaseAndBindsTheValue()
    {
        TestAppDir app;
        RecordedMessages messages;
        // A new database already holds the admin user.
        QVERIFY(Exists("tb_User", "UserName", "Admin", true));
        QVERIFY(Exists("tb_User", "UserName", "admin", false));
        QVERIFY(!Exists("tb_User", "UserName", "nobody", true));
        QVERIFY(ExecSql(" insert into tb_User(UserName,RealName,PWD,Power,Status) "
                        "values('O''Brien','Ö','','普通用户','有效')"));
        // A quote in the value is part of the name, never part of the statement.
        QVERIFY(Exists("tb_User", "UserName", "o'brien", true));
        // A value that is already quoted finds nothing, so the value is matched as given instead
        // of being pasted into the statement.
        QVERIFY(!Exists("tb_User", "UserName", "'o''brien'", true));
        QVERIFY(!Exists("tb_User", "UserName", "x' or '1'='1", true));
        // Lower-casing agrees beyond ASCII.
        QVERIFY(Exists("tb_User", "RealName", "ö", true));
        QVERIFY(messages->Messages.isEmpty());
    }

    void existsReportsABadStatementTwice()
    {
        TestAppDir app;
        RecordedMessages messages;
        // A missing table gives two messages: the query's error with its details, then a report
        // that names Exists.
        QVERIFY(!Exists("tb_Nothing", "Name", "x", true));
        QCOMPARE(messages->Messages.size(), 2);
        // The operator reads what failed; the driver's words are in the details only.
        QCOMPARE(messages->Messages[0].Text, QString("数据库操作没有完成。\n请把详细信息告诉系统维护人员。"));
        QVERIFY(messages->Messages[0].Details.startsWith("函数名：GetQuery\r异常类名："));
        QVERIFY(messages->Messages[0].Details.contains("\r异常信息：no such table"));
        QVERIFY(messages->Messages[1].Text.startsWith("函数名：Exists\r"));
        QCOMPARE(messages->Messages[1].Caption, ProgramTitle);
    }

    void execSqlCountsChangedRows()
    {
        TestAppDir app;
        RecordedMessages messages;
        QVERIFY(ExecInsert(SqlLines({" insert into tb_Remark(Name)", " values('早餐')"})));
        // ExecUpdate and ExecDelete return true only when a row changed; a missing row gives false
        // without a message.
        QVERIFY(ExecUpdate(SqlLines({" update tb_Remark", " set   Name='午餐'", " where ID  =1"})));
        QVERIFY(!ExecUpdate(SqlLines({" update tb_Remark", " set   Name='x'", " where ID  =99"})));
        QVERIFY(ExecDelete(SqlLines({" delete from tb_Remark", " where ID =1"})));
        QVERIFY(!ExecDelete(SqlLines({" delete from tb_Remark", " where ID =1"})));
        QVERIFY(messages->Messages.isEmpty());

        // A failed statement raises one message whose text leaves out the table name; the function
        // name is in the details.
        QVERIFY(!ExecSql("insert into tb_Nowhere values(1)"));
        QCOMPARE(messages->Messages.size(), 1);
        QVERIFY(messages->Messages[0].Details.startsWith("函数名：ExecSql\r"));
        QVERIFY(!messages->Messages[0].Text.contains("tb_Nowhere"));
    }

    // The receipt tables refuse what does not fit, as the original engine did.
    void strictColumnsRefuseWhatDoesNotFit_data()
    {
        QTest::addColumn<QString>("statement");
        QTest::addColumn<bool>("stored");
        QTest::newRow("price as quoted number")
            << "insert into tb_Room(RoomNo,Price,Deposit) values('101','88.5','100')" << true;
        QTest::newRow("price that is no number")
            << "insert into tb_Room(RoomNo,Price,Deposit) values('102','abc','100')" << false;
        QTest::newRow("empty price") << "insert into tb_Room(RoomNo,Price,Deposit) values('103','','100')"
                                     << false;
        const QString receipt = "insert into tb_ReceiptMain(ReceiptNO,ReceiptDate,CheckIn,CheckOut) "
                                "values('%1','%2','2026-12-13 12:00:00','2026-12-14 12:00:00')";
        // ReceiptDate takes only the full date-time form with a real calendar day.
        QTest::newRow("date-time text") << receipt.arg("1", "2026-12-13 08:00:00") << true;
        QTest::newRow("not a date") << receipt.arg("2", "yesterday") << false;
        QTest::newRow("date without time") << receipt.arg("3", "2026-12-13") << false;
        QTest::newRow("impossible date") << receipt.arg("4", "2026-02-30 08:00:00") << false;
    }

    void strictColumnsRefuseWhatDoesNotFit()
    {
        QFETCH(QString, statement);
        QFETCH(bool, stored);
        TestAppDir app;
        RecordedMessages messages;
        QCOMPARE(ExecInsert(statement), stored);
        // Exactly one message for each refused statement, and none for a stored one.
        QCOMPARE(messages->Messages.size(), stored ? 0 : 1);
        // A refused value is the statement's fault, not the connection's.
        if (!stored)
            QVERIFY2(messages->Messages[0].Details.contains("\r异常类名：ConstraintError\r"),
                     qPrintable(messages->Messages[0].Details));
    }

    void countersNeverReuseAnId()
    {
        TestAppDir app;
        QVERIFY(ExecInsert("insert into tb_Remark(Name) values('a')"));
        QVERIFY(ExecInsert("insert into tb_Remark(Name) values('b')"));
        // After deleting the highest ID, the next insert gets 3, not 2, so an ID is not handed out
        // twice.
        QVERIFY(ExecDelete("delete from tb_Remark where ID = 2"));
        QVERIFY(ExecInsert("insert into tb_Remark(Name) values('c')"));
        QSqlQuery query;
        QVERIFY(GetQuery(query, "select max(ID) from tb_Remark"));
        QVERIFY(query.next());
        QCOMPARE(query.value(0).toInt(), 3);
    }

    void missingDatabaseIsSilentAndNeverCreated()
    {
        TestAppDir app;
        RecordedMessages messages;
        // TestConnection succeeds while the file exists and fails once it is removed.
        QVERIFY(TestConnection(3));
        QVERIFY(QFile::remove(app.DatabasePath()));
        QVERIFY(!TestConnection(3));
        // After the removal every helper fails without a message, and none recreates the file.
        QVERIFY(!ExecSql("delete from tb_Remark"));
        QVERIFY(!Exists("tb_User", "UserName", "admin", true));
        QSqlQuery query;
        QVERIFY(!GetQuery(query, "select * from tb_User"));
        // On failure GetQuery leaves the query inactive.
        QVERIFY(!query.isActive());
        QVERIFY(messages->Messages.isEmpty());
        QVERIFY(!QFile::exists(app.DatabasePath()));
    }

    void notADatabaseFails()
    {
        TestAppDir app(TestAppDir::Empty);
        QFile file(app.DatabasePath());
        QVERIFY(file.open(QIODevice::WriteOnly));
        // 4096 bytes of x are not a database: the connection test fails and the file keeps its
        // size.
        file.write(QByteArray(4096, 'x'));
        file.close();
        QVERIFY(!TestConnection(3));
        QCOMPARE(QFileInfo(app.DatabasePath()).size(), 4096);
    }

    void replacedFileIsReopened()
    {
        TestAppDir app;
        QVERIFY(ExecInsert("insert into tb_Remark(Name) values('old file')"));
        // Put a different database where the first one was, as a restore does.
        QVERIFY(QFile::remove(app.DatabasePath()));
        QString error;
        QVERIFY2(CreateDatabaseFromSchema(SourcePath("Data/schema.sql"), app.DatabasePath(), &error),
                 qPrintable(error));
        // The new file has none of the old rows, so the helpers read the file now at the path.
        QVERIFY(!Exists("tb_Remark", "Name", "old file", true));
        QVERIFY(ExecInsert("insert into tb_Remark(Name) values('new file')"));
        QVERIFY(Exists("tb_Remark", "Name", "NEW FILE", true));
    }

    void transactionKeepsAllOrNothing()
    {
        TestAppDir app;
        RecordedMessages messages;
        // The second insert fails, so the first is undone with it.
        QVERIFY(!RunInTransaction([] {
            return ExecInsert("insert into tb_Remark(Name) values('first')")
                   && ExecInsert("insert into tb_Nowhere values(1)");
        }));
        QVERIFY(!Exists("tb_Remark", "Name", "first", true));
        QVERIFY(RunInTransaction([] { return ExecInsert("insert into tb_Remark(Name) values('first')"); }));
        QVERIFY(Exists("tb_Remark", "Name", "first", true));

        // A failure found only at the commit is a failure with its reason, and undone.
        QVERIFY(ExecSql("pragma foreign_keys = on"));
        QVERIFY(ExecSql("create table Parent(ID integer primary key)"));
        // With the check deferred, the insert into Child goes through, and the missing parent 7 is
        // found only at the commit.
        QVERIFY(ExecSql(
            "create table Child(ParentID integer references Parent(ID) deferrable initially deferred)"));
        RememberFailure(QSqlError());
        messages->Messages.clear();
        QVERIFY(!RunInTransaction([] {
            return ExecInsert("insert into tb_Remark(Name) values('second')")
                   && ExecInsert("insert into Child(ParentID) values(7)");
        }));
        // The commit failure is classed as a constraint problem and reported once.
        QCOMPARE(LastFailureReason(), QString("数据不符合数据库的要求"));
        QCOMPARE(messages->Messages.size(), 1);
        QVERIFY(!Exists("tb_Remark", "Name", "second", true));
        // A later transaction still succeeds after the failed commit.
        QVERIFY(RunInTransaction([] { return ExecInsert("insert into tb_Remark(Name) values('third')"); }));
    }

    void createRefusesAnExistingFile()
    {
        TestAppDir app;
        QString error;
        // Creating over an existing file fails with an error text, and the existing database stays
        // readable.
        QVERIFY(!CreateDatabaseFromSchema(SourcePath("Data/schema.sql"), app.DatabasePath(), &error));
        QVERIFY(!error.isEmpty());
        QVERIFY(Exists("tb_User", "UserName", "admin", true));
    }
};

QTEST_GUILESS_MAIN(TestADOHelper)
#include "tst_adohelper.moc"
