#include "app/login/DeskModule.h"
#include "app/login/ufrmLogin.h"
#include "common/AppPaths.h"
#include "common/MessageBoxes.h"
#include "common/MessageText.h"
#include "common/PublishedFile.h"
#include "connection/DataFolder.h"
#include "connection/DataFolderLock.h"
#include "connection/DatabaseChoice.h"
#include "connection/ServerSettings.h"
#include "core/DesktopShortcut.h"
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

#include <cstdio>
#include <cstring>
#include <memory>

namespace {
const char *const Usage
    = "用法: piaofang [--data 目录]\n"
      "\n"
      "  --data 目录   数据目录（含 Data.db 和 Config.ini），几位收银员共用一个目录时使用；\n"
      "                也可以用环境变量 PIAOFANG_DATA 指定。\n"
      "                不指定时：程序旁边有 Data/ 就用它，否则用\n"
      "                ~/.local/share/piaofang 和 ~/.config/piaofang。\n"
      "  --version     显示版本\n"
      "  --help        显示本说明\n";

struct StartOptions
{
    QString DataFolder;
    bool Version = false;
    bool Help = false;
    QString Problem;
};

// Read before the application exists: --version and --help answer without a display.
StartOptions ReadStartOptions(int argc, char *argv[])
{
    StartOptions options;
    for (int i = 1; i < argc; ++i) {
        const char *argument = argv[i];
        if (std::strcmp(argument, "--version") == 0)
            options.Version = true;
        else if (std::strcmp(argument, "--help") == 0 || std::strcmp(argument, "-h") == 0)
            options.Help = true;
        else if (std::strcmp(argument, "--data") == 0) {
            if (i + 1 < argc)
                options.DataFolder = QString::fromLocal8Bit(argv[++i]);
            else
                options.Problem = QStringLiteral("--data 需要一个目录");
        } else if (std::strncmp(argument, "--data=", 7) == 0)
            options.DataFolder = QString::fromLocal8Bit(argument + 7);
    }
    return options;
}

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
    const StartOptions options = ReadStartOptions(argc, argv);
    if (options.Version) {
        std::printf("piaofang %s\n", PIAOFANG_VERSION);
        return 0;
    }
    if (options.Help || !options.Problem.isEmpty()) {
        if (!options.Problem.isEmpty())
            std::fprintf(stderr, "piaofang: %s\n", qUtf8Printable(options.Problem));
        std::fprintf(options.Help ? stdout : stderr, "%s", Usage);
        return options.Help ? 0 : 2;
    }

    QApplication app(argc, argv);
    QApplication::setApplicationName(ProgramTitle);
    QApplication::setApplicationDisplayName(ProgramTitle);
    // The menu entry and the taskbar know the program by its installed launcher.
    QGuiApplication::setDesktopFileName(ApplicationId);
    SetMessagePresenter(std::make_unique<WidgetMessagePresenter>());
    // Loading the font database takes longer than the rest of the login's first frame, and
    // its fields need it as soon as they are created: it is loaded beside what comes before.
    const std::unique_ptr<QThread, WaitAndDelete> fonts(QThread::create([] { QFontDatabase::families(); }));
    fonts->start();

    // Every path below the data folder follows this choice, so it comes first.
    const DataFolders folders = ChooseDataFolders(ProcessDataFolderPlaces(options.DataFolder));
    SetDataDirs(folders.Data, folders.Config);
    const DataFolderProblem problem
        = PrepareDataFolders(folders, SeedDataFolder(QCoreApplication::applicationDirPath()));
    if (problem.IsProblem()) {
        // Said once, in words the operator can act on, before anything tries to write there.
        LoadCurrentLanguageName();
        InstallQtTranslations(CurrentLanguageName());
        SetMessageTranslator(TranslateText);
        ShowErrorBox(DataFolderProblemText(problem));
        return 1;
    }

    // Held for the whole run: piaofangctl will not restore under an open desk, and a
    // restore it is running finishes before the desk opens the database. The desk's own
    // restore turns it into the folder alone, so it waits for a second copy too.
    const auto dataFolderLock = DataFolderLock::Acquire(DataDir(), DataFolderLock::Mode::Shared, true);
    DataFolderLock::SetOfThisProgram(dataFolderLock.get());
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
        const auto found = std::make_shared<QString>();
        QThread *check = QThread::create([found] { *found = CheckDatabaseAtStart(); });
        QObject::connect(check, &QThread::finished, &app, [check, found] {
            if (!found->isEmpty())
                ShowErrorBox(*found);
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
