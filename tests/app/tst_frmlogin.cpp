#include "app/ui/PictureButton.h"
#include "app/ui/ufrmLogin.h"
#include "core/IniHelper.h"
#include "dataaccess/ADOHelper.h"
#include "maintenance/ui/ufrmSqlServer.h"
#include "masterdata/CurrentUser.h"
#include "support/TestServer.h"
#include "support/TestSupport.h"

#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QScreen>
#include <QTest>
#include <QTimer>

namespace {
const QString LoginFailedText
    = QStringLiteral("登录失败，可能存在以下原因：\r\r1、用户名或密码错误；\r2、帐号失效。");

QString LastLogin()
{
    return IniReadString("Main", "LastLogin", "<not written>", ConfigFile);
}

void ShowAndWait(TfrmLogin &form)
{
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
}
} // namespace

class TestFrmLogin : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init() { SetCurrentUser({}); }

    void offersValidUsersAndTheLastLogin()
    {
        TestAppDir app;
        RecordedMessages messages;
        QVERIFY(ExecInsert(" insert into tb_User(UserName, RealName, PWD, Power, Status) "
                           " values('clerk', '王小明', '', '普通用户', '有效')"));
        QVERIFY(ExecInsert(" insert into tb_User(UserName, RealName, PWD, Power, Status) "
                           " values('gone', '李四', '', '普通用户', '失效')"));
        QVERIFY(IniWriteString("Main", "LastLogin", "Clerk", ConfigFile));

        TfrmLogin form;
        ShowAndWait(form);
        QStringList names;
        for (int i = 0; i < form.cbUserName->count(); ++i)
            names.append(form.cbUserName->itemText(i));
        names.sort();
        QCOMPARE(names, QStringList({"admin", "clerk"}));
        QCOMPARE(form.cbUserName->currentText(), QString("Clerk"));
        QCOMPARE(form.focusWidget(), form.edtPWD);

        const QRect screen = QGuiApplication::primaryScreen()->geometry();
        QCOMPARE(form.geometry(), screen);
        QCOMPARE(form.spnlLoginUI->geometry(),
                 QRect((screen.width() - 379) / 2, (screen.height() - 277) / 2, 379, 277));
        QVERIFY(messages->Messages.isEmpty());
    }

    void enterLogsInAndRemembersTheNameAsTyped()
    {
        TestAppDir app;
        RecordedMessages messages;
        TfrmLogin form;
        ShowAndWait(form);
        QCOMPARE(form.cbUserName->currentText(), QString("admin"));
        form.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&form));
        form.cbUserName->setFocus();
        form.cbUserName->lineEdit()->clear();
        QTest::keyClicks(form.cbUserName->lineEdit(), "ADMIN");
        // On to the password: leaving the box keeps the name in the case it was typed in.
        form.edtPWD->setFocus();
        QCOMPARE(form.cbUserName->currentText(), QString("ADMIN"));
        QTest::keyClick(form.edtPWD, Qt::Key_Return);

        QCOMPARE(form.result(), int(QDialog::Accepted));
        QVERIFY(!form.isVisible());
        QCOMPARE(CurrentUser().UserName, QString("admin"));
        QCOMPARE(CurrentUser().RealName, QString("管理员"));
        QVERIFY(IsAdministrator());
        QCOMPARE(LastLogin(), QString("ADMIN"));
        QVERIFY(messages->Messages.isEmpty());
    }

    void failedAttemptStaysOpenForAnother()
    {
        TestAppDir app;
        RecordedMessages messages;
        TfrmLogin form;
        ShowAndWait(form);
        QTest::keyClicks(form.edtPWD, "wrong");
        QCOMPARE(form.edtPWD->displayText(), QString("*****"));
        QTest::mouseClick(form.imgLogin, Qt::LeftButton);

        QCOMPARE(messages->Messages.size(), 1);
        QCOMPARE(messages->Messages.first().Kind, MessageKind::Info);
        QCOMPARE(messages->Messages.first().Caption, QString("提示"));
        QCOMPARE(messages->Messages.first().Text, LoginFailedText);
        QVERIFY(form.isVisible());
        QVERIFY(form.edtPWD->text().isEmpty());
        QCOMPARE(form.focusWidget(), form.edtPWD);
        QVERIFY(CurrentUser().UserName.isEmpty());
        QCOMPARE(LastLogin(), QString("<not written>"));

        // The emptied box is the right answer for the fresh admin.
        QTest::keyClick(form.edtPWD, Qt::Key_Return);
        QCOMPARE(form.result(), int(QDialog::Accepted));
        QCOMPARE(CurrentUser().UserName, QString("admin"));
    }

    void leavingWritesNothing_data()
    {
        QTest::addColumn<bool>("useEscape");
        QTest::newRow("Escape") << true;
        QTest::newRow("close picture") << false;
    }

    void leavingWritesNothing()
    {
        QFETCH(bool, useEscape);
        TestAppDir app;
        RecordedMessages messages;
        TfrmLogin form;
        ShowAndWait(form);
        if (useEscape)
            QTest::keyClick(form.cbUserName->lineEdit(), Qt::Key_Escape);
        else
            QTest::mouseClick(form.imgExit, Qt::LeftButton);

        QCOMPARE(form.result(), int(QDialog::Rejected));
        QVERIFY(!form.isVisible());
        QVERIFY(CurrentUser().UserName.isEmpty());
        QCOMPARE(LastLogin(), QString("<not written>"));
        QVERIFY(messages->Messages.isEmpty());
    }

    // A desk set to a server that does not answer says so and offers the settings; the
    // local file beside it is never used instead.
    void anUnreachableServerIsNeverTheLocalFile()
    {
        TestAppDir app;
        RecordedMessages messages;
        ServerSettings nowhere;
        nowhere.Host = "127.0.0.1";
        nowhere.Port = 1; // nothing listens there
        nowhere.Database = "piaofang";
        nowhere.User = "piaofang";
        UseServerDatabase(nowhere);
        {
            TfrmLogin form;
            ShowAndWait(form);
            QCOMPARE(form.cbUserName->count(), 0);
            form.cbUserName->setEditText("admin");
            QTest::keyClick(form.edtPWD, Qt::Key_Return);
            QCOMPARE(messages->Messages.size(), 1);
            const QStringList lines = messages->Messages.first().Text.split('\r');
            QCOMPARE(lines.first(), QString("连接数据库失败"));
            QVERIFY2(lines.size() == 2 && lines[1].contains("127.0.0.1"), qPrintable(lines.join('|')));
            QVERIFY(form.isVisible());
            QVERIFY(CurrentUser().UserName.isEmpty());
            QVERIFY(form.findChild<TfrmSqlServer *>()->isVisible());
        }
        UseServerDatabase(std::nullopt);
        CloseDatabaseConnection();
    }

    void missingDatabaseSaysSo()
    {
        TestAppDir app(TestAppDir::Empty);
        RecordedMessages messages;
        TfrmLogin form;
        ShowAndWait(form);
        QCOMPARE(form.cbUserName->count(), 0);
        QVERIFY(messages->Messages.isEmpty());

        QTest::keyClick(form.edtPWD, Qt::Key_Return);
        QCOMPARE(messages->Messages.size(), 1);
        QCOMPARE(messages->Messages.first().Kind, MessageKind::Error);
        QCOMPARE(messages->Messages.first().Text, QString("连接数据库失败"));
        QVERIFY(form.isVisible());
        QVERIFY(CurrentUser().UserName.isEmpty());

        // Then the remote settings, in front of the login; one window for every way there.
        auto *remote = form.findChild<TfrmSqlServer *>();
        QVERIFY(remote != nullptr && remote->isVisible());
        QCOMPARE(remote->parentWidget(), &form);
        remote->hide();
        QTest::keyClick(form.edtPWD, Qt::Key_Return);
        form.lblSqlServerClick(); // the label itself is never shown
        QCOMPARE(form.findChildren<TfrmSqlServer *>().size(), 1);
        QVERIFY(remote->isVisible());
        QVERIFY(!form.lblSqlServer->isVisible());
    }

    void showLoginDialogAlwaysDestroysTheWindow_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<bool>("loggedIn");
        QTest::newRow("Enter") << int(Qt::Key_Enter) << true;
        QTest::newRow("Escape") << int(Qt::Key_Escape) << false;
    }

    void showLoginDialogAlwaysDestroysTheWindow()
    {
        QFETCH(int, key);
        QFETCH(bool, loggedIn);
        TestAppDir app;
        RecordedMessages messages;
        QPointer<TfrmLogin> form = new TfrmLogin;
        QTimer::singleShot(0, form, [&form, key] { QTest::keyClick(form->edtPWD, Qt::Key(key)); });
        QCOMPARE(ShowLoginDialog(form), loggedIn);
        QVERIFY(form.isNull());
        QCOMPARE(CurrentUser().UserName, loggedIn ? QString("admin") : QString());
    }
};

QTEST_MAIN(TestFrmLogin)
#include "tst_frmlogin.moc"
