/*
 * Tests the user rules in UserHelper without a window. RightsOnAccount is checked as a pure table
 * of role, operator name and account name. ValidateUserInput is checked for the order of its text
 * checks, with UserOutcomeText supplying the shown message. AddUser, ModifyUser and DeleteUser
 * each run against a fresh seeded directory per case. Every store case compares the returned
 * UserOutcome and then the row read back through Stored and UserCount, and requires that nothing
 * be stored when the outcome is not Ok.
 */
#include "UserFixture.h"
#include "masterdata/UserHelper.h"
#include "support/TestSupport.h"

#include <QTest>

using namespace UserFixture;

// Registers UserOutcome with the meta-type system so QTest data columns and QFETCH can carry it.
Q_DECLARE_METATYPE(UserOutcome)

namespace {
// Rebuilds input from a stored account; empty password and confirmation mean the stored password
// is kept.
UserInput Input(const TUser &user, const QString &password = {}, const QString &confirm = {})
{
    return {user.UserName, user.RealName, password, confirm, user.Power, user.Status};
}
} // namespace

class TestUserRights : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // The rows cover both role names, the top admin name in other letter cases, ordinary users and
    // unknown or empty roles.
    void rightsTable_data()
    {
        QTest::addColumn<QString>("operatorPower");
        QTest::addColumn<QString>("operatorName");
        QTest::addColumn<QString>("account");
        QTest::addColumn<bool>("roleAndStatus");
        QTest::addColumn<bool>("modify");
        QTest::addColumn<bool>("remove");
        // role, operator, clicked account: role/status boxes, modify, delete
        QTest::newRow("admin on itself") << "管理员"
                                         << "admin"
                                         << "admin" << false << true << false;
        // Both the operator "Admin" and the account "ADMIN" are taken as the top admin, since that
        // name matches in any letter case.
        QTest::newRow("admin on itself, other letter case") << "管理员"
                                                            << "Admin"
                                                            << "ADMIN" << false << true << false;
        QTest::newRow("admin on another account") << "管理员"
                                                  << "admin"
                                                  << "tom" << true << true << true;
        QTest::newRow("admin on another administrator") << "管理员"
                                                        << "admin"
                                                        << "boss" << true << true << true;
        // Another administrator has full rights on every account except the top admin, on which it
        // has none.
        QTest::newRow("administrator on admin") << "管理员"
                                                << "boss"
                                                << "admin" << false << false << false;
        QTest::newRow("administrator on ADMIN") << "管理员"
                                                << "boss"
                                                << "ADMIN" << false << false << false;
        QTest::newRow("administrator on another account") << "管理员"
                                                          << "boss"
                                                          << "tom" << true << true << true;
        QTest::newRow("administrator on itself") << "管理员"
                                                 << "boss"
                                                 << "boss" << true << true << true;
        QTest::newRow("ordinary user on itself") << "普通用户"
                                                 << "tom"
                                                 << "tom" << false << true << false;
        // For an ordinary user the own-account match keeps letter case: "tom" on "Tom" gets
        // nothing.
        QTest::newRow("ordinary user, other letter case") << "普通用户"
                                                          << "tom"
                                                          << "Tom" << false << false << false;
        QTest::newRow("ordinary user on another account") << "普通用户"
                                                          << "tom"
                                                          << "jerry" << false << false << false;
        QTest::newRow("ordinary user on admin") << "普通用户"
                                                << "tom"
                                                << "admin" << false << false << false;
        // An ordinary-role operator named admin gets only the clerk's right to modify itself.
        QTest::newRow("ordinary user named admin on itself") << "普通用户"
                                                             << "admin"
                                                             << "admin" << false << true << false;
        // A role other than the two known ones grants nothing, not even on the operator's own
        // account.
        QTest::newRow("other role on itself") << "访客"
                                              << "tom"
                                              << "tom" << false << false << false;
        QTest::newRow("other role on another account") << "访客"
                                                       << "tom"
                                                       << "jerry" << false << false << false;
        QTest::newRow("no role") << ""
                                 << "admin"
                                 << "admin" << false << false << false;
    }

    void rightsTable()
    {
        QFETCH(QString, operatorPower);
        QFETCH(QString, operatorName);
        QFETCH(QString, account);
        QFETCH(bool, roleAndStatus);
        QFETCH(bool, modify);
        QFETCH(bool, remove);
        // Takes the operator's role and name and the clicked account's name; it reads no database.
        const UserRights rights = RightsOnAccount(operatorPower, operatorName, account);
        QCOMPARE(rights.RoleAndStatus, roleAndStatus);
        QCOMPARE(rights.Modify, modify);
        QCOMPARE(rights.Delete, remove);
    }

    void validationOrder_data()
    {
        QTest::addColumn<QString>("userName");
        QTest::addColumn<QString>("realName");
        QTest::addColumn<QString>("password");
        QTest::addColumn<QString>("confirm");
        QTest::addColumn<QString>("message"); // empty: the input passes
        // A blank-only name counts as empty and is reported first, even though every other field
        // is wrong too.
        QTest::newRow("everything wrong: user name first") << "  "
                                                           << ""
                                                           << "a"
                                                           << "b"
                                                           << "提示: 用户名不能为空！";
        QTest::newRow("then the real name") << "tom"
                                            << " \t"
                                            << "a"
                                            << "b"
                                            << "提示: 真实姓名不能为空！";
        QTest::newRow("then the passwords") << "tom"
                                            << "汤姆"
                                            << "a"
                                            << "b"
                                            << "提示: 两次输入的密码不相同！";
        // Passwords compare with letter case, but after trimming: " pw " equals "pw" on the next
        // row.
        QTest::newRow("passwords in other letter case") << "tom"
                                                        << "汤姆"
                                                        << "Pw"
                                                        << "pw"
                                                        << "提示: 两次输入的密码不相同！";
        QTest::newRow("blanks around a password") << "tom"
                                                  << "汤姆"
                                                  << " pw "
                                                  << "pw"
                                                  << "";
        // Two empty passwords pass, giving an account without password.
        QTest::newRow("no password twice") << "tom"
                                           << "汤姆"
                                           << ""
                                           << ""
                                           << "";
    }

    void validationOrder()
    {
        QFETCH(QString, userName);
        QFETCH(QString, realName);
        QFETCH(QString, password);
        QFETCH(QString, confirm);
        QFETCH(QString, message);
        // Role and status are fixed to known values so that only the text checks decide.
        const UserOutcome outcome
            = ValidateUserInput({userName, realName, password, confirm, "管理员", "有效"});
        // Ok exactly when the row expects no message.
        QCOMPARE(outcome == UserOutcome::Ok, message.isEmpty());
        if (!message.isEmpty())
            QCOMPARE(UserOutcomeText(outcome, UserAction::Add), message);
    }

    // Rows show that input checks come before uniqueness checks, and user-name uniqueness before
    // real-name uniqueness.
    void add_data()
    {
        QTest::addColumn<QString>("operatorName");
        QTest::addColumn<QString>("userName");
        QTest::addColumn<QString>("realName");
        QTest::addColumn<QString>("password");
        QTest::addColumn<UserOutcome>("outcome");
        // A quote in the name is stored as typed once the blanks are trimmed.
        QTest::newRow("new clerk") << "admin"
                                   << "  O'Neil "
                                   << " 欧尼尔 "
                                   << " pw1 " << UserOutcome::Ok;
        QTest::newRow("any administrator adds") << "boss"
                                                << "mary"
                                                << "玛丽"
                                                << "" << UserOutcome::Ok;
        QTest::newRow("Tom when tom exists") << "admin"
                                             << "Tom"
                                             << "汤米"
                                             << "" << UserOutcome::UserNameExists;
        QTest::newRow("real name in other letter case") << "admin"
                                                        << "jl"
                                                        << "JERRY LI"
                                                        << "" << UserOutcome::RealNameExists;
        // Both names clash, and the user name is reported because it is checked first.
        QTest::newRow("user name is checked first") << "admin"
                                                    << "TOM"
                                                    << "jerry li"
                                                    << "" << UserOutcome::UserNameExists;
        // "tom" already exists, but the empty real name is reported before any lookup.
        QTest::newRow("input before uniqueness") << "admin"
                                                 << "tom"
                                                 << ""
                                                 << "" << UserOutcome::EmptyRealName;
        // The seeded jerry account is refused, like the ordinary user on the next row.
        QTest::newRow("invalid account may not add") << "jerry"
                                                     << "mary"
                                                     << "玛丽"
                                                     << "" << UserOutcome::NotAllowed;
        QTest::newRow("ordinary user may not add") << "tom"
                                                   << "mary"
                                                   << "玛丽"
                                                   << "" << UserOutcome::NotAllowed;
    }

    void add()
    {
        QFETCH(QString, operatorName);
        QFETCH(QString, userName);
        QFETCH(QString, realName);
        QFETCH(QString, password);
        QFETCH(UserOutcome, outcome);
        TestAppDir app;
        QVERIFY(app.IsValid() && SeedUsers());
        RecordedMessages messages;
        const int before = UserCount();
        // The confirmation is the trimmed password, so rows like " pw1 " pass only because the
        // comparison trims both.
        const UserInput input{userName, realName, password, password.trimmed(), "普通用户", "失效"};
        QCOMPARE(AddUser(input, Operator(operatorName)), outcome);
        QVERIFY2(messages->Messages.isEmpty(), qPrintable(messages->Texts().join('|')));
        // The count grows by exactly one on Ok and stays put on any refusal.
        QCOMPARE(UserCount(), before + (outcome == UserOutcome::Ok ? 1 : 0));
        if (outcome != UserOutcome::Ok)
            return;
        // Stored trimmed, the password only as a hash that opens with the trimmed text.
        const TUser stored = Stored(userName.trimmed());
        QCOMPARE(stored.RealName, realName.trimmed());
        QCOMPARE(stored.Power, QString("普通用户"));
        QCOMPARE(stored.Status, QString("失效"));
        // An empty password is stored as an empty PWD, not as a hash.
        if (password.isEmpty()) {
            QCOMPARE(stored.PWD, QString());
        } else {
            QVERIFY(stored.PWD.startsWith("$argon2id$"));
            QVERIFY(VerifyPassword(stored.PWD, password.trimmed()));
        }
    }

    void addAcceptsOnlyKnownRolesAndStatuses()
    {
        TestAppDir app;
        QVERIFY(app.IsValid() && SeedUsers());
        const int before = UserCount();
        // An unknown role, then an empty status, are refused as NotAllowed with nothing stored.
        QCOMPARE(AddUser({"mary", "玛丽", "", "", "超级用户", "有效"}, Operator("admin")),
                 UserOutcome::NotAllowed);
        QCOMPARE(AddUser({"mary", "玛丽", "", "", "管理员", ""}, Operator("admin")), UserOutcome::NotAllowed);
        QCOMPARE(UserCount(), before);
        // The same input with known values succeeds, so the refusals came from the role and status
        // alone.
        QCOMPARE(AddUser({"mary", "玛丽", "", "", "管理员", "有效"}, Operator("admin")), UserOutcome::Ok);
    }

    void modify_data()
    {
        QTest::addColumn<QString>("operatorName");
        QTest::addColumn<QString>("account");
        QTest::addColumn<QString>("userName"); // what the input says; empty: the account's own
        QTest::addColumn<QString>("realName");
        QTest::addColumn<QString>("password");
        QTest::addColumn<QString>("power");
        QTest::addColumn<QString>("status");
        QTest::addColumn<UserOutcome>("outcome");
        QTest::addColumn<QString>("opensWith"); // the password that opens the account afterwards

        // opensWith is the password that must verify afterwards; rows that change no password
        // expect the seeded one.
        QTest::newRow("admin fixes its real name, password kept") << "admin"
                                                                  << "admin"
                                                                  << ""
                                                                  << " 总经理 "
                                                                  << ""
                                                                  << "管理员"
                                                                  << "有效" << UserOutcome::Ok << "adminpw";
        QTest::newRow("admin sets its password") << "admin"
                                                 << "admin"
                                                 << ""
                                                 << "管理员"
                                                 << " new pw "
                                                 << "管理员"
                                                 << "有效" << UserOutcome::Ok << "new pw";
        // The top admin may edit itself, but only while keeping the administrator role and the
        // valid status.
        QTest::newRow("admin may not demote itself") << "admin"
                                                     << "admin"
                                                     << ""
                                                     << "管理员"
                                                     << ""
                                                     << "普通用户"
                                                     << "有效" << UserOutcome::NotAllowed << "adminpw";
        QTest::newRow("admin may not disable itself") << "admin"
                                                      << "admin"
                                                      << ""
                                                      << "管理员"
                                                      << ""
                                                      << "管理员"
                                                      << "失效" << UserOutcome::NotAllowed << "adminpw";
        QTest::newRow("admin promotes a clerk") << "admin"
                                                << "tom"
                                                << ""
                                                << "汤姆"
                                                << ""
                                                << "管理员"
                                                << "失效" << UserOutcome::Ok << "tompw";
        QTest::newRow("unknown role") << "admin"
                                      << "tom"
                                      << ""
                                      << "汤姆"
                                      << ""
                                      << "超级用户"
                                      << "有效" << UserOutcome::NotAllowed << "tompw";
        QTest::newRow("unknown status") << "admin"
                                        << "tom"
                                        << ""
                                        << "汤姆"
                                        << ""
                                        << "普通用户"
                                        << "永久" << UserOutcome::NotAllowed << "tompw";
        // Refused even though only the real name and password differ; admin's stored password
        // still opens it.
        QTest::newRow("administrator may not touch admin") << "boss"
                                                           << "admin"
                                                           << ""
                                                           << "管理员"
                                                           << "x"
                                                           << "管理员"
                                                           << "有效" << UserOutcome::NotAllowed << "adminpw";
        // A non-top administrator may give itself the ordinary role.
        QTest::newRow("administrator demotes itself") << "boss"
                                                      << "boss"
                                                      << ""
                                                      << "老板"
                                                      << ""
                                                      << "普通用户"
                                                      << "有效" << UserOutcome::Ok << "bosspw";
        // Real-name uniqueness is checked only when adding, so modify accepts another account's
        // real name.
        QTest::newRow("real name of another account is accepted") << "boss"
                                                                  << "tom"
                                                                  << ""
                                                                  << "jerry li"
                                                                  << ""
                                                                  << "普通用户"
                                                                  << "有效" << UserOutcome::Ok << "tompw";
        QTest::newRow("clerk changes its password") << "tom"
                                                    << "tom"
                                                    << ""
                                                    << "汤姆"
                                                    << "tom2"
                                                    << "普通用户"
                                                    << "有效" << UserOutcome::Ok << "tom2";
        QTest::newRow("clerk may not promote itself") << "tom"
                                                      << "tom"
                                                      << ""
                                                      << "汤姆"
                                                      << ""
                                                      << "管理员"
                                                      << "有效" << UserOutcome::NotAllowed << "tompw";
        // An empty opensWith expects jerry's stored password to stay empty.
        QTest::newRow("clerk may not change another") << "tom"
                                                      << "jerry"
                                                      << ""
                                                      << "杰瑞"
                                                      << "x"
                                                      << "普通用户"
                                                      << "失效" << UserOutcome::NotAllowed << "";
        // A different user name in the input makes the whole modify NotAllowed.
        QTest::newRow("user name never changes") << "admin"
                                                 << "tom"
                                                 << "tommy"
                                                 << "汤姆"
                                                 << ""
                                                 << "普通用户"
                                                 << "有效" << UserOutcome::NotAllowed << "tompw";
        // The input check runs before the rights check and the store: "a" with an empty
        // confirmation gives PasswordsDiffer.
        QTest::newRow("input checked first") << "admin"
                                             << "tom"
                                             << ""
                                             << "汤姆"
                                             << "a"
                                             << "普通用户"
                                             << "有效" << UserOutcome::PasswordsDiffer << "tompw";
    }

    void modify()
    {
        QFETCH(QString, operatorName);
        QFETCH(QString, account);
        QFETCH(QString, userName);
        QFETCH(QString, realName);
        QFETCH(QString, password);
        QFETCH(QString, power);
        QFETCH(QString, status);
        QFETCH(UserOutcome, outcome);
        QFETCH(QString, opensWith);
        TestAppDir app;
        QVERIFY(app.IsValid() && SeedUsers());
        RecordedMessages messages;
        const TUser before = Stored(account);
        // "input checked first" types a password without its confirmation.
        const QString confirm = outcome == UserOutcome::PasswordsDiffer ? QString() : password;
        const UserInput input{
            userName.isEmpty() ? account : userName, realName, password, confirm, power, status};
        // The account is addressed by its stored id, not by the name in the input.
        QCOMPARE(ModifyUser(before.id, input, Operator(operatorName)), outcome);
        QVERIFY(messages->Messages.isEmpty());

        const TUser after = Stored(account);
        // On Ok the new texts are stored, with the real name trimmed.
        if (outcome == UserOutcome::Ok) {
            QCOMPARE(after.RealName, realName.trimmed());
            QCOMPARE(after.Power, power);
            QCOMPARE(after.Status, status);
        } else {
            QCOMPARE(after.RealName, before.RealName);
            QCOMPARE(after.PWD, before.PWD);
            QCOMPARE(after.Power, before.Power);
            QCOMPARE(after.Status, before.Status);
        }
        // Runs in both branches, so it proves the password after a refusal as well as after a
        // change.
        QVERIFY(VerifyPassword(after.PWD, opensWith));
    }

    void modifyOrDeleteAGoneAccountFails()
    {
        TestAppDir app;
        QVERIFY(app.IsValid() && SeedUsers());
        RecordedMessages messages;
        const TUser tom = Stored("tom");
        // The row goes away behind the helpers, so tom's id now names no row.
        QVERIFY(ExecDelete(" delete from tb_User where UserName='tom'"));
        // The operator has the right, but no row changes, so both calls return Failed rather than
        // NotAllowed.
        QCOMPARE(ModifyUser(tom.id, Input(tom), Operator("admin")), UserOutcome::Failed);
        QCOMPARE(DeleteUser(tom.id, Operator("admin")), UserOutcome::Failed);
        QCOMPARE(UserOutcomeText(UserOutcome::Failed, UserAction::Modify), QString("提示: 修改失败！"));
        // A refusal is shown with the same failure text as a failed statement.
        QCOMPARE(UserOutcomeText(UserOutcome::NotAllowed, UserAction::Delete), QString("提示: 删除失败！"));
        // An id that is not a row number never reaches the statement.
        QCOMPARE(DeleteUser("1 or 1=1", Operator("admin")), UserOutcome::Failed);
        QCOMPARE(UserCount(), 3);
        QVERIFY(messages->Messages.isEmpty());
    }

    void remove_data()
    {
        QTest::addColumn<QString>("operatorName");
        QTest::addColumn<QString>("account");
        QTest::addColumn<UserOutcome>("outcome");
        QTest::newRow("admin deletes a clerk") << "admin"
                                               << "tom" << UserOutcome::Ok;
        QTest::newRow("admin deletes another administrator") << "admin"
                                                             << "boss" << UserOutcome::Ok;
        QTest::newRow("administrator deletes its own account") << "boss"
                                                               << "boss" << UserOutcome::Ok;
        QTest::newRow("admin may not delete itself") << "admin"
                                                     << "admin" << UserOutcome::NotAllowed;
        QTest::newRow("administrator may not delete admin") << "boss"
                                                            << "admin" << UserOutcome::NotAllowed;
        QTest::newRow("clerk may not delete itself") << "tom"
                                                     << "tom" << UserOutcome::NotAllowed;
        QTest::newRow("clerk may not delete another") << "tom"
                                                      << "jerry" << UserOutcome::NotAllowed;
    }

    void remove()
    {
        QFETCH(QString, operatorName);
        QFETCH(QString, account);
        QFETCH(UserOutcome, outcome);
        TestAppDir app;
        QVERIFY(app.IsValid() && SeedUsers());
        // The id is read from the seeded row before the delete.
        QCOMPARE(DeleteUser(Stored(account).id, Operator(operatorName)), outcome);
        // Stored gives an empty id once the account is gone, which must happen exactly on Ok.
        QCOMPARE(Stored(account).id.isEmpty(), outcome == UserOutcome::Ok);
        // Four seeded accounts, one fewer after a successful delete.
        QCOMPARE(UserCount(), outcome == UserOutcome::Ok ? 3 : 4);
    }

    // The top administrator is protected by its name in any letter case, also in the store.
    void administratorMayNotChangeAdminInOtherLetterCase()
    {
        TestAppDir app;
        QVERIFY(app.IsValid() && SeedUsers());
        // Renames the stored top admin so that the check must fold letter case in the store
        // functions too.
        QVERIFY(ExecUpdate(" update tb_User set UserName='ADMIN' where UserName='admin'"));
        const TUser admin = Stored("ADMIN");
        // Refused even with matching passwords, and the stored hash below is unchanged.
        QCOMPARE(ModifyUser(admin.id, Input(admin, "x", "x"), Operator("boss")), UserOutcome::NotAllowed);
        QCOMPARE(DeleteUser(admin.id, Operator("boss")), UserOutcome::NotAllowed);
        QCOMPARE(Stored("ADMIN").PWD, admin.PWD);
    }
};

QTEST_GUILESS_MAIN(TestUserRights)
#include "tst_userrights.moc"
