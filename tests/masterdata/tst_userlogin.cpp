/*
 * Tests password hashing and login on each backend given by the global AddBackendRows data.
 * initTestCase creates one app directory. init switches the TestBackend only when the global
 * "server" flag changes, then adds the three extra accounts, so all cases on one backend share
 * those rows. passwordMatches and hashesAreSalted call HashPassword and VerifyPassword directly.
 * loginCheck and onlyValidAccountsAreOffered query the accounts through LoginCheck and
 * ValidUserNames.
 */
#include "dataaccess/ADOHelper.h"
#include "masterdata/LoginHelper.h"
#include "masterdata/PasswordHelper.h"
#include "support/TestBackend.h"
#include "support/TestSupport.h"

#include <QTest>

#include <memory>

namespace {
// Stores an account with its password as HashPassword returns it; an empty password hashes to an
// empty text (see hashesAreSalted), so "gone" has no password.
void AddUser(const QString &userName, const QString &realName, const QString &password, const QString &power,
             const QString &status)
{
    const std::optional<QString> hash = HashPassword(password);
    QVERIFY(hash);
    QVERIFY(ExecInsert(
        SqlLines({" insert into tb_User(UserName, RealName, PWD, Power, Status) ",
                  " values(" + QuotedStr(userName) + "," + QuotedStr(realName) + "," + QuotedStr(*hash) + ","
                      + QuotedStr(power) + "," + QuotedStr(status) + ")"})));
}
} // namespace

class TestUserLogin : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Global data rows: every test function runs once per backend row.
    void initTestCase_data() { AddBackendRows(); }
    void initTestCase()
    {
        FUsers = std::make_unique<TestAppDir>();
        QVERIFY(FUsers->IsValid());
    }
    // The same accounts on each database, made when the test moves to it.
    void init()
    {
        QFETCH_GLOBAL(bool, server);
        // Same kind of backend as the previous test: keep it and its accounts rather than
        // rebuilding them.
        if (FBackend && FBackend->IsServer() == server)
            return;
        FBackend.reset();
        INIT_TEST_BACKEND(FBackend);
        if (!FBackend->IsServer()) // back on the local file, which has them from before
            ExecCommand(" delete from tb_User where UserName <> 'admin'");
        AddUser("clerk", "王小明", "Secret1", "普通用户", "有效");
        AddUser("gone", "李四", "", "普通用户", "失效");
        AddUser("O'Brien", "欧布莱恩", "it's", "普通用户", "有效");
    }

    void cleanupTestCase()
    {
        FBackend.reset();
        FUsers.reset();
    }

    void passwordMatches_data()
    {
        // stored: the text kept in PWD; hashed: whether the test stores HashPassword(stored)
        QTest::addColumn<QString>("stored");
        QTest::addColumn<bool>("hashed");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("matches");
        // hashed=false with an empty stored text stands for an account without password; only an
        // empty typed password opens it.
        QTest::newRow("no password, none typed") << "" << false << "" << true;
        QTest::newRow("no password, something typed") << "" << false << "x" << false;
        QTest::newRow("right password") << "Secret1" << true << "Secret1" << true;
        QTest::newRow("other letter case") << "Secret1" << true << "secret1" << false;
        QTest::newRow("trailing blank counts") << "Secret1" << true << "Secret1 " << false;
        QTest::newRow("empty against a password") << "Secret1" << true << "" << false;
        QTest::newRow("chinese password") << "前台密码8" << true << "前台密码8" << true;
        // A stored text that is not a hash never verifies, even when the typed text is identical.
        QTest::newRow("a password kept in clear") << "Secret1" << false << "Secret1" << false;
        // A hash with the expected prefix but a broken body gives false rather than a match.
        QTest::newRow("damaged hash") << "$argon2id$v=19$m=65536,t=2,p=1$broken" << false << "x" << false;
    }

    void passwordMatches()
    {
        QFETCH(QString, stored);
        QFETCH(bool, hashed);
        QFETCH(QString, typed);
        QFETCH(bool, matches);
        // A failed hash becomes an empty text, which then fails the prefix check on the next
        // lines.
        const QString storedText = hashed ? HashPassword(stored).value_or(QString()) : stored;
        if (hashed)
            QVERIFY(storedText.startsWith("$argon2id$"));
        QCOMPARE(VerifyPassword(storedText, typed), matches);
    }

    void hashesAreSalted()
    {
        // Hashing the empty password yields an empty text, not a failure.
        QCOMPARE(HashPassword("").value_or("failed"), QString());
        // Two accounts with the same password must not show the same text in the database.
        const std::optional<QString> first = HashPassword("Secret1");
        const std::optional<QString> second = HashPassword("Secret1");
        QVERIFY(first && second);
        // Random salt makes two hashes of the same password differ.
        QVERIFY(*first != *second);
    }

    void loginCheck_data()
    {
        QTest::addColumn<QString>("userName");
        QTest::addColumn<QString>("password");
        QTest::addColumn<QString>("loggedIn"); // the stored UserName, empty when refused
        // In a fresh directory the admin account has no password.
        QTest::newRow("fresh admin, no password") << "admin"
                                                  << ""
                                                  << "admin";
        // The name matches without regard to letter case, but the stored spelling "admin" is what
        // comes back.
        QTest::newRow("name in other letter case") << "ADMIN"
                                                   << ""
                                                   << "admin";
        QTest::newRow("wrong password") << "admin"
                                        << "x"
                                        << "";
        // The name is not trimmed, yet the password is: compare "blanks around the password" on
        // the next row.
        QTest::newRow("blank after the name") << "admin "
                                              << ""
                                              << "";
        QTest::newRow("blanks around the password") << "clerk"
                                                    << "  Secret1 "
                                                    << "clerk";
        // The password comparison keeps letter case, while the name's does not.
        QTest::newRow("password in other letter case") << "clerk"
                                                       << "secret1"
                                                       << "";
        QTest::newRow("no password typed") << "clerk"
                                           << ""
                                           << "";
        // An account with the invalid status is refused even with its correct empty password.
        QTest::newRow("disabled account") << "gone"
                                          << ""
                                          << "";
        QTest::newRow("quotes in name and password") << "O'Brien"
                                                     << "it's"
                                                     << "O'Brien";
        QTest::newRow("quoted name, wrong password") << "O'Brien"
                                                     << "its"
                                                     << "";
        // A name made of quotes and comparison text is matched literally, so it finds no account.
        QTest::newRow("quote cannot widen the match") << "x' or '1'='1"
                                                      << ""
                                                      << "";
        // A NUL inside or after the name keeps it from matching "admin".
        QTest::newRow("a NUL inside the name") << QString("ad") + QChar(u'\0') + "min"
                                               << ""
                                               << "";
        QTest::newRow("a NUL after the name") << QString("admin") + QChar(u'\0') << ""
                                              << "";
        QTest::newRow("unknown name") << "nobody"
                                      << ""
                                      << "";
    }

    void loginCheck()
    {
        QFETCH(QString, userName);
        QFETCH(QString, password);
        QFETCH(QString, loggedIn);
        RecordedMessages messages;
        const std::optional<TUser> user = LoginCheck(userName, password);
        // Compares the stored user name, so case folding of the typed name shows up here.
        QCOMPARE(user ? user->UserName : QString(), loggedIn);
        // A refused login raises no message of its own; the caller decides what to show.
        QVERIFY2(messages->Messages.isEmpty(), qPrintable(messages->Texts().join('|')));
        if (loggedIn == "clerk") {
            QCOMPARE(user->RealName, QString("王小明"));
            QCOMPARE(user->Power, QString("普通用户"));
        }
    }

    void onlyValidAccountsAreOffered()
    {
        QStringList names = ValidUserNames();
        // Sorted without regard to case so the expected order holds on every backend; "gone" is
        // left out for its invalid status.
        names.sort(Qt::CaseInsensitive);
        QCOMPARE(names, QStringList({"admin", "clerk", "O'Brien"}));
    }

private:
    // One database for every case: hashing is deliberately slow.
    std::unique_ptr<TestAppDir> FUsers;
    // Lives across test functions and is replaced only when the backend kind changes;
    // cleanupTestCase drops it before the app directory.
    std::unique_ptr<TestBackend> FBackend;
};

QTEST_GUILESS_MAIN(TestUserLogin)
#include "tst_userlogin.moc"
