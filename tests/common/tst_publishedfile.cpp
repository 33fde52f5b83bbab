// A written file appears whole with the bits its caller asks for, and what a killed writer
// left is gone after the next start.
#include "common/AppPaths.h"
#include "common/PublishedFile.h"
#include "support/FileModes.h"
#include "support/TestSupport.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>
#include <sys/wait.h>
#include <unistd.h>

namespace {
QStringList Entries(const QString &folder)
{
    // Hidden and System are included so that dot-named temporaries and links pointing nowhere are
    // counted; the list is sorted so it can be compared.
    QStringList names
        = QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    names.sort();
    return names;
}

bool WriteFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    // True only when every byte was written. The file is truncated first.
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

QByteArray ReadFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// A writer in a child process killed halfway through a document, while libzip had its own
// temporary open beside ours, as the power button or a kill -9 would; true when the child
// died of that kill.
bool KillWhileWriting(const QString &target)
{
    // The child creates the temporary and a second file named after it, then kills itself, so no
    // destructor or cleanup runs. This leaves both files and the writer's record behind. _exit
    // runs only if the kill failed, and the parent then sees no signal and returns false.
    const pid_t child = ::fork();
    if (child == 0) {
        PublishedFile file(target, PublishedFileMode::FromUmask(), ExistingTarget::Replace);
        file.Create();
        WriteFile(file.TemporaryPath(), "half a list");
        WriteFile(file.TemporaryPath() + ".Ab12Cd", "half an archive");
        ::kill(::getpid(), SIGKILL);
        ::_exit(1);
    }
    int status = 0;
    return child > 0 && ::waitpid(child, &status, 0) == child && WIFSIGNALED(status)
           && WTERMSIG(status) == SIGKILL;
}

// A process that has ended.
pid_t DeadPid()
{
    // The child ends at once and is reaped, so its number names no running process.
    const pid_t child = ::fork();
    if (child == 0)
        ::_exit(0);
    ::waitpid(child, nullptr, 0);
    return child;
}

QString Record(const QString &name)
{
    return UnfinishedRecordsFolder() + "/" + name;
}
} // namespace

class TestPublishedFile : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void bitsComeFromTheCallersMode_data()
    {
        QTest::addColumn<int>("umask");
        QTest::addColumn<QString>("kind");
        QTest::addColumn<int>("sourceBits");
        QTest::addColumn<int>("expected");
        // The rows expect 0666 with the umask cleared for "umask" (022 gives 0644, 077 gives
        // 0600), 0777 with it cleared for "executable" (0755), and the source's bits without
        // execute bits for "same" (0755 gives 0644). A missing source falls back to the umask rule
        // (027 gives 0640).
        QTest::newRow("export, umask 022") << 022 << "umask" << 0 << 0644;
        QTest::newRow("export, umask 077") << 077 << "umask" << 0 << 0600;
        QTest::newRow("export, umask 002") << 002 << "umask" << 0 << 0664;
        QTest::newRow("shortcut, umask 022") << 022 << "executable" << 0 << 0755;
        QTest::newRow("copy of a 0600 database, umask 022") << 022 << "same" << 0600 << 0600;
        QTest::newRow("copy of a 0640 database, umask 000") << 0 << "same" << 0640 << 0640;
        QTest::newRow("copy of a program file loses its execute bits") << 022 << "same" << 0755 << 0644;
        QTest::newRow("copy of a missing file, umask 027") << 027 << "same" << -1 << 0640;
    }

    void bitsComeFromTheCallersMode()
    {
        QFETCH(int, umask);
        QFETCH(QString, kind);
        QFETCH(int, sourceBits);
        QFETCH(int, expected);
        TestAppDir app(TestAppDir::Empty);
        ScopedUmask mask(mode_t(umask & 0777));
        QTemporaryDir source;
        const QString database = source.filePath("Data.db");
        // A negative sourceBits leaves the source file missing.
        if (sourceBits >= 0) {
            QVERIFY(WriteFile(database, "receipts"));
            QVERIFY(::chmod(QFile::encodeName(database).constData(), mode_t(sourceBits)) == 0);
        }
        const PublishedFileMode mode = kind == "umask"        ? PublishedFileMode::FromUmask()
                                       : kind == "executable" ? PublishedFileMode::ExecutableFromUmask()
                                                              : PublishedFileMode::SameAs(database);
        QTemporaryDir folder;
        const QString target = folder.filePath("收据.xlsx");
        // An older file of other bits: the new one has the bits asked for, not the old ones.
        QVERIFY(WriteFile(target, "older"));
        QVERIFY(::chmod(QFile::encodeName(target).constData(), 0600) == 0);

        PublishedFile file(target, mode, ExistingTarget::Replace);
        QCOMPARE(file.Create(), 0);
        // Never wider than it will be, from the first byte on.
        QCOMPARE(FileBits(file.TemporaryPath()) & ~expected, 0);
        QVERIFY(WriteFile(file.TemporaryPath(), "newer"));
        QCOMPARE(file.Publish(), 0);
        QCOMPARE(FileBits(target), expected);
        QCOMPARE(ReadFile(target), QByteArray("newer"));
        // After publishing, only the target is left in the folder and no record stays.
        QCOMPARE(Entries(folder.path()), QStringList{"收据.xlsx"});
        QCOMPARE(Entries(UnfinishedRecordsFolder()), QStringList());
    }

    void anExistingFileIsReplacedOrKept_data()
    {
        QTest::addColumn<bool>("keep");
        QTest::newRow("export replaces") << false;
        QTest::newRow("backup keeps") << true;
    }

    void anExistingFileIsReplacedOrKept()
    {
        QFETCH(bool, keep);
        TestAppDir app(TestAppDir::Empty);
        QTemporaryDir folder;
        const QString target = folder.filePath("Data_2026_12_14_01：00：00.bak");
        QVERIFY(WriteFile(target, "older"));
        PublishedFile file(target, PublishedFileMode::FromUmask(),
                           keep ? ExistingTarget::Keep : ExistingTarget::Replace);
        QCOMPARE(file.Create(), 0);
        QVERIFY(WriteFile(file.TemporaryPath(), "newer"));
        // With Keep, Publish reports EEXIST and the older content stays, yet the temporary is
        // still gone from the folder.
        QCOMPARE(file.Publish(), keep ? EEXIST : 0);
        QCOMPARE(ReadFile(target), keep ? QByteArray("older") : QByteArray("newer"));
        QCOMPARE(Entries(folder.path()), QStringList{QFileInfo(target).fileName()});
        QCOMPARE(Entries(UnfinishedRecordsFolder()), QStringList());
    }

    void aWriteNotPublishedLeavesNothing_data()
    {
        QTest::addColumn<bool>("folderInTheWay");
        QTest::newRow("dropped") << false;
        QTest::newRow("a folder has the name") << true;
    }

    void aWriteNotPublishedLeavesNothing()
    {
        QFETCH(bool, folderInTheWay);
        TestAppDir app(TestAppDir::Empty);
        QTemporaryDir folder;
        const QString target = folder.filePath("list.html");
        // A folder with the target's name makes Publish fail with EISDIR.
        if (folderInTheWay)
            QVERIFY(QDir(folder.path()).mkdir("list.html"));
        {
            PublishedFile file(target, PublishedFileMode::FromUmask(), ExistingTarget::Replace);
            QCOMPARE(file.Create(), 0);
            QVERIFY(WriteFile(file.TemporaryPath(), "<table>"));
            // An open writer has exactly one record.
            QCOMPARE(Entries(UnfinishedRecordsFolder()).size(), 1);
            if (folderInTheWay)
                QCOMPARE(file.Publish(), EISDIR);
        }
        // Leaving the block destroys the writer, which takes away the temporary and its record,
        // whether Publish failed or was never called.
        QCOMPARE(Entries(folder.path()), folderInTheWay ? QStringList{"list.html"} : QStringList());
        QCOMPARE(Entries(UnfinishedRecordsFolder()), QStringList());
    }

    void anyFileNameTakesATemporary_data()
    {
        QTest::addColumn<QString>("name");
        QTest::newRow("plain") << "收据.xlsx";
        QTest::newRow("place markers are text") << "报表%1%2.docx";
        QTest::newRow("as long as a name may be") << QString(80, QChar(0x7968)) + ".xlsx"; // 245 bytes
        QTest::newRow("hidden, blanks and a line break") << ".a b\nc.html";
    }

    void anyFileNameTakesATemporary()
    {
        QFETCH(QString, name);
        TestAppDir app(TestAppDir::Empty);
        QTemporaryDir folder;
        const QString target = folder.filePath(name);
        PublishedFile file(target, PublishedFileMode::FromUmask(), ExistingTarget::Replace);
        // The temporary's name is fixed at construction, before Create, and must pass
        // IsPublishTemporaryName for every kind of target name in the rows.
        QVERIFY(IsPublishTemporaryName(QFileInfo(file.TemporaryPath()).fileName()));
        QCOMPARE(file.Create(), 0);
        QVERIFY(WriteFile(file.TemporaryPath(), "rows"));
        QCOMPARE(file.Publish(), 0);
        QCOMPARE(Entries(folder.path()), QStringList{name});
        QCOMPARE(ReadFile(target), QByteArray("rows"));
    }

    void twoWritersOfOneTargetKeepApart()
    {
        TestAppDir app(TestAppDir::Empty);
        QTemporaryDir folder;
        const QString target = folder.filePath("Data_2026_12_14_01：00：00.bak");
        PublishedFile exitBackup(target, PublishedFileMode::FromUmask(), ExistingTarget::Keep);
        PublishedFile askedFor(target, PublishedFileMode::FromUmask(), ExistingTarget::Keep);
        // Two writers of one target get different temporaries. With Keep, the first to publish
        // wins and the second gets EEXIST.
        QVERIFY(exitBackup.TemporaryPath() != askedFor.TemporaryPath());
        QCOMPARE(exitBackup.Create(), 0);
        QVERIFY(WriteFile(exitBackup.TemporaryPath(), "first"));
        QCOMPARE(askedFor.Create(), 0);
        QVERIFY(WriteFile(askedFor.TemporaryPath(), "second"));
        QCOMPARE(exitBackup.Publish(), 0);
        QCOMPARE(askedFor.Publish(), EEXIST);
        QCOMPARE(ReadFile(target), QByteArray("first"));
        QCOMPARE(Entries(folder.path()), QStringList{QFileInfo(target).fileName()});
    }

    void theNextStartRemovesWhatAKilledWriterLeft()
    {
        TestAppDir app(TestAppDir::Empty);
        QTemporaryDir folder;
        QVERIFY(WriteFile(folder.filePath("precious.txt"), "the hotel's own file"));
        QVERIFY(KillWhileWriting(folder.filePath("list.docx")));
        QCOMPARE(Entries(folder.path()).size(), 3); // the file, our temporary and libzip's

        // Around it: what must stay.
        const pid_t dead = DeadPid();
        // Temporaries are named ".<target>.<pid>.tmp". Here a link of that pattern points at
        // precious.txt.
        const QString deadName = QStringLiteral(".link.xlsx.%1.tmp").arg(dead);
        // a name of the pattern that is a link: neither it nor what it points to is removed
        QVERIFY(QFile::link(folder.filePath("precious.txt"), folder.filePath(deadName)));
        // a temporary without a record (a writer of another installation)
        const QString unrecorded = QStringLiteral(".other.xlsx.%1.tmp").arg(dead);
        QVERIFY(WriteFile(folder.filePath(unrecorded), "x"));
        // records of a dead writer naming a link and a file that is no temporary, and one
        // that is no record at all
        QVERIFY(WriteFile(Record("link"),
                          QByteArray::number(dead) + " 0\n" + QFile::encodeName(folder.filePath(deadName))));
        QVERIFY(WriteFile(Record("precious"), QByteArray::number(dead) + " 0\n"
                                                  + QFile::encodeName(folder.filePath("precious.txt"))));
        QVERIFY(WriteFile(Record("garbage"), "not a record"));
        // a writer of this process, still at work
        PublishedFile live(folder.filePath("live.html"), PublishedFileMode::FromUmask(),
                           ExistingTarget::Replace);
        QCOMPARE(live.Create(), 0);

        // Only the killed writer's temporary and the file beside it are removed. The link, the
        // unrecorded temporary and the live writer's temporary stay.
        QCOMPARE(RemoveUnfinishedTemporaries(), 2);
        QStringList kept{deadName, unrecorded, QFileInfo(live.TemporaryPath()).fileName(), "precious.txt"};
        kept.sort();
        QCOMPARE(Entries(folder.path()), kept);
        QCOMPARE(ReadFile(folder.filePath("precious.txt")), QByteArray("the hotel's own file"));
        // The records of dead writers are all gone, the unreadable one too; only the live writer's
        // record remains.
        QCOMPARE(Entries(UnfinishedRecordsFolder()).size(), 1); // the live writer's
        // A second run finds nothing, and the live writer, though it runs in this process, is left
        // alone.
        QCOMPARE(RemoveUnfinishedTemporaries(), 0);
        live.Discard();
        QCOMPARE(Entries(UnfinishedRecordsFolder()), QStringList());
    }

    void aPidTakenAgainIsNotTheWriter()
    {
        // The record's process ended and its number went to another process (here this
        // one): the start time tells them apart.
        TestAppDir app(TestAppDir::Empty);
        QTemporaryDir folder;
        // The name is built with this process's own number, so the process in the record is
        // running.
        const QString temporary = folder.filePath(QStringLiteral(".list.xlsx.%1.tmp").arg(::getpid()));
        QVERIFY(WriteFile(temporary, "half"));
        QVERIFY(QDir().mkpath(UnfinishedRecordsFolder()));
        QVERIFY(WriteFile(Record("reused"),
                          QByteArray::number(::getpid()) + " 1\n" + QFile::encodeName(temporary)));
        // Removed because the record's second number does not match the start time of the running
        // process with that number.
        QCOMPARE(RemoveUnfinishedTemporaries(), 1);
        QCOMPARE(Entries(folder.path()), QStringList());
        QCOMPARE(Entries(UnfinishedRecordsFolder()), QStringList());
    }

    void eachProgramStartsWithTheCleanup_data()
    {
        QTest::addColumn<QString>("program");
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<bool>("staysOpen");
        // staysOpen marks a program that waits at its login window and must be killed. The other
        // runs with --help and must exit with 0.
        QTest::newRow("the desk") << QStringLiteral(PIAOFANG) << QStringList() << true;
        QTest::newRow("piaofangctl") << QStringLiteral(PIAOFANGCTL) << QStringList{"--help"} << false;
    }

    void eachProgramStartsWithTheCleanup()
    {
        QFETCH(QString, program);
        QFETCH(QStringList, arguments);
        QFETCH(bool, staysOpen);
        // An installation of its own: a program keeps its records below its own folder.
        QTemporaryDir installation;
        // Running a copy makes the temporary folder its installation, so its records live there.
        const QString copy = installation.filePath(QFileInfo(program).fileName());
        QVERIFY(QFile::copy(program, copy));
        QVERIFY(QDir(installation.path()).mkpath("Data"));
        QTemporaryDir folder;
        // The forked writer records under the copy's installation; the app folder is reset right
        // after so later tests are not affected.
        SetAppDir(installation.path());
        const bool killed = KillWhileWriting(folder.filePath("list.docx"));
        SetAppDir(QString());
        QVERIFY(killed);
        // Two entries are left: the killed writer's temporary and the file beside it.
        QCOMPARE(Entries(folder.path()).size(), 2);

        QProcess started;
        started.start(copy, arguments);
        QVERIFY(started.waitForStarted());
        if (staysOpen) {
            // Before its login window; the login then waits for the operator.
            QTRY_VERIFY_WITH_TIMEOUT(Entries(folder.path()).isEmpty(), 60000);
            started.kill();
        }
        QVERIFY(started.waitForFinished(60000));
        if (!staysOpen)
            QCOMPARE(started.exitCode(), 0);
        QCOMPARE(Entries(folder.path()), QStringList());
        // The copy's records folder is empty too, so the cleanup removed the killed writer's
        // record along with its files.
        QCOMPARE(Entries(installation.filePath("Data/Cache/unfinished")), QStringList());
    }
};

QTEST_GUILESS_MAIN(TestPublishedFile)
#include "tst_publishedfile.moc"
