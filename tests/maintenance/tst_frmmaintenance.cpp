// The backup, restore and remote-settings windows, driven by their controls.
#include "MaintenanceFixture.h"
#include "app/ui/ufrmMain.h"
#include "common/AppPaths.h"
#include "connection/DataFolderLock.h"
#include "connection/TextCipher.h"
#include "connection/ui/ufrmSqlServer.h"
#include "core/IniHelper.h"
#include "maintenance/BackupFolder.h"
#include "maintenance/Backups.h"
#include "maintenance/ExitBackup.h"
#include "maintenance/ui/ufrmDatabaseBackup.h"
#include "maintenance/ui/ufrmDatabaseRestore.h"
#include "masterdata/CurrentUser.h"
#include "support/TestServer.h"
#include "support/TestSupport.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDesktopServices>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <QUrl>

using namespace MaintenanceFixture;

// Registers itself as the handler for file URLs, so a request to open a folder calls Open instead
// of starting a file manager. The destructor unregisters it, so later tests never reach a
// destroyed object.
class OpenedFolders : public QObject
{
    Q_OBJECT

public:
    OpenedFolders() { QDesktopServices::setUrlHandler("file", this, "Open"); }
    ~OpenedFolders() override { QDesktopServices::unsetUrlHandler("file"); }
    QStringList Folders;

public Q_SLOTS:
    void Open(const QUrl &url) { Folders.append(url.toLocalFile()); }
};

namespace {
// Matches a space followed by hh:mm:ss at the end of the message line.
const QRegularExpression TimeAtEnd(" \\d\\d:\\d\\d:\\d\\d$");

void ClickRestore(TfrmDatabaseRestore &window)
{
    // The click goes through the button's signal, as a user's would.
    QTest::mouseClick(window.btnRestore, Qt::LeftButton);
}

// A backup into folder of a database marked "marker-backup", then the database marked
// "marker-today", as the day's work would change it.
MaintenanceOutcome BackupOfYesterday(const TestAppDir &app, const QString &folder)
{
    // If the marker cannot be set, a default outcome is returned instead of the backup's outcome.
    if (!SetMarker(app.DatabasePath(), "marker-backup"))
        return {};
    const MaintenanceOutcome made
        = BackupDatabase(folder, BackupFileName(QDateTime::currentDateTime().addDays(-1)));
    if (made.Ok && !SetMarker(app.DatabasePath(), "marker-today"))
        return {};
    return made;
}

// The restore window with the end of the program noted instead of done.
struct RestoreWindow
{
    TfrmDatabaseRestore Window;
    bool Ended = false;
    RestoreWindow()
    {
        // A successful restore calls EndProgram. Replacing it keeps the test process running and
        // only records that the program would have ended.
        Window.EndProgram = [this] {
            Ended = true;
        };
    }
};
} // namespace

class TestFrmMaintenance : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void backupGoesToTheChosenFolderNotTheTypedOne()
    {
        TestAppDir app;
        RecordedMessages messages;
        QTemporaryDir backups;
        SetBackupFolder(backups.path() + "/chosen");
        TfrmDatabaseBackup window;
        window.show();
        // On show, the window fills in the stored folder.
        QCOMPARE(window.edtPath->text(), backups.path() + "/chosen");

        // The typed text is ignored: the backup goes to the stored folder, and the typed folder is
        // never created.
        window.edtPath->setText(backups.path() + "/typed");
        QTest::mouseClick(window.btnBackup, Qt::LeftButton);
        QVERIFY(window.lblMsg->text().startsWith("提示：备份数据成功 "));
        QVERIFY(TimeAtEnd.match(window.lblMsg->text()).hasMatch());
        QCOMPARE(QDir(backups.path() + "/chosen").entryList({"Data_*.bak"}, QDir::Files).size(), 1);
        QVERIFY(!QFileInfo::exists(backups.path() + "/typed"));

        // A second one in the same second, or a folder whose parent is missing, fails.
        SetBackupFolder(backups.path() + "/no/parent");
        QTest::mouseClick(window.btnBackup, Qt::LeftButton);
        QVERIFY(window.lblMsg->text().startsWith("提示：备份数据失败 "));
        QVERIFY(window.lblMsg->toolTip().startsWith("无法创建备份目录"));
        QVERIFY(messages->Messages.isEmpty());
    }

    void aChosenFolderIsUsedEverywhereAtOnce()
    {
        TestAppDir app;
        RecordedMessages messages;
        OpenedFolders opened;
        SetCurrentUser({"admin", "管理员", "管理员"});
        QTemporaryDir backups;
        SetBackupFolder(backups.path() + "/old");
        TfrmMain main;
        TfrmDatabaseBackup backup;
        TfrmDatabaseRestore restore;

        // ChooseFolder is replaced so that no dialog opens. The picked folder goes both into the
        // edit and into the stored setting.
        backup.ChooseFolder = [&](QWidget *, const QString &) {
            return backups.path();
        };
        QTest::mouseClick(backup.imgSelect, Qt::LeftButton);
        QCOMPARE(backup.edtPath->text(), backups.path());
        QCOMPARE(ReadSetting(Settings::DatabaseBackupPath), backups.path());

        // The restore window's open button, the main menu action and the backup window's open
        // button all open the one stored folder.
        QTest::mouseClick(restore.btnOpen, Qt::LeftButton);
        main.mniOpenBackupFolder->trigger();
        QTest::mouseClick(backup.btnOpen, Qt::LeftButton);
        QCOMPARE(opened.Folders, QStringList({backups.path(), backups.path(), backups.path()}));

        // A cancelled chooser changes nothing; a folder that is not there is said.
        backup.ChooseFolder = [](QWidget *, const QString &) {
            return QString();
        };
        QTest::mouseClick(backup.imgSelect, Qt::LeftButton);
        QCOMPARE(BackupFolder(), backups.path());
        SetBackupFolder(backups.path() + "/gone");
        QTest::mouseClick(restore.btnOpen, Qt::LeftButton);
        // Opening a folder that does not exist shows a message instead of opening anything.
        QCOMPARE(messages->Texts(), QStringList({"尚未备份，目录不存在！"}));
    }

    // Before the restore tests: a restore turns the backup at close off for the process.
    void closingTheDeskBacksUpAndAFailureIsSaidAtTheNextStart()
    {
        TestAppDir app;
        RecordedMessages messages;
        SetCurrentUser({"clerk", "王小明", "普通用户"});
        QTemporaryDir backups;
        // The nested folder does not exist, so the backup made when the desk closes fails. The
        // failure is stored without any message box.
        QVERIFY(IniWriteString("Main", "DatabaseBackupPath", backups.path() + "/没有/这个目录", ConfigFile));
        {
            TfrmMain desk;
            desk.show();
            QVERIFY(QTest::qWaitForWindowExposed(&desk));
            desk.close();
        }
        QVERIFY(messages->Messages.isEmpty());
        QVERIFY(ReadSetting(Settings::LastExitBackupFailure).contains("无法创建备份目录"));

        QVERIFY(IniWriteString("Main", "DatabaseBackupPath", backups.path(), ConfigFile));
        {
            TfrmMain desk;
            desk.show();
            QVERIFY(QTest::qWaitForWindowExposed(&desk));
            // On the next start, the stored failure shows in the stat1BackupFailure label. A
            // successful close clears it, and the following start has no label.
            auto *said = desk.findChild<QLabel *>("stat1BackupFailure");
            QVERIFY(said != nullptr);
            QVERIFY(said->text().startsWith("上次退出时备份失败："));
            desk.close();
        }
        QCOMPARE(QDir(backups.path()).entryList({"Data_*.bak"}, QDir::Files).size(), 1);
        QCOMPARE(ReadSetting(Settings::LastExitBackupFailure), QString());
        TfrmMain desk;
        desk.show();
        QVERIFY(QTest::qWaitForWindowExposed(&desk));
        QVERIFY(desk.findChild<QLabel *>("stat1BackupFailure") == nullptr);
    }

    void restoreIsRefusedAndLeavesTheDatabase_data()
    {
        QTest::addColumn<QString>("role");
        QTest::addColumn<QString>("path");
        QTest::addColumn<bool>("answer");
        QTest::addColumn<int>("questions");
        QTest::addColumn<QString>("message");
        // Each row gives the role, the path, the answer to the question, how many questions are
        // asked and the expected start of the line. Paths starting with @ are replaced by files
        // made in the test. The role is checked before the question, so the non-administrator rows
        // ask nothing, and a role with a trailing blank does not count as administrator.
        QTest::newRow("not an administrator") << "普通用户"
                                              << "@backup" << true << 0 << "提示：只有管理员才能还原数据 ";
        QTest::newRow("role with a blank") << "管理员 "
                                           << "@backup" << true << 0 << "提示：只有管理员才能还原数据 ";
        QTest::newRow("cancelled") << "管理员"
                                   << "@backup" << false << 1 << "提示";
        QTest::newRow("empty path") << "管理员"
                                    << "   " << true << 1 << "提示：请选择备份文件进行还原 ";
        QTest::newRow("missing file") << "管理员"
                                      << "@/none.bak" << true << 1 << "提示：请选择备份文件进行还原 ";
        QTest::newRow("a folder") << "管理员"
                                  << "@/" << true << 1 << "提示：请选择备份文件进行还原 ";
        QTest::newRow("junk") << "管理员"
                              << "@junk" << true << 1 << "提示：还原数据失败！不是数据库文件";
        QTest::newRow("a server's dump")
            << "管理员"
            << "@dump" << true << 1
            << "提示：还原数据失败！这是服务器上数据库的备份，只能在使用远程数据库时还原";
    }

    void restoreIsRefusedAndLeavesTheDatabase()
    {
        QFETCH(QString, role);
        QFETCH(QString, path);
        QFETCH(bool, answer);
        QFETCH(int, questions);
        QFETCH(QString, message);
        TestAppDir app;
        RecordedMessages messages;
        // One answer is queued, used only by the rows that reach the question.
        messages->Answers = {answer};
        SetCurrentUser({"someone", "某人", role});
        QTemporaryDir work;
        SetBackupFolder(work.path() + "/备份");
        QVERIFY(BackupDatabase(work.path(), BackupFileName(QDateTime::currentDateTime())).Ok);
        // The path is that of the one stamped backup made just before.
        const QString backup = work.path() + "/" + QDir(work.path()).entryList({"Data_*.bak"}).first();
        const QString junk = work.path() + "/junk.bak";
        {
            QFile file(junk);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(QByteArray(3000, 'j'));
        }
        const QString dump = work.path() + "/dump.bak";
        QVERIFY(WriteServerDumpLookalike(dump));
        // The database is changed after the backup, so an unchanged digest proves nothing was
        // restored.
        QVERIFY(ExecSql("insert into tb_Remark(Name) values('今天的备注')"));
        CloseDatabaseConnection();
        const QByteArray before = Digest(app.DatabasePath());

        TfrmDatabaseRestore window;
        bool ended = false;
        window.EndProgram = [&] {
            ended = true;
        };
        window.edtPath->setText(path == "@backup"       ? backup
                                : path == "@junk"       ? junk
                                : path == "@dump"       ? dump
                                : path.startsWith("@/") ? work.path() + path.mid(1)
                                                        : path);
        ClickRestore(window);

        QCOMPARE(messages->Questions.size(), questions);
        // When the question is cancelled, the line is exactly the bare prompt, with no reason
        // after it.
        if (message == "提示")
            QCOMPARE(window.lblMsg->text(), message);
        else
            QVERIFY2(window.lblMsg->text().startsWith(message), qPrintable(window.lblMsg->text()));
        QCOMPARE(Digest(app.DatabasePath()), before);
        QVERIFY(!ended);
        QVERIFY(messages->Messages.isEmpty());
        // No backup folder was created, so no safety copy was made.
        QVERIFY(!QFileInfo::exists(work.path() + "/备份"));
    }

    // The restore window refuses what the command refuses, with the reason on its line.
    void restoreRefusesHostileBackups_data() { AddHostileBackupRows(); }

    void restoreRefusesHostileBackups()
    {
        QFETCH(QString, kind);
        QFETCH(QString, reason);
        TestAppDir app;
        RecordedMessages messages;
        messages->Answers = {true};
        SetCurrentUser({"admin", "管理员", "管理员"});
        QTemporaryDir work;
        SetBackupFolder(work.path() + "/备份");
        const QString file = work.path() + "/offered.bak";
        QVERIFY(MakeHostileBackup(kind, app.DatabasePath(), file));
        CloseDatabaseConnection();
        const QByteArray before = Digest(app.DatabasePath());

        RestoreWindow restore;
        restore.Window.edtPath->setText(file);
        ClickRestore(restore.Window);

        // Not a file at all is, to the window, no backup chosen.
        const bool noFile = kind == "FIFO" || kind == "directory";
        const QString said = restore.Window.lblMsg->text();
        QVERIFY2(noFile ? said.startsWith("提示：请选择备份文件进行还原")
                        : said.startsWith("提示：还原数据失败！") && said.contains(reason),
                 qPrintable(said));
        QCOMPARE(Digest(app.DatabasePath()), before);
        QVERIFY(!restore.Ended);
        QVERIFY(!QFileInfo::exists(work.path() + "/备份"));
    }

    void restoreReplacesTheDataAndEndsTheProgram()
    {
        TestAppDir app;
        RecordedMessages messages;
        messages->Answers = {true};
        SetCurrentUser({"admin", "管理员", "管理员"});
        QTemporaryDir work;
        SetBackupFolder(work.path());
        const MaintenanceOutcome made = BackupOfYesterday(app, work.path());
        QVERIFY(made.Ok);

        TfrmDatabaseRestore window;
        bool ended = false;
        window.EndProgram = [&] {
            ended = true;
        };
        // The chooser returns the path padded with blanks; the edit shows it trimmed.
        window.ChooseFile = [&](QWidget *) {
            return "  " + made.File + " ";
        };
        QTest::mouseClick(window.imgSelect, Qt::LeftButton);
        QCOMPARE(window.edtPath->text(), made.File);
        ClickRestore(window);

        QCOMPARE(messages->Texts(), QStringList({"提示：还原数据成功，请重新运行程序！"}));
        QVERIFY(ended);
        // After a restore, the exit backup stays off for the rest of the process; this is why the
        // closing test must run first.
        QVERIFY(IsExitBackupSuppressed());
        QCOMPARE(Marker(app.DatabasePath()), QString("marker-backup"));
        // The safety copy carries the _还原前 suffix and holds the day's data as it was before the
        // restore.
        const QStringList safety = QDir(work.path()).entryList({"Data_*_还原前.bak"});
        QCOMPARE(safety.size(), 1);
        QCOMPARE(Marker(work.path() + "/" + safety.first()), QString("marker-today"));
    }

    // A second copy of the program on the same data folder would go on writing into the
    // replaced file: the restore waits for it as piaofangctl does, then goes through.
    void restoreWaitsForASecondCopyOnTheSameFolder()
    {
        TestAppDir app;
        RecordedMessages messages;
        // Two answers are queued because the restore is clicked twice and asks its question each
        // time.
        messages->Answers = {true, true};
        SetCurrentUser({"admin", "管理员", "管理员"});
        QTemporaryDir work;
        SetBackupFolder(work.path());
        const MaintenanceOutcome made = BackupOfYesterday(app, work.path());
        QVERIFY(made.Ok);
        CloseDatabaseConnection();

        // Held as main holds it; the second copy's hold is an open file of its own, which
        // excludes like another process.
        const auto program = DataFolderLock::Acquire(DataDir(), DataFolderLock::Mode::Shared, false);
        QVERIFY(program);
        DataFolderLock::SetOfThisProgram(program.get());
        auto secondCopy = DataFolderLock::Acquire(DataDir(), DataFolderLock::Mode::Shared, false);
        QVERIFY(secondCopy);

        RestoreWindow restore;
        restore.Window.edtPath->setText(made.File);
        ClickRestore(restore.Window);
        // The first click is refused: the database, the safety copies and the ended flag all stay
        // as they were.
        const QString said = restore.Window.lblMsg->text();
        QVERIFY2(said.startsWith("提示：还原数据失败！竹砾票坊正在使用这个数据目录，请先退出程序再还原："),
                 qPrintable(said));
        QCOMPARE(Marker(app.DatabasePath()), QString("marker-today"));
        QVERIFY(!restore.Ended);
        QVERIFY(QDir(work.path()).entryList({"Data_*_还原前.bak"}).isEmpty());
        // The refused restore left the program's hold shared: another copy may still start.
        QVERIFY(DataFolderLock::Acquire(DataDir(), DataFolderLock::Mode::Shared, false));
        // piaofangctl's own check sees the folder in use as well.
        QVERIFY(!DataFolderLock::Acquire(DataDir(), DataFolderLock::Mode::Exclusive, false));

        // Releasing the second copy's hold lets the next click go through.
        secondCopy.reset();
        ClickRestore(restore.Window);
        QVERIFY(restore.Ended);
        QCOMPARE(messages->Texts(), QStringList({"提示：还原数据成功，请重新运行程序！"}));
        QCOMPARE(Marker(app.DatabasePath()), QString("marker-backup"));
        // Until the program has ended no copy starts on the restored file.
        QVERIFY(!DataFolderLock::Acquire(DataDir(), DataFolderLock::Mode::Shared, false));
        // The program's hold is unregistered before its lock object is released at the end of the
        // test.
        DataFolderLock::SetOfThisProgram(nullptr);
    }

    void remoteSettingsAreStoredWithTheEncodedPassword()
    {
        TestAppDir app;
        RecordedMessages messages;
        TfrmSqlServer window;
        window.show();
        // In a fresh app folder, every field starts empty.
        for (QLineEdit *edit :
             {window.edDataSource, window.edtPort, window.edDatabase, window.edUserID, window.edPassword})
            QVERIFY(edit->text().isEmpty());

        window.edDataSource->setText("192.168.1.10");
        window.edtPort->setText("1433");
        window.edDatabase->setText("piaofang");
        window.edUserID->setText("sa");
        window.edPassword->setText("abc");
        QTest::mouseClick(window.btnSave, Qt::LeftButton);
        QVERIFY(window.lblMsg->text().startsWith("保存成功 "));
        QCOMPARE(IniReadString("SqlServer", "DataSource", "", ConfigFile), QString("192.168.1.10"));
        // The test checks only that the stored password has 8 characters and does not contain the
        // plain text.
        const QString stored = IniReadString("SqlServer", "Password", "", ConfigFile);
        QCOMPARE(stored.size(), 8);
        QVERIFY(!stored.contains("abc"));

        // Shown again: unsaved edits are dropped, the stored password comes back.
        window.edPassword->setText("changed");
        // Hiding and showing the window reloads the fields from the config file, which drops
        // unsaved edits.
        window.hide();
        window.show();
        QCOMPARE(window.edPassword->text(), QString("abc"));
        QCOMPARE(window.edDataSource->text(), QString("192.168.1.10"));

        window.edPassword->setText("房abc");
        QTest::mouseClick(window.btnSave, Qt::LeftButton);
        window.hide();
        window.show();
        // A password with a non-ASCII character does not come back as typed, though it still ends
        // in the same ASCII part.
        QVERIFY(window.edPassword->text() != "房abc");
        QVERIFY(window.edPassword->text().endsWith("abc"));

        window.edPassword->clear();
        QTest::mouseClick(window.btnSave, Qt::LeftButton);
        // An empty password is stored as two characters and shows back as empty.
        QCOMPARE(IniReadString("SqlServer", "Password", "", ConfigFile).size(), 2);
        window.hide();
        window.show();
        QCOMPARE(window.edPassword->text(), QString());
        QVERIFY(messages->Messages.isEmpty());

        // Not hex: the error report, and the password stays empty.
        QVERIFY(IniWriteString("SqlServer", "Password", "secret", ConfigFile));
        window.hide();
        window.show();
        QCOMPARE(window.edPassword->text(), QString());
        QCOMPARE(messages->Messages.size(), 1);
        QVERIFY(messages->Messages[0].Text.contains("DecryptString"));
    }

    void theServerChoiceTakesEffectAtTheNextStart()
    {
        TestAppDir app;
        RecordedMessages messages;
        TfrmSqlServer window;
        window.show();
        // The defaults are the server unchecked and SSL mode prefer.
        QVERIFY(!window.chkEnabled->isChecked());
        QCOMPARE(window.cbSslMode->currentText(), QString("prefer"));

        window.edDataSource->setText("db.hotel.lan");
        window.edDatabase->setText("piaofang");
        window.chkEnabled->setChecked(true);
        window.cbSslMode->setCurrentText("require");
        QTest::mouseClick(window.btnSave, Qt::LeftButton);
        // A changed server choice is stored together with a restart notice, and this run keeps its
        // current database.
        QCOMPARE(messages->Texts(), QStringList{"设置成功，重启软件后生效！"});
        QCOMPARE(IniReadString("SqlServer", "Enabled", "", ConfigFile), QString("1"));
        QCOMPARE(IniReadString("SqlServer", "SslMode", "", ConfigFile), QString("require"));
        QVERIFY(!UsingServerDatabase()); // this run stays on its database

        // Saved again unchanged: nothing to restart for.
        messages->Clear();
        QTest::mouseClick(window.btnSave, Qt::LeftButton);
        QVERIFY(messages->Messages.isEmpty());
        window.hide();
        window.show();
        QVERIFY(window.chkEnabled->isChecked());
        QCOMPARE(window.cbSslMode->currentText(), QString("require"));

        // Unchecking the server is a change, so the notice comes back.
        window.chkEnabled->setChecked(false);
        QTest::mouseClick(window.btnSave, Qt::LeftButton);
        QCOMPARE(messages->Texts(), QStringList{"设置成功，重启软件后生效！"});
    }

    void theTestButtonTriesTheServerInTheEdits()
    {
        QSKIP_WITHOUT_TEST_SERVER();
        TestAppDir app;
        const ServerSettings account = *TestServerAccount();
        TfrmSqlServer window;
        window.show();
        window.chkEnabled->setChecked(true);
        window.edDataSource->setText(account.Host);
        window.edtPort->setText(QString::number(account.Port));
        window.edDatabase->setText(account.Database);
        window.edUserID->setText(account.User);
        window.edPassword->setText(account.Password);
        // The test server is reached with SSL turned off.
        window.cbSslMode->setCurrentText("disable");
        QTest::mouseClick(window.btnTest, Qt::LeftButton);
        QVERIFY2(window.lblMsg->text().startsWith("连接成功 "), qPrintable(window.lblMsg->toolTip()));
        // A wrong password fails, and the server's reason appears in the tooltip.
        window.edPassword->setText(account.Password + "x");
        QTest::mouseClick(window.btnTest, Qt::LeftButton);
        QVERIFY(window.lblMsg->text().startsWith("连接失败 "));
        QVERIFY(window.lblMsg->toolTip().contains("password"));
        // Only tried: nothing saved, the program's database unchanged.
        QCOMPARE(IniReadString("SqlServer", "Enabled", "", ConfigFile), QString());
        QVERIFY(!UsingServerDatabase());
    }

    void theTestButtonChecksTheProgramsDatabase()
    {
        TestAppDir app;
        TfrmSqlServer window;
        // With the server not enabled, the test button checks the program's own database and
        // ignores the address in the edits. Deleting the database file makes the check fail.
        window.edDataSource->setText("nowhere");
        QTest::mouseClick(window.btnTest, Qt::LeftButton);
        QVERIFY(window.lblMsg->text().startsWith("连接成功 "));
        QVERIFY(window.btnTest->isEnabled());
        CloseDatabaseConnection();
        QVERIFY(QFile::remove(app.DatabasePath()));
        QTest::mouseClick(window.btnTest, Qt::LeftButton);
        QVERIFY(window.lblMsg->text().startsWith("连接失败 "));
    }
};

// The windows need a full application, so QTEST_MAIN is used here, not the GUI-less main.
QTEST_MAIN(TestFrmMaintenance)
#include "tst_frmmaintenance.moc"
