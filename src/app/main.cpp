#include "app/login/DeskModule.h"
#include "app/login/ufrmLogin.h"
#include "common/AppPaths.h"
#include "common/MessageBoxes.h"
#include "common/MessageText.h"
#include "common/PublishedFile.h"
#include "connection/DataFolderLock.h"
#include "connection/DatabaseChoice.h"
#include "connection/ServerSettings.h"
#include "core/IniHelper.h"
#include "core/ui/WidgetMessagePresenter.h"
#include "dataaccess/ADOHelper.h"
#include "localisation/LanguageHelper.h"
#include "localisation/QtTranslations.h"

#include <QApplication>
#include <QFontDatabase>
#include <QMainWindow>
#include <QPointer>
#include <QThread>

namespace {
struct WaitAndDelete
{
    void operator()(QThread *thread) const
    {
        thread->wait();
        delete thread;
    }
};
} // namespace

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(ProgramTitle);
    QApplication::setApplicationDisplayName(ProgramTitle);
    SetMessagePresenter(std::make_unique<WidgetMessagePresenter>());
    // Loading the font database takes longer than the rest of the login's first frame, and
    // its fields need it as soon as they are created: it is loaded beside what comes before.
    const std::unique_ptr<QThread, WaitAndDelete> fonts(QThread::create([] { QFontDatabase::families(); }));
    fonts->start();

    // Held for the whole run: piaofangctl will not restore under an open desk, and a
    // restore it is running finishes before the desk opens the database.
    const auto dataFolderLock
        = DataFolderLock::Acquire(AppPath(QStringLiteral("Data")), DataFolderLock::Mode::Shared, true);
    // Temporaries of settings writes that were killed halfway.
    RemoveStrayIniTemporaries(ConfigFile);
    // And of exports and backups; a start with none left lists one empty folder.
    RemoveUnfinishedTemporaries();
    // The local file or the shared server, once for the whole run; a server that does
    // not answer is reported by the login, never replaced by the local file.
    if (const QString problem = ServerEnabledProblem(ConfigFile); !problem.isEmpty()) {
        ShowErrorBox(problem);
        return 1;
    }
    UseDatabase(ChooseDatabase(ConfigFile));
    // The whole database file is checked once, beside the login: a large file takes a while,
    // and from the moment it is found damaged nothing more is written into it. It starts
    // once the login window is painted, so the first frame does not wait for it.
    QPointer<QThread> running;
    bool checkStarted = false;
    const auto startCheck = [&app, &running, &checkStarted] {
        checkStarted = true;
        QThread *check = QThread::create([] { CheckDatabase(); });
        QObject::connect(check, &QThread::finished, &app, [check] {
            if (DatabaseIsDamaged())
                ShowErrorBox(DamagedDatabaseText);
            check->deleteLater();
        });
        running = check;
        check->start();
    };
    const auto waitForCheck = [&running] {
        if (running)
            running->wait();
    };

    // The login window is translated as it is created, so the language must be known first.
    LoadCurrentLanguageName();
    InstallQtTranslations(CurrentLanguageName());
    SetMessageTranslator(TranslateText);

    DeskModule desk(DeskModule::InstalledFile());
    auto *login = new TfrmLogin;
    // Behind the login's first frame, which shows its live fields.
    login->AfterFirstFrame([&startCheck, &desk] {
        startCheck();
        desk.StartLoading();
    });
    if (!ShowLoginDialog(login)) {
        waitForCheck();
        return 0;
    }
    if (!checkStarted)
        startCheck();

    const DeskModule::CreateMainWindowFunction createMainWindow = desk.Entry();
    if (createMainWindow == nullptr) {
        ShowErrorBox(desk.FailureText());
        waitForCheck();
        return 1;
    }
    // The main window comes back normal or maximised, as the operator left it.
    const std::unique_ptr<QMainWindow> mainWindow(createMainWindow());
    mainWindow->show();
    const int exitCode = QApplication::exec();
    waitForCheck();
    return exitCode;
}
