/*
 * Drives the login form through its real widgets against a temporary application folder, and
 * checks what each way in or out leaves behind: the current user, the LastLogin entry of the
 * config file, the recorded messages, the pictures kept in Data/Cache and the remote-settings
 * window. Each test builds a TestAppDir first, so the form reads its database and config from
 * there, and RecordedMessages catches message boxes so that none of them blocks. Any key or mouse
 * input is sent only after ShowAndWait, which waits until the user list has been filled. init
 * clears the current user before every case.
 */
#include "app/login/LoginArtwork.h"
#include "app/login/PictureBox.h"
#include "app/login/PictureButton.h"
#include "app/login/ufrmLogin.h"
#include "common/AppPaths.h"
#include "connection/ui/ufrmSqlServer.h"
#include "core/IniHelper.h"
#include "dataaccess/ADOHelper.h"
#include "localisation/LanguageHelper.h"
#include "masterdata/CurrentUser.h"
#include "support/TestServer.h"
#include "support/TestSupport.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFrame>
#include <QHash>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPointer>
#include <QScreen>
#include <QTest>
#include <QTimer>
#include <QWindow>

namespace {
// Expected text of the information box after a rejected password; its lines are separated by
// carriage returns, which is why other messages here are split on '\r'.
const QString LoginFailedText
    = QStringLiteral("登录失败，可能存在以下原因：\r\r1、用户名或密码错误；\r2、帐号失效。");

// Reads the remembered name straight from the config file; the sentinel default lets a test tell a
// value that was never written apart from an empty name.
QString LastLogin()
{
    return IniReadString("Main", "LastLogin", "<not written>", ConfigFile);
}

// The grove is drawn once the fields are live; until then the backdrop's colours stand in.
bool ShowsTheGrove(PictureBox *background)
{
    // Paints only the plain backdrop into an image of the widget's size; while the widget's grab
    // still equals that image, the grove has not been drawn over it.
    const QSize size = background->size();
    QImage backdrop(size, QImage::Format_ARGB32_Premultiplied);
    backdrop.fill(Qt::transparent);
    QPainter painter(&backdrop);
    painter.setRenderHint(QPainter::Antialiasing);
    PaintLoginBackdrop(painter, size);
    painter.end();
    // Both sides are compared in the same premultiplied format, because QImage equality also
    // compares formats and would otherwise report a difference even with equal pixels.
    return background->grab().toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied) != backdrop;
}

// Shows the form and returns once it is exposed and UsersListed is true, polling since the flag
// can turn true after the first frame; a failed QVERIFY here only returns from this helper, though
// the failure is still recorded for the test.
void ShowAndWait(TfrmLogin &form)
{
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    QTRY_VERIFY(form.UsersListed);
}
} // namespace

class TestFrmLogin : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Runs before every case, so a user logged in by an earlier case never satisfies a later check
    // on CurrentUser.
    void init() { SetCurrentUser({}); }

    void offersValidUsersAndTheLastLogin()
    {
        // The default folder's database already holds the admin account with an empty password,
        // which the other cases log in with.
        TestAppDir app;
        RecordedMessages messages;
        QVERIFY(ExecInsert(" insert into tb_User(UserName, RealName, PWD, Power, Status) "
                           " values('clerk', '王小明', '', '普通用户', '有效')"));
        // The inactive account is there only to show that the list leaves it out.
        QVERIFY(ExecInsert(" insert into tb_User(UserName, RealName, PWD, Power, Status) "
                           " values('gone', '李四', '', '普通用户', '失效')"));
        // Written in a different case from the stored name, to check that the box shows the
        // remembered text as written rather than the matching list entry.
        QVERIFY(IniWriteString("Main", "LastLogin", "Clerk", ConfigFile));

        TfrmLogin form;
        ShowAndWait(form);
        QStringList names;
        for (int i = 0; i < form.cbUserName->count(); ++i)
            names.append(form.cbUserName->itemText(i));
        // Sorted because the check is on which names are offered, not on their order.
        names.sort();
        QCOMPARE(names, QStringList({"admin", "clerk"}));
        QCOMPARE(form.cbUserName->currentText(), QString("Clerk"));
        QCOMPARE(form.focusWidget(), form.edtPWD);

        // The login covers the whole primary screen and centres its 379 by 277 panel; on a 1920 by
        // 1080 screen the integer halves put it at (770, 401).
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
        // With nothing remembered in the config file, the box starts on admin.
        QCOMPARE(form.cbUserName->currentText(), QString("admin"));
        // The form has to be the active window for the key clicks below to reach it.
        form.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&form));
        form.cbUserName->setFocus();
        form.cbUserName->lineEdit()->clear();
        QTest::keyClicks(form.cbUserName->lineEdit(), "ADMIN");
        // On to the password: leaving the box keeps the name in the case it was typed in.
        form.edtPWD->setFocus();
        QCOMPARE(form.cbUserName->currentText(), QString("ADMIN"));
        // Return in the password box submits, the same as a click on the login picture.
        QTest::keyClick(form.edtPWD, Qt::Key_Return);

        QCOMPARE(form.result(), int(QDialog::Accepted));
        QVERIFY(!form.isVisible());
        // The user record comes back in its stored case while LastLogin keeps the typed one, so
        // the name is matched without regard to case.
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
        // Five typed characters show as five mask characters.
        QCOMPARE(form.edtPWD->displayText(), QString("*****"));
        // A click on the login picture is the other way to submit.
        QTest::mouseClick(form.imgLogin, Qt::LeftButton);

        QCOMPARE(messages->Messages.size(), 1);
        QCOMPARE(messages->Messages.first().Kind, MessageKind::Info);
        QCOMPARE(messages->Messages.first().Caption, QString("提示"));
        QCOMPARE(messages->Messages.first().Text, LoginFailedText);
        QVERIFY(form.isVisible());
        // The rejected password is cleared and focus given back to its box, so the next attempt
        // can be typed at once.
        QVERIFY(form.edtPWD->text().isEmpty());
        QCOMPARE(form.focusWidget(), form.edtPWD);
        QVERIFY(CurrentUser().UserName.isEmpty());
        // A failed attempt leaves the remembered name untouched.
        QCOMPARE(LastLogin(), QString("<not written>"));

        // The emptied box is the right answer for the fresh admin.
        QTest::keyClick(form.edtPWD, Qt::Key_Return);
        QCOMPARE(form.result(), int(QDialog::Accepted));
        QCOMPARE(CurrentUser().UserName, QString("admin"));
    }

    void leavingWritesNothing_data()
    {
        // Both ways out must reject the dialog the same way.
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
        // From here database access goes to this server, until it is reset at the end of the test.
        UseServerDatabase(nowhere);
        {
            // The braces end the form's life before the server choice and the connection are reset
            // below.
            TfrmLogin form;
            ShowAndWait(form);
            // Nothing could be read, so no names are offered, yet the form still opens.
            QCOMPARE(form.cbUserName->count(), 0);
            // The name is typed straight into the box since the list is empty.
            form.cbUserName->setEditText("admin");
            QTest::keyClick(form.edtPWD, Qt::Key_Return);
            QCOMPARE(messages->Messages.size(), 1);
            const QStringList lines = messages->Messages.first().Text.split('\r');
            QCOMPARE(lines.first(), QString("连接数据库失败"));
            // The second line must name the host, so the operator sees which server did not
            // answer.
            QVERIFY2(lines.size() == 2 && lines[1].contains("127.0.0.1"), qPrintable(lines.join('|')));
            QVERIFY(form.isVisible());
            QVERIFY(CurrentUser().UserName.isEmpty());
            // The remote-settings window opens by itself after the failure.
            QVERIFY(form.findChild<TfrmSqlServer *>()->isVisible());
        }
        // Clearing the server choice and closing the connection keeps later tests from reaching
        // the unreachable server.
        UseServerDatabase(std::nullopt);
        CloseDatabaseConnection();
    }

    void missingDatabaseSaysSo()
    {
        // An Empty folder has no database, so listing users finds nothing and shows no message;
        // the error only comes when the operator submits.
        TestAppDir app(TestAppDir::Empty);
        RecordedMessages messages;
        TfrmLogin form;
        ShowAndWait(form);
        QCOMPARE(form.cbUserName->count(), 0);
        QVERIFY(messages->Messages.isEmpty());

        QTest::keyClick(form.edtPWD, Qt::Key_Return);
        QCOMPARE(messages->Messages.size(), 1);
        // With no database the box is an error, not the information box of a rejected password.
        QCOMPARE(messages->Messages.first().Kind, MessageKind::Error);
        QCOMPARE(messages->Messages.first().Text, QString("连接数据库失败"));
        QVERIFY(form.isVisible());
        QVERIFY(CurrentUser().UserName.isEmpty());

        // Then the remote settings, in front of the login; one window for every way there.
        auto *remote = form.findChild<TfrmSqlServer *>();
        QVERIFY(remote != nullptr && remote->isVisible());
        QCOMPARE(remote->parentWidget(), &form);
        // Kept above like the full-screen login, stacked over it, with the keyboard.
        QVERIFY(remote->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
        QVERIFY(remote->windowHandle() != nullptr);
        QCOMPARE(remote->windowHandle()->transientParent(), form.windowHandle());
        QTRY_COMPARE(QApplication::activeWindow(), remote);
        remote->hide();
        // A second submit and the label's slot must both show the hidden window again instead of
        // building another one.
        QTest::keyClick(form.edtPWD, Qt::Key_Return);
        form.lblSqlServerClick(); // the label itself is never shown
        QCOMPARE(form.findChildren<TfrmSqlServer *>().size(), 1);
        QVERIFY(remote->isVisible());
        QVERIFY(!form.lblSqlServer->isVisible());
    }

    // The panel and the login picture are kept; later logins show the kept ones, and a kept
    // file that is cut short is drawn and kept again.
    void keptPicturesLookAsDrawn()
    {
        TestAppDir app;
        RecordedMessages messages;
        // Each call builds, shows and destroys a fresh login and returns grabs of the panel and of
        // the login picture.
        const auto pictures = [] {
            TfrmLogin form;
            ShowAndWait(form);
            return QList<QImage>{form.imgLoginUI->grab().toImage(), form.imgLogin->grab().toImage()};
        };
        const QList<QImage> drawn = pictures();
        QDir cache(AppPath("Data/Cache"));
        const QStringList kept = cache.entryList(QDir::Files);
        // The first call draws both pictures and leaves exactly two files; the second call must
        // look identical while drawing from those files.
        QCOMPARE(kept.size(), 2);
        QCOMPARE(pictures(), drawn);

        QHash<QString, qint64> lengths;
        for (const QString &name : kept) {
            QFile file(cache.filePath(name));
            lengths[name] = file.size();
            // Cutting each file to 100 bytes leaves it short; the next start must notice this,
            // draw the picture again and write the full-length file back.
            QVERIFY(file.open(QIODevice::ReadWrite) && file.resize(100));
        }
        QCOMPARE(pictures(), drawn);
        // Lengths equal to the first ones show that both files were written again in full.
        for (const QString &name : kept)
            QCOMPARE(QFileInfo(cache.filePath(name)).size(), lengths[name]);
    }

    // The first frame the operator sees is the whole login, at the first start and at those
    // that show the kept pictures: the backdrop's colours behind the panel with its live
    // fields, the password box taking the keys. The grove follows.
    void theFirstFrameIsTheWholeLogin()
    {
        TestAppDir app;
        RecordedMessages messages;
        // The first pass fills the cache and the second starts from it, so both paths to the first
        // frame are checked.
        for (const char *start : {"first start", "pictures kept"}) {
            TfrmLogin form;
            QImage firstFrame;
            QImage rendered;
            bool fieldsLive = false;
            // Registered before the form is shown, so it runs for the very first frame.
            form.AfterFirstFrame([&form, &firstFrame, &rendered, &fieldsLive] {
                // What the window system was given, and the window as it is drawn now.
                firstFrame
                    = form.screen()->grabWindow(form.winId()).toImage().convertToFormat(QImage::Format_RGB32);
                rendered = form.grab().toImage().convertToFormat(QImage::Format_RGB32);
                fieldsLive = form.cbUserName->isVisible() && form.edtPWD->isVisible()
                             && form.focusWidget() == form.edtPWD;
            });
            ShowAndWait(form);
            // firstFrame stays null if the callback never ran.
            QVERIFY2(!firstFrame.isNull() && fieldsLive, start);
            // Equal images mean the window system was handed exactly what the form paints, not a
            // half-drawn frame.
            QVERIFY2(firstFrame == rendered, start);

            QImage backdrop(form.size(), QImage::Format_RGB32);
            QPainter painter(&backdrop);
            PaintLoginBackdrop(painter, backdrop.size());
            painter.end();
            // Three points on the window's edges, away from the centred panel, must still show the
            // plain backdrop colours.
            for (const QPoint at : {QPoint(0, 0), QPoint(0, form.height() / 2), QPoint(form.width() - 1, 0)})
                QVERIFY2(firstFrame.pixel(at) == backdrop.pixel(at), start);
            // The grove arrives later, so this polls until the background no longer equals the
            // plain backdrop.
            QTRY_VERIFY(ShowsTheGrove(form.imgBackground));
        }
        QVERIFY(messages->Messages.isEmpty());
    }

    void showLoginDialogAlwaysDestroysTheWindow_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<bool>("loggedIn");
        QTest::addColumn<bool>("picturesKept");
        // Enter from the keypad submits as well as Return does in the other cases.
        QTest::newRow("Enter") << int(Qt::Key_Enter) << true << false;
        QTest::newRow("Escape") << int(Qt::Key_Escape) << false << false;
        // Pressed before the first frame of a start that shows the pictures kept by an earlier one.
        QTest::newRow("Enter, pictures kept") << int(Qt::Key_Enter) << true << true;
        QTest::newRow("Escape, pictures kept") << int(Qt::Key_Escape) << false << true;
    }

    void showLoginDialogAlwaysDestroysTheWindow()
    {
        QFETCH(int, key);
        QFETCH(bool, loggedIn);
        QFETCH(bool, picturesKept);
        TestAppDir app;
        RecordedMessages messages;
        // A first login shown and destroyed here fills the picture cache for the next one.
        if (picturesKept) {
            TfrmLogin first;
            ShowAndWait(first);
        }
        // QPointer turns null once the form is deleted, which is how the test sees that
        // ShowLoginDialog destroyed it.
        QPointer<TfrmLogin> form = new TfrmLogin;
        // The key is queued on the event loop so it arrives while ShowLoginDialog runs; with the
        // form as the timer's context, the call is dropped if the form is already gone.
        QTimer::singleShot(0, form, [&form, key] { QTest::keyClick(form.data(), Qt::Key(key)); });
        // ShowLoginDialog returns whether the operator logged in, and the form must be deleted
        // either way.
        QCOMPARE(ShowLoginDialog(form), loggedIn);
        QVERIFY(form.isNull());
        QCOMPARE(CurrentUser().UserName, loggedIn ? QString("admin") : QString());
    }
};

QTEST_MAIN(TestFrmLogin)
#include "tst_frmlogin.moc"
