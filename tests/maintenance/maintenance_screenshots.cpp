// Shows the backup, restore, remote-settings and custom-text windows with a little content
// and saves a picture of each: maintenance_screenshots <folder>. Run it under a real
// display (xvfb-run) to look at the layout; it is not a test.
#include "common/AppPaths.h"
#include "connection/DataFolderLock.h"
#include "connection/ui/ufrmSqlServer.h"
#include "localisation/LanguageHelper.h"
#include "localisation/TranslationTableModel.h"
#include "localisation/ui/ufrmTranslate.h"
#include "maintenance/BackupFolder.h"
#include "maintenance/Backups.h"
#include "maintenance/ui/ufrmDatabaseBackup.h"
#include "maintenance/ui/ufrmDatabaseRestore.h"
#include "masterdata/CurrentUser.h"
#include "support/TestServer.h"
#include "support/TestSupport.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QTableView>
#include <QTest>

namespace {
// Shows the window, waits until the window system reports it exposed, then waits 300 ms more so
// layout and painting can settle before the grab. It returns false if the window never appears or
// the PNG cannot be written, and main folds that into its exit code.
bool Save(QWidget &window, const QString &file)
{
    window.show();
    if (!QTest::qWaitForWindowExposed(&window))
        return false;
    QTest::qWait(300);
    return window.grab().save(file);
}
} // namespace

int main(int argc, char *argv[])
{
    QApplication application(argc, argv);
    // Exit code 2 means the folder argument is missing, which keeps it apart from 1, the code for
    // a picture that was not saved.
    if (argc < 2) {
        qWarning("usage: maintenance_screenshots <folder>");
        return 2;
    }
    // The folder is made absolute and ends in a slash, so each picture name can be appended to it
    // directly.
    const QString folder = QDir(QString::fromLocal8Bit(argv[1])).absolutePath() + QLatin1Char('/');
    TestAppDir app(TestAppDir::WithDatabase | TestAppDir::WithShippedFiles);
    // Message boxes and questions are recorded here; the restores below each take their yes reply
    // from the Answers list.
    RecordedMessages messages;
    SetCurrentUser({"admin", "管理员", "管理员"});
    SetCurrentLanguageName("简体中文");
    SetBackupFolder(app.FilePath("竹砾票坊（备份目录）"));

    TfrmDatabaseBackup backup;
    backup.show();
    // The backup is clicked before the capture, so the picture shows the outcome line of a real
    // backup in the chosen folder.
    backup.btnBackupClick();
    bool saved = Save(backup, folder + "database-backup.png");

    TfrmDatabaseRestore restore;
    // Only the text of the path and of the message line matter for this picture; the named file is
    // never opened.
    restore.edtPath->setText(BackupFolder() + "/Data_2026_12_13_09：05：03.bak");
    restore.lblMsg->setText("提示：还原数据失败！数据库文件已损坏（*** in database main *** Page 7: "
                            "btreeInitPage() returns error code 11）");
    saved = Save(restore, folder + "database-restore.png") && saved;

    // Refused while a second copy of the program holds the data folder, in both languages.
    {
        // Two shared holds on the data folder are taken. The first is registered as this program's
        // own and the second stands for another copy, so the restore below is refused as in use.
        const auto program = DataFolderLock::Acquire(DataDir(), DataFolderLock::Mode::Shared, false);
        DataFolderLock::SetOfThisProgram(program.get());
        const auto secondCopy = DataFolderLock::Acquire(DataDir(), DataFolderLock::Mode::Shared, false);
        const MaintenanceOutcome made
            = BackupDatabase(BackupFolder(), BackupFileName(QDateTime::currentDateTime()));
        // Each language needs its own queued yes, because the restore asks its question before it
        // checks the folder. The English picture gets the -english suffix.
        for (const QString language : {"简体中文", "English"}) {
            SetCurrentLanguageName(language);
            TfrmDatabaseRestore busy;
            busy.edtPath->setText(made.File);
            messages->Answers.append(true);
            busy.btnRestoreClick();
            const QString suffix = language == "English" ? "-english" : "";
            saved = Save(busy, folder + "database-restore-in-use" + suffix + ".png") && made.Ok && saved;
        }
        // The language is set back to Chinese and the program's hold is unregistered before both
        // holds are released at the end of the block.
        SetCurrentLanguageName("简体中文");
        DataFolderLock::SetOfThisProgram(nullptr);
    }

    TfrmSqlServer server;
    server.show();
    server.edDataSource->setText("192.168.1.20");
    server.edtPort->setText("5432");
    server.edDatabase->setText("piaofang");
    server.edUserID->setText("desk");
    server.edPassword->setText("secret");
    // Enabling the server and saving writes the remote settings into this run's config file, so
    // the picture shows the outcome line.
    server.chkEnabled->setChecked(true);
    server.cbSslMode->setCurrentText("require");
    server.btnSaveClick();
    saved = Save(server, folder + "remote-settings.png") && saved;

    TfrmTranslate translate;
    // Two cells of the translation model's third column are edited, so the picture shows custom
    // entries next to the shipped ones.
    translate.sgModel->setData(translate.sgModel->index(2, 2), "存单");
    translate.sgModel->setData(translate.sgModel->index(4, 2), "Hint");
    saved = Save(translate, folder + "custom-texts.png") && saved;

    // The backup and the refused restore on a server, when the run has one (PIAOFANG_TEST_PG*).
    if (TestServerAccount()) {
        TestServerDatabase database;
        {
            // The schema is made on a named connection. That connection goes out of scope before
            // removeDatabase, because Qt warns when a connection is removed while still in use.
            QSqlDatabase db = OpenServerConnection(database.Settings(), "screenshots");
            EnsureServerSchema(db);
        }
        QSqlDatabase::removeDatabase("screenshots");
        // From here the program works on the server database; passing nullopt at the end switches
        // it back.
        UseServerDatabase(database.Settings());
        TfrmDatabaseBackup serverBackup;
        serverBackup.show();
        const MaintenanceOutcome dump = serverBackup.btnBackupClick();
        saved = Save(serverBackup, folder + "database-backup-server.png") && dump.Ok && saved;
        {
            // A second open connection stays alive through the restore and stands for another desk
            // on the server. The restore is therefore refused, and that refusal is what the
            // picture shows.
            QSqlDatabase desk = OpenServerConnection(database.Settings(), "other-desk");
            TfrmDatabaseRestore serverRestore;
            serverRestore.edtPath->setText(dump.File);
            messages->Answers.append(true);
            serverRestore.btnRestoreClick();
            saved = Save(serverRestore, folder + "database-restore-server.png") && saved;
        }
        QSqlDatabase::removeDatabase("other-desk");
        UseServerDatabase(std::nullopt);
    }
    // The exit code is 0 only if every picture was saved and every backup made along the way
    // succeeded.
    return saved ? 0 : 1;
}
