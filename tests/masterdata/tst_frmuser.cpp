/*
 * Drives the user-management window TfrmUser through its widgets against a freshly seeded user
 * table and checks what it shows, which controls it enables and what it stores. Each test gets a
 * new TestAppDir with the seeded accounts in init. It sets the current operator before building a
 * form, and cleanup clears that operator before dropping the directory. RowOf and ClickAccount
 * find an account by the text in its user-name column and click its row. Rights folds the enabled
 * states that a row click decides into one string, which the data-driven rights test compares.
 */
#include "MasterDataWindows.h"
#include "UserFixture.h"
#include "core/ui/Mnemonics.h"
#include "masterdata/CurrentUser.h"
#include "masterdata/ui/ufrmUser.h"
#include "support/TestSupport.h"

#include <QApplication>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>

using namespace MasterDataWindows;
using namespace UserFixture;

namespace {

// The row the grid shows the account in; -1 when it is not listed.
int RowOf(const QTableView *grid, const QString &userName)
{
    // Scans every model row and compares the displayed text of column 2, the user-name column in
    // the header list checked by startsWithAnEmptyEditArea; QString equality is case-sensitive, so
    // a renamed "ADMIN" row is only found under that exact spelling.
    for (int row = 0; row < grid->model()->rowCount(); ++row) {
        if (Shown(grid, row, 2) == userName)
            return row;
    }
    // Callers use -1 to assert that an account is no longer listed, as after a delete.
    return -1;
}

// Records a failure named after the missing account and skips the click when RowOf finds no row.
void ClickAccount(TfrmUser &form, const QString &userName)
{
    const int row = RowOf(form.sgList, userName);
    QVERIFY2(row >= 0, qPrintable(userName));
    ClickRow(form.sgList, row);
}

// The enabled state of the controls a row click decides, as "boxes modify delete".
QString Rights(const TfrmUser &form)
{
    // Both combo boxes must be enabled for "boxes" to appear; for example admin clicking its own
    // row yields "- modify -" because only the update button is on.
    return QString("%1 %2 %3")
        .arg(form.cbPower->isEnabled() && form.cbStatus->isEnabled() ? "boxes" : "-")
        .arg(form.btnUpdate->isEnabled() ? "modify" : "-")
        .arg(form.btnDelete->isEnabled() ? "delete" : "-");
}

} // namespace

class TestFrmUser : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init()
    {
        // A fresh directory per test keeps one test's adds, edits and deletes out of the next; the
        // && means seeding is attempted only in a valid directory.
        FApp = std::make_unique<TestAppDir>();
        QVERIFY(FApp->IsValid() && SeedUsers());
    }

    void cleanup()
    {
        // Clearing the operator first keeps the next test from inheriting one before it sets its
        // own.
        SetCurrentUser({});
        FApp.reset();
    }

    void startsWithAnEmptyEditArea()
    {
        SetCurrentUser(Operator("admin"));
        TfrmUser form;
        form.show();
        QCOMPARE(form.windowTitle(), QString("用户管理"));
        QCOMPARE(form.cbPower->currentText(), QString("管理员"));
        // Only the two known roles are offered, and index 0 is the administrator role that a reset
        // returns to.
        QCOMPARE(form.cbPower->count(), 2);
        QCOMPARE(form.cbPower->itemText(1), QString("普通用户"));
        QCOMPARE(form.cbStatus->currentText(), QString("有效"));
        QCOMPARE(form.cbStatus->itemText(1), QString("失效"));
        QCOMPARE(form.edtPWD->echoMode(), QLineEdit::Password);
        QCOMPARE(form.edtConfPWD->echoMode(), QLineEdit::Password);
        QCOMPARE(WithoutMnemonic(form.btnClean->text()), QString("重置"));
        QVERIFY(form.lbl6->text().startsWith("用户帐号管理提示:"));
        QVERIFY(form.lbl6->text().endsWith("只能管理自己的帐号"));
        QVERIFY(form.btnAdd->isEnabled());
        QVERIFY(!form.btnUpdate->isEnabled() && !form.btnDelete->isEnabled());
        // Oldest account first; the caption of the list never counts.
        QCOMPARE(form.gbList->title(), QString("已有用户"));
        // The four seeded accounts, listed oldest first, so admin is row 0.
        QCOMPARE(form.sgList->model()->rowCount(), 4);
        QCOMPARE(Shown(form.sgList, 0, 2), QString("admin"));
        // Column 0 is a running number, so the fourth row shows "4" whatever the stored ids are.
        QCOMPARE(Shown(form.sgList, 3, 0), QString("4"));
        QStringList headers;
        for (int column = 0; column < form.sgList->model()->columnCount(); ++column)
            headers.append(form.sgList->model()->headerData(column, Qt::Horizontal).toString());
        QCOMPARE(headers, QStringList({"序号", "ID", "用户名", "真实姓名", "用户权限", "状态"}));
        // The ID column stays in the model, and the six headers above count it, but the grid hides
        // it.
        QVERIFY(form.sgList->isColumnHidden(1));
    }

    void rowClickAppliesTheRights_data()
    {
        QTest::addColumn<QString>("operatorName");
        QTest::addColumn<QString>("account");
        QTest::addColumn<QString>("rights");
        // Each expected string uses the "boxes modify delete" format of Rights; the top admin gets
        // only modify on itself, while another administrator gets all three on its own row.
        QTest::newRow("admin on itself") << "admin"
                                         << "admin"
                                         << "- modify -";
        QTest::newRow("admin on a clerk") << "admin"
                                          << "tom"
                                          << "boxes modify delete";
        QTest::newRow("administrator on ADMIN") << "boss"
                                                << "ADMIN"
                                                << "- - -";
        QTest::newRow("administrator on itself") << "boss"
                                                 << "boss"
                                                 << "boxes modify delete";
        QTest::newRow("clerk on itself") << "tom"
                                         << "tom"
                                         << "- modify -";
        QTest::newRow("clerk on another") << "tom"
                                          << "jerry"
                                          << "- - -";
    }

    void rowClickAppliesTheRights()
    {
        QFETCH(QString, operatorName);
        QFETCH(QString, account);
        QFETCH(QString, rights);
        // The top administrator is known by its name in any letter case.
        if (account == "ADMIN")
            QVERIFY(ExecUpdate(" update tb_User set UserName='ADMIN' where UserName='admin'"));
        SetCurrentUser(Operator(operatorName));
        TfrmUser form;
        form.show();
        // Text typed before the click shows that loading a row leaves the password fields alone.
        form.edtPWD->setText("typed");
        ClickAccount(form, account);
        QCOMPARE(Rights(form), rights);
        // After any row click, add and the user name are locked whatever the rights, while the
        // real name and both password fields stay editable even when modify is off.
        QVERIFY(!form.btnAdd->isEnabled());
        QVERIFY(!form.edtUserName->isEnabled());
        QVERIFY(form.edtRealName->isEnabled() && form.edtPWD->isEnabled() && form.edtConfPWD->isEnabled());
        const TUser stored = Stored(account);
        QCOMPARE(form.edtUserName->text(), stored.UserName);
        QCOMPARE(form.edtRealName->text(), stored.RealName);
        QCOMPARE(form.cbPower->currentText(), stored.Power);
        QCOMPARE(form.cbStatus->currentText(), stored.Status);
        // A password is never shown; what the operator typed stays.
        QCOMPARE(form.edtPWD->text(), QString("typed"));

        // Reset returns to add mode; add is enabled again for both administrators, but not for the
        // ordinary user tom.
        QTest::mouseClick(form.btnClean, Qt::LeftButton);
        QCOMPARE(form.btnAdd->isEnabled(), operatorName != "tom");
        QVERIFY(form.edtUserName->isEnabled() && form.cbPower->isEnabled() && form.cbStatus->isEnabled());
        QVERIFY(!form.btnUpdate->isEnabled() && !form.btnDelete->isEnabled());
        QCOMPARE(form.edtUserName->text(), QString());
        QCOMPARE(form.edtPWD->text(), QString());
        // Index 0 of each box is the first item checked in startsWithAnEmptyEditArea, the
        // administrator role and the valid status.
        QCOMPARE(form.cbPower->currentIndex(), 0);
        QCOMPARE(form.cbStatus->currentIndex(), 0);
    }

    void addReportsTheFirstProblem_data()
    {
        QTest::addColumn<QString>("userName");
        QTest::addColumn<QString>("realName");
        QTest::addColumn<QString>("password");
        QTest::addColumn<QString>("confirm");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("focus");
        // The rows follow the order of the checks: the first failing one sets the message and
        // takes focus, so a blank-only name wins even though the passwords also differ.
        QTest::newRow("no user name") << "   "
                                      << ""
                                      << "a"
                                      << "b"
                                      << "提示: 用户名不能为空！"
                                      << "edtUserName";
        QTest::newRow("no real name") << "mary"
                                      << "  "
                                      << "a"
                                      << "b"
                                      << "提示: 真实姓名不能为空！"
                                      << "edtRealName";
        QTest::newRow("passwords differ") << "mary"
                                          << "玛丽"
                                          << "a"
                                          << "b"
                                          << "提示: 两次输入的密码不相同！"
                                          << "edtConfPWD";
        // " Tom " is trimmed and compared without regard to letter case, so it clashes with the
        // stored "tom"; the empty passwords agree and pass.
        QTest::newRow("Tom when tom exists") << " Tom "
                                             << "汤米"
                                             << ""
                                             << ""
                                             << "提示: 用户名已存在！"
                                             << "edtUserName";
        // The real name clashes with jerry's stored real name in another letter case, so the
        // real-name check ignores case too.
        QTest::newRow("real name in other letter case") << "jl"
                                                        << "JERRY LI"
                                                        << ""
                                                        << ""
                                                        << "提示: 真实姓名已存在！"
                                                        << "edtRealName";
    }

    void addReportsTheFirstProblem()
    {
        QFETCH(QString, userName);
        QFETCH(QString, realName);
        QFETCH(QString, password);
        QFETCH(QString, confirm);
        QFETCH(QString, message);
        QFETCH(QString, focus);
        SetCurrentUser(Operator("admin"));
        TfrmUser form;
        form.show();
        // The window must be active, because QApplication::focusWidget only reports focus inside
        // the active window.
        QApplication::setActiveWindow(&form);
        QVERIFY(QTest::qWaitForWindowActive(&form));
        Retype(form.edtUserName, userName);
        Retype(form.edtRealName, realName);
        Retype(form.edtPWD, password);
        Retype(form.edtConfPWD, confirm);
        // Enter in the last password field presses "增加".
        form.edtConfPWD->setFocus();
        QTest::keyClick(form.edtConfPWD, Qt::Key_Return);
        QCOMPARE(form.lblMsg->text(), message);
        // Focus goes to the field the message names, e.g. edtConfPWD when the two passwords
        // differ.
        QCOMPARE(QApplication::focusWidget()->objectName(), focus);
        // A refused add stores nothing, so the seeded four remain.
        QCOMPARE(UserCount(), 4);
    }

    void addStoresTrimmedTextsAndResets()
    {
        // boss is an administrator other than the top admin, and may add as well.
        SetCurrentUser(Operator("boss"));
        TfrmUser form;
        form.show();
        Retype(form.edtUserName, "  mary ");
        Retype(form.edtRealName, "  玛丽 ");
        Retype(form.edtPWD, " m1 ");
        Retype(form.edtConfPWD, "m1");
        form.cbPower->setCurrentIndex(1);
        form.cbStatus->setCurrentIndex(1);
        QTest::mouseClick(form.btnAdd, Qt::LeftButton);
        QCOMPARE(form.lblMsg->text(), QString("提示: 增加成功！"));
        // The new account is appended after the four seeded ones, so it is row 4 of the
        // oldest-first list.
        QCOMPARE(form.sgList->model()->rowCount(), 5);
        const int row = RowOf(form.sgList, "mary");
        QCOMPARE(row, 4);
        QCOMPARE(Shown(form.sgList, row, 3), QString("玛丽"));
        QCOMPARE(Shown(form.sgList, row, 4), QString("普通用户"));
        QCOMPARE(Shown(form.sgList, row, 5), QString("失效"));
        QVERIFY(VerifyPassword(Stored("mary").PWD, "m1"));
        // After a successful add the edit area clears and the boxes return to index 0, as on a
        // fresh form.
        QCOMPARE(form.edtUserName->text(), QString());
        QCOMPARE(form.edtPWD->text(), QString());
        QCOMPARE(form.edtConfPWD->text(), QString());
        QCOMPARE(form.cbPower->currentIndex(), 0);
        QVERIFY(form.btnAdd->isEnabled());
    }

    void modifyWithoutANewPasswordKeepsTheOldOne()
    {
        SetCurrentUser(Operator("admin"));
        RecordedMessages messages;
        TfrmUser form;
        form.show();
        // The hash is read before modifying, so the update with empty password fields can be shown
        // to leave it untouched.
        const QString storedHash = Stored("tom").PWD;
        ClickAccount(form, "tom");
        Retype(form.edtRealName, " 汤姆·李 ");
        QTest::mouseClick(form.btnUpdate, Qt::LeftButton);
        QCOMPARE(form.lblMsg->text(), QString("提示: 修改成功！"));
        QCOMPARE(Shown(form.sgList, RowOf(form.sgList, "tom"), 3), QString("汤姆·李"));
        QCOMPARE(Stored("tom").PWD, storedHash);
        // A successful modify drops the selection and returns the form to add mode.
        QVERIFY(!form.btnUpdate->isEnabled() && form.btnAdd->isEnabled() && form.edtUserName->isEnabled());

        // The row must be clicked again because the successful update left edit mode.
        ClickAccount(form, "tom");
        Retype(form.edtPWD, "new1");
        Retype(form.edtConfPWD, "new2");
        QTest::mouseClick(form.btnUpdate, Qt::LeftButton);
        // A mismatch keeps edit mode, so correcting the confirmation and clicking again needs no
        // new row click.
        QCOMPARE(form.lblMsg->text(), QString("提示: 两次输入的密码不相同！"));
        Retype(form.edtConfPWD, "new1");
        QTest::mouseClick(form.btnUpdate, Qt::LeftButton);
        QCOMPARE(form.lblMsg->text(), QString("提示: 修改成功！"));
        QVERIFY(VerifyPassword(Stored("tom").PWD, "new1"));
        QVERIFY(messages->Messages.isEmpty());
    }

    void clerkChangesOnlyItsOwnAccount()
    {
        // An ordinary user sees every account but cannot add.
        SetCurrentUser(Operator("tom"));
        TfrmUser form;
        form.show();
        QVERIFY(!form.btnAdd->isEnabled());
        QCOMPARE(form.sgList->model()->rowCount(), 4);
        ClickAccount(form, "tom");
        Retype(form.edtPWD, "mine");
        Retype(form.edtConfPWD, "mine");
        QTest::mouseClick(form.btnUpdate, Qt::LeftButton);
        QCOMPARE(form.lblMsg->text(), QString("提示: 修改成功！"));
        QVERIFY(VerifyPassword(Stored("tom").PWD, "mine"));
        // The role box stays disabled for a clerk on its own row, so the stored role is written
        // back unchanged.
        QCOMPARE(Stored("tom").Power, QString("普通用户"));
        QVERIFY(!form.btnAdd->isEnabled());
    }

    void administratorDeletesItsOwnAccount()
    {
        SetCurrentUser(Operator("boss"));
        TfrmUser form;
        form.show();
        // boss may delete its own row, unlike the top admin.
        ClickAccount(form, "boss");
        QTest::mouseClick(form.btnDelete, Qt::LeftButton);
        QCOMPARE(form.lblMsg->text(), QString("提示: 删除成功！"));
        QCOMPARE(RowOf(form.sgList, "boss"), -1);
        QCOMPARE(form.sgList->model()->rowCount(), 3);
        // After the delete both edit buttons go off and no account is selected any more.
        QVERIFY(!form.btnUpdate->isEnabled() && !form.btnDelete->isEnabled());
        // The desk goes on with the operator who logged in until the program ends.
        QCOMPARE(CurrentUser().UserName, QString("boss"));
        QVERIFY(form.btnAdd->isEnabled());
    }

    void escapeHidesAndShowingAgainReloads()
    {
        SetCurrentUser(Operator("admin"));
        TfrmUser form;
        form.show();
        QApplication::setActiveWindow(&form);
        QVERIFY(QTest::qWaitForWindowActive(&form));
        ClickAccount(form, "jerry");
        // Escape in a field hides the form; the object lives on, so it can be shown again below.
        QTest::keyClick(form.edtRealName, Qt::Key_Escape);
        QVERIFY(!form.isVisible());
        // The account is stored directly, behind the hidden form, so only a reload on show can
        // make the grid list five rows.
        QVERIFY(StoreUser("mary", "玛丽", "", "普通用户", "有效"));
        form.show();
        QCOMPARE(form.sgList->model()->rowCount(), 5);
        // The edit area stays as it was; "增加" follows the role again.
        QCOMPARE(form.edtUserName->text(), QString("jerry"));
        QVERIFY(form.btnAdd->isEnabled());
    }

private:
    // Owned here and rebuilt in init, so every test starts from the same seeded database.
    std::unique_ptr<TestAppDir> FApp;
};

QTEST_MAIN(TestFrmUser)
#include "tst_frmuser.moc"
