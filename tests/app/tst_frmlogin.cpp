#include "app/login/LoginArtwork.h"
#include "app/login/PictureBox.h"
#include "app/login/PictureButton.h"
#include "app/login/ufrmLogin.h"
#include "common/AppPaths.h"
#include "core/IniHelper.h"
#include "dataaccess/ADOHelper.h"
#include "localisation/LanguageHelper.h"
#include "connection/ui/ufrmSqlServer.h"
#include "masterdata/CurrentUser.h"
#include "support/TestServer.h"
#include "support/TestSupport.h"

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

namespace {
const QString LoginFailedText
    = QStringLiteral("登录失败，可能存在以下原因：\r\r1、用户名或密码错误；\r2、帐号失效。");

QString LastLogin()
{
    return IniReadString("Main", "LastLogin", "<not written>", ConfigFile);
}

// The grove is drawn once the fields are live; until then the backdrop's colours stand in.
bool ShowsTheGrove(PictureBox *background)
{
    const QSize size = background->size();
    QImage backdrop(size, QImage::Format_ARGB32_Premultiplied);
    backdrop.fill(Qt::transparent);
    QPainter painter(&backdrop);
    painter.setRenderHint(QPainter::Antialiasing);
    PaintLoginBackdrop(painter, size);
    painter.end();
    return background->grab().toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied) != backdrop;
}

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

    // The panel, the login picture and the panel with its controls are kept; later logins
    // show the kept ones, and a kept file that is cut short is drawn and kept again.
    void keptPicturesLookAsDrawn()
    {
        TestAppDir app;
        RecordedMessages messages;
        const auto pictures = [] {
            TfrmLogin form;
            ShowAndWait(form);
            return QList<QImage>{form.imgLoginUI->grab().toImage(), form.imgLogin->grab().toImage()};
        };
        const QList<QImage> drawn = pictures();
        QDir cache(AppPath("Data/Cache"));
        const QStringList kept = cache.entryList(QDir::Files);
        QCOMPARE(kept.size(), 3);
        QCOMPARE(pictures(), drawn);

        QHash<QString, qint64> lengths;
        for (const QString &name : kept) {
            QFile file(cache.filePath(name));
            lengths[name] = file.size();
            QVERIFY(file.open(QIODevice::ReadWrite) && file.resize(100));
        }
        QCOMPARE(pictures(), drawn);
        for (const QString &name : kept)
            QCOMPARE(QFileInfo(cache.filePath(name)).size(), lengths[name]);
    }

    // From the second start on, the panel as it looked stands in for its controls in the
    // first frame, and they come alive right after it, laid out as at the first start. A
    // start in another language does not show the kept panel and keeps its own instead.
    void aKeptPanelStandsInForTheFirstFrame()
    {
        TestAppDir app(TestAppDir::WithDatabase | TestAppDir::WithShippedFiles);
        RecordedMessages messages;
        const auto keptPanels = [] {
            return QDir(AppPath("Data/Cache")).entryList({"login-snapshot-*"}, QDir::Files);
        };
        const auto layout = [](const TfrmLogin &form) {
            return QList<QRect>{form.sLabel1->geometry(), form.sLabel2->geometry(), form.sLabel3->geometry(),
                                form.cbUserName->geometry(), form.edtPWD->geometry()};
        };
        QList<QRect> firstLayout;
        {
            TfrmLogin first;
            QVERIFY(first.ControlsLive);
            ShowAndWait(first);
            firstLayout = layout(first);
            QTRY_VERIFY(ShowsTheGrove(first.imgBackground));
        }
        QCOMPARE(keptPanels().size(), 1);

        TfrmLogin form;
        QVERIFY(!form.ControlsLive);
        QVERIFY(form.cbUserName == nullptr && form.edtPWD == nullptr);
        QVERIFY(!form.sLabel2->isVisibleTo(&form) && !form.imgLogin->isVisibleTo(&form));
        bool fieldsShownWhenLive = false;
        form.AfterLiveFrame(
            [&form, &fieldsShownWhenLive] { fieldsShownWhenLive = form.edtPWD->isVisible(); });
        ShowAndWait(form);
        QTRY_VERIFY(fieldsShownWhenLive);
        for (QWidget *control : std::initializer_list<QWidget *>{form.sLabel1, form.sLabel2, form.sLabel3,
                                                                 form.cbUserName, form.edtPWD, form.imgLogin})
            QVERIFY2(control->isVisible(), qPrintable(control->objectName()));
        QCOMPARE(layout(form), firstLayout);
        QCOMPARE(form.cbUserName->currentText(), QString("admin"));
        QCOMPARE(form.focusWidget(), form.edtPWD);
        QTRY_VERIFY(ShowsTheGrove(form.imgBackground));
        const QStringList chinesePanel = keptPanels();

        // Typed before the fields are live (the window has the key, there is no field yet),
        // the first letter of a password still lands in its box.
        TfrmLogin quick;
        QVERIFY(!quick.ControlsLive);
        QTest::keyClicks(&quick, "p");
        QVERIFY(quick.ControlsLive);
        QCOMPARE(quick.edtPWD->text(), QString("p"));

        SetCurrentLanguageName("English");
        {
            TfrmLogin english;
            QVERIFY(english.ControlsLive);
            QCOMPARE(english.sLabel3->text(), QString("Password"));
            ShowAndWait(english);
        }
        SetCurrentLanguageName("简体中文");
        QCOMPARE(keptPanels().size(), 1);
        QVERIFY(keptPanels() != chinesePanel);
        QVERIFY(messages->Messages.isEmpty());
    }

    void showLoginDialogAlwaysDestroysTheWindow_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<bool>("loggedIn");
        QTest::addColumn<bool>("panelKept");
        QTest::newRow("Enter") << int(Qt::Key_Enter) << true << false;
        QTest::newRow("Escape") << int(Qt::Key_Escape) << false << false;
        // Before the first frame, while the kept panel stands in for the fields.
        QTest::newRow("Enter, panel kept") << int(Qt::Key_Enter) << true << true;
        QTest::newRow("Escape, panel kept") << int(Qt::Key_Escape) << false << true;
    }

    void showLoginDialogAlwaysDestroysTheWindow()
    {
        QFETCH(int, key);
        QFETCH(bool, loggedIn);
        QFETCH(bool, panelKept);
        TestAppDir app;
        RecordedMessages messages;
        if (panelKept) {
            TfrmLogin first;
            ShowAndWait(first);
        }
        QPointer<TfrmLogin> form = new TfrmLogin;
        QCOMPARE(form->ControlsLive, !panelKept);
        QTimer::singleShot(0, form, [&form, key] { QTest::keyClick(form.data(), Qt::Key(key)); });
        QCOMPARE(ShowLoginDialog(form), loggedIn);
        QVERIFY(form.isNull());
        QCOMPARE(CurrentUser().UserName, loggedIn ? QString("admin") : QString());
    }
};

QTEST_MAIN(TestFrmLogin)
#include "tst_frmlogin.moc"
