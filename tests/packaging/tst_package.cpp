// The Debian package, as a hotel's administrator gets it: made by scripts/package from this
// build, unpacked into a throw-away root, its files checked by Debian's own validators, and
// the installed program started in a fresh home: it fills the user's folders, holds its
// lock, lists admin at the login and stores a receipt, and piaofangctl backs that up.
#include "app/login/ufrmLogin.h"
#include "common/AppPaths.h"
#include "connection/DataFolder.h"
#include "connection/DatabaseChoice.h"
#include "core/IniHelper.h"
#include "dataaccess/ADOHelper.h"
#include "receipts/ReceiptStore.h"
#include "support/TestSupport.h"

#include <QComboBox>
#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Outcome of one child process: Code is its exit code, or -1 when the process did not end with a
// normal exit. Out holds its stdout and stderr in one stream.
struct Run
{
    int Code = -1;
    QString Out;
};

// Starts the program and blocks for up to five minutes. Out is whatever the process wrote by the
// time the wait ended.
Run Start(const QString &program, const QStringList &arguments, const QProcessEnvironment &environment = {})
{
    QProcess process;
    // Only a non-empty environment replaces the one the child would otherwise inherit.
    if (!environment.isEmpty())
        process.setProcessEnvironment(environment);
    // With merged channels, the messages that QVERIFY2 prints on failure include the tool's error
    // output.
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(program, arguments);
    process.waitForFinished(300000);
    return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
            QString::fromUtf8(process.readAll())};
}

// Polls condition every 100 ms while still processing events. It returns true as soon as the
// condition holds, and false once more than milliseconds have passed. The condition is checked
// before the first wait, so one that already holds returns at once.
bool WaitFor(const std::function<bool()> &condition, int milliseconds)
{
    QElapsedTimer timer;
    timer.start();
    while (!condition()) {
        if (timer.elapsed() > milliseconds)
            return false;
        QTest::qWait(100);
    }
    return true;
}

} // namespace

// Slots run in declaration order. initTestCase builds and unpacks the package once, and every
// later slot reads FDeb and FRoot.
class TestPackage : public QObject
{
    Q_OBJECT

    QTemporaryDir FWork;
    // Absolute path of the built .deb, taken from the last line of the package script's output.
    QString FDeb;
    // Folder the package is extracted into; it stands in for the system root.
    QString FRoot;
    // Empty home handed to the installed programs; only installedProgramInAFreshHome writes into
    // it.
    QString FHome;

    // Maps a path under /usr into the unpacked root, e.g. "bin/piaofang" becomes FRoot +
    // "/usr/bin/piaofang".
    QString Installed(const QString &relative) const { return FRoot + "/usr/" + relative; }

    // The installed programs see a fresh home and nothing of the test's own folders.
    QProcessEnvironment FreshHome() const
    {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        // With the XDG variables and PIAOFANG_DATA gone, the programs can only derive their
        // folders from HOME.
        for (const char *name : {"XDG_DATA_HOME", "XDG_CONFIG_HOME", "XDG_CACHE_HOME", "PIAOFANG_DATA"})
            environment.remove(name);
        environment.insert("HOME", FHome);
        // Offscreen lets the desk program open windows without a display.
        environment.insert("QT_QPA_PLATFORM", "offscreen");
        environment.insert("ASAN_OPTIONS", "detect_leaks=0");
        return environment;
    }

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(FWork.isValid());
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        // The script gets the temporary folder through PIAOFANG_PACKAGE_DIR and the build folder
        // as its argument.
        environment.insert("PIAOFANG_PACKAGE_DIR", FWork.path());
        const Run package = Start(SourcePath("scripts/package"), {PIAOFANG_BUILD_DIR}, environment);
        QVERIFY2(package.Code == 0, qPrintable(package.Out));
        // Trimming drops the final newline, so the last element of the split is the final printed
        // line rather than an empty string.
        FDeb = package.Out.trimmed().split('\n').last();
        QVERIFY2(FDeb.endsWith(".deb") && QFileInfo::exists(FDeb), qPrintable(package.Out));
        FRoot = FWork.filePath("root");
        // dpkg-deb -x only extracts the file tree; it needs no root rights and runs no maintainer
        // scripts.
        const Run unpack = Start("dpkg-deb", {"-x", FDeb, FRoot});
        QVERIFY2(unpack.Code == 0, qPrintable(unpack.Out));
        FHome = FWork.filePath("home");
        QVERIFY(QDir().mkpath(FHome));
    }

    void control()
    {
        // dpkg-deb -f prints each requested field as a "Name: value" line, which is the form the
        // contains checks below look for.
        const Run fields = Start("dpkg-deb", {"-f", FDeb, "Package", "Version", "Depends", "Recommends"});
        QVERIFY2(fields.Code == 0, qPrintable(fields.Out));
        QVERIFY2(fields.Out.contains("Package: piaofang\n"), qPrintable(fields.Out));
        QVERIFY2(fields.Out.contains("Version: " PIAOFANG_VERSION "\n"), qPrintable(fields.Out));
        // Found by dpkg-shlibdeps from what the programs link, not listed by hand.
        for (const char *library : {"libqt6widgets6", "libqt6charts6", "libsqlite3-0", "libsodium23"})
            QVERIFY2(fields.Out.contains(library), qPrintable(fields.Out));
        QVERIFY2(fields.Out.contains(QRegularExpression("Recommends: .*postgresql-client")),
                 qPrintable(fields.Out));
    }

    // One row per file, named after its path under /usr.
    void installedFiles_data()
    {
        QTest::addColumn<QString>("file");
        for (const char *file :
             {"bin/piaofang", "bin/piaofangctl", "share/piaofang/schema.sql", "share/piaofang/Config.ini",
              "share/piaofang/Language/English.ini", "share/applications/org.piaofang.Piaofang.desktop",
              "share/metainfo/org.piaofang.Piaofang.metainfo.xml",
              "share/icons/hicolor/scalable/apps/org.piaofang.Piaofang.svg",
              "share/icons/hicolor/48x48/apps/org.piaofang.Piaofang.png",
              "share/icons/hicolor/256x256/apps/org.piaofang.Piaofang.png", "share/man/man1/piaofang.1.gz",
              "share/man/man1/piaofangctl.1.gz", "lib/systemd/user/piaofang-backup.service",
              "lib/systemd/user/piaofang-backup.timer", "share/doc/piaofang/copyright"})
            QTest::newRow(file) << QString(file);
    }

    void installedFiles()
    {
        QFETCH(QString, file);
        // A size above zero fails both a missing file and an empty one.
        QVERIFY2(QFileInfo(Installed(file)).size() > 0, qPrintable(file));
    }

    void desktopModuleInItsPrivateFolder()
    {
        QStringList modules;
        // Searches all of lib, so a second copy of the module anywhere there makes the count
        // differ from one.
        QDirIterator files(Installed("lib"), {"libpiaofang_desk.so"}, QDir::Files,
                           QDirIterator::Subdirectories);
        while (files.hasNext())
            modules << files.next();
        QCOMPARE(modules.size(), 1);
        // The module's own folder must be named piaofang, e.g.
        // lib/<anything>/piaofang/libpiaofang_desk.so.
        QCOMPARE(QFileInfo(modules.first()).dir().dirName(), QString("piaofang"));
        // The unit starts the installed piaofangctl.
        QFile service(Installed("lib/systemd/user/piaofang-backup.service"));
        QVERIFY(service.open(QIODevice::ReadOnly));
        QVERIFY(service.readAll().contains("ExecStart=piaofangctl backup --keep 30"));
    }

    // Debian's validators of each kind of file: desktop entry, AppStream, the package.
    void validators_data()
    {
        QTest::addColumn<QString>("tool");
        QTest::addColumn<QStringList>("arguments");
        QTest::newRow("desktop-file-validate")
            << "desktop-file-validate"
            << QStringList{"@/usr/share/applications/org.piaofang.Piaofang.desktop"};
        QTest::newRow("appstreamcli")
            << "appstreamcli"
            << QStringList{"validate", "--no-net", "@/usr/share/metainfo/org.piaofang.Piaofang.metainfo.xml"};
        QTest::newRow("lintian") << "lintian" << QStringList{"--no-tag-display-limit", "@deb"};
        QTest::newRow("systemd-analyze")
            << "systemd-analyze"
            << QStringList{"verify", "--man=no", "@/usr/lib/systemd/user/piaofang-backup.timer"};
    }

    void validators()
    {
        QFETCH(QString, tool);
        QFETCH(QStringList, arguments);
        // A missing tool skips this row instead of failing it.
        if (QStandardPaths::findExecutable(tool).isEmpty())
            QSKIP(qPrintable(tool + " is not installed (scripts/bootstrap test installs it)"));
        // "@deb" becomes the package path, and any other "@" argument is rooted in the unpacked
        // tree, e.g. "@/usr/lib/..." becomes FRoot + "/usr/lib/...".
        for (QString &argument : arguments) {
            if (argument == "@deb")
                argument = FDeb;
            else if (argument.startsWith("@"))
                argument = FRoot + argument.mid(1);
        }
        const Run run = Start(tool, arguments);
        if (tool == "lintian") {
            // Errors fail; the warnings that remain are explained in the README.
            QVERIFY2(
                !QRegularExpression("^E: ", QRegularExpression::MultilineOption).match(run.Out).hasMatch(),
                qPrintable(run.Out));
            return;
        }
        if (tool == "systemd-analyze") {
            // The unit refers to /usr/bin/piaofangctl, which lies in the throw-away root here.
            QVERIFY2(!run.Out.contains("piaofang-backup") || run.Out.contains("/usr/bin/piaofangctl"),
                     qPrintable(run.Out));
            return;
        }
        // The remaining validators must exit with 0.
        QVERIFY2(run.Code == 0, qPrintable(run.Out));
    }

    void installedProgramInAFreshHome()
    {
        const Run version = Start(Installed("bin/piaofangctl"), {"--version"}, FreshHome());
        QCOMPARE(version.Out.trimmed(), QString("piaofangctl " PIAOFANG_VERSION));
        QCOMPARE(Start(Installed("bin/piaofang"), {"--version"}, FreshHome()).Out.trimmed(),
                 QString("piaofang " PIAOFANG_VERSION));

        // The first start makes the user's folders and fills them, and holds its lock.
        const QString data = FHome + "/.local/share/piaofang";
        const QString config = FHome + "/.config/piaofang";
        // The desk is started directly rather than through Start, because it has to stay running
        // while the lock is tested.
        QProcess desk;
        desk.setProcessEnvironment(FreshHome());
        desk.setProcessChannelMode(QProcess::MergedChannels);
        desk.start(Installed("bin/piaofang"), {});
        QVERIFY(desk.waitForStarted());
        // The module shows up in /proc/<pid>/maps once it is mapped into the running desk, so this
        // waits for a real load rather than for an arbitrary time.
        const auto deskModuleLoaded = [&desk] {
            QFile maps(QString("/proc/%1/maps").arg(desk.processId()));
            return maps.open(QIODevice::ReadOnly) && maps.readAll().contains("/piaofang/libpiaofang_desk.so");
        };
        const bool loaded = WaitFor(deskModuleLoaded, 60000);
        // Sampled after the wait, so a desk that exited early is reported together with its
        // output.
        const bool running = desk.state() == QProcess::Running;
        Run restore;
        if (running) {
            // The restore is attempted while the desk still runs and holds its lock. The desk is
            // killed only afterwards.
            restore = Start(Installed("bin/piaofangctl"), {"restore", data + "/Data.db"}, FreshHome());
            desk.kill();
        }
        // Waits for the desk to finish before its output is read.
        desk.waitForFinished();
        QVERIFY2(running && loaded, qPrintable(QString::fromUtf8(desk.readAll())));
        QVERIFY2(restore.Code == 3, qPrintable(restore.Out)); // the running desk's lock
        for (const QString &file :
             {data + "/Data.db", data + "/piaofang.lock", data + "/Language/English.ini", data + "/Template",
              config + "/Config.ini"})
            QVERIFY2(QFileInfo::exists(file), qPrintable(file));
        // Nothing may be written next to the installed binary; the data belongs in the home
        // folders.
        QVERIFY(!QFileInfo::exists(Installed("bin/Data")));

        // The login of the installed program, driven here on the same folders: it lists
        // admin, and a receipt is stored.
        DataFolderPlaces places{Installed("bin"), QString(), data, config};
        // Given the installed bin folder and the home's data and config folders, the choice must
        // fall on the User kind.
        const DataFolders folders = ChooseDataFolders(places);
        QCOMPARE(int(folders.Where), int(DataFolders::Kind::User));
        // The folders are set before ChooseDatabase reads ConfigFile, so the database choice comes
        // from the config file the desk wrote.
        SetDataDirs(folders.Data, folders.Config);
        UseDatabase(ChooseDatabase(ConfigFile));
        {
            RecordedMessages messages;
            TfrmLogin login;
            login.show();
            QVERIFY(QTest::qWaitForWindowExposed(&login));
            // The user list is filled once the first frame is shown.
            QTRY_VERIFY_WITH_TIMEOUT(login.cbUserName->findText("admin") >= 0, 10000);
            // As the editor gathers it.
            const TReceiptMain receipt
                = *GatherReceipt(SampleReceiptValues("NO-1"), QDateTime::currentDateTime()).Receipt;
            // The receipt is stored with a single guest in row 1.
            GuestRow guest;
            guest.Row = 1;
            guest.Guest.Name = "张伟";
            const StoreResult stored = AddReceipt(receipt, {guest});
            QVERIFY2(stored.Stored, qPrintable(stored.Message));
        }
        // Runs after the block has destroyed the login window, and clears the folders that were
        // set above.
        SetDataDirs(QString());

        // piaofangctl finds the same folders and backs the receipt up.
        const Run backup = Start(Installed("bin/piaofangctl"), {"backup"}, FreshHome());
        // The backup output must mention the fresh home, which shows piaofangctl found the same
        // folders without being told.
        QVERIFY2(backup.Code == 0 && backup.Out.contains(FHome), qPrintable(backup.Out));
        const Run list = Start(Installed("bin/piaofangctl"), {"list"}, FreshHome());
        // The listed backup must carry the status text 完好.
        QVERIFY2(list.Code == 0 && list.Out.contains("完好"), qPrintable(list.Out));
    }
};

// Creates the application object the widgets need, then runs the slots in order.
QTEST_MAIN(TestPackage)
#include "tst_package.moc"
