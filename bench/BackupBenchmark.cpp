// The backup of a large database, as the operator waits for it, against a plain `cp` and
// `sync` of the same file.
//
// Goal: the backup with its checks (quick_check of the source, the copy, the check of the
// copy before it gets its name) takes at most 1.5 times as long as `cp` + `sync` of the
// same file.
//
//   bench_backup [megabytes] [pairs] [folder]     (defaults: 1024, 9, a temporary folder;
//                                                  at least 9 pairs)
//
// The two sides run interleaved on the same file (backup, cp, backup, cp, …), so the page
// cache and the disk treat both alike; each prints its median and minimum, and the ratio
// is taken per pair.
#include "BenchFigures.h"
#include "common/AppPaths.h"
#include "dataaccess/ADOHelper.h"
#include "dataaccess/Database.h"
#include "dataaccess/DatabaseBackups.h"
#include "dataaccess/DatabaseSchema.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <sqlite3.h>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

// Receipts-like rows until the file has the size asked for.
bool Fill(const QString &file, int megabytes)
{
    sqlite3 *handle = nullptr;
    if (sqlite3_open(QFile::encodeName(file).constData(), &handle) != SQLITE_OK)
        return false;
    const QByteArray sql = "PRAGMA journal_mode=OFF; PRAGMA synchronous=OFF; BEGIN; "
                           "with recursive n(i) as (select 1 union all select i + 1 from n where i < "
                           + QByteArray::number(qint64(megabytes) * 1024)
                           + ") insert into tb_Remark(Name) select hex(randomblob(450)) from n; COMMIT;";
    const bool ok = sqlite3_exec(handle, sql.constData(), nullptr, nullptr, nullptr) == SQLITE_OK;
    sqlite3_close(handle);
    return ok;
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const QStringList arguments = app.arguments();
    const int megabytes = arguments.size() > 1 ? arguments[1].toInt() : 1024;
    const int pairs = PairsAtLeast(arguments.size() > 2 ? arguments[2].toInt() : 9);
    QTemporaryDir temporary(arguments.size() > 3 ? arguments[3] + "/bench_backup-XXXXXX" : QString());
    if (!temporary.isValid() || megabytes < 1 || pairs < 1) {
        std::fprintf(stderr, "usage: bench_backup [megabytes] [pairs] [folder]\n");
        return 2;
    }
    // The database is the program's own, open as at the desk, so the backup takes the
    // operator's path: the check of the open database first.
    SetAppDir(temporary.path());
    QDir().mkpath(temporary.filePath("Data"));
    const QString database = DatabaseFilePath();
    QString error;
    std::printf("filling %d MB ...\n", megabytes);
    std::fflush(stdout);
    if (!CreateDatabaseFromSchema(QStringLiteral(PIAOFANG_SOURCE_DIR "/Data/schema.sql"), database, &error)
        || !Fill(database, megabytes)) {
        std::fprintf(stderr, "could not make the database: %s\n", qPrintable(error));
        return 1;
    }
    std::printf("database: %.0f MB\n", double(QFileInfo(database).size()) / (1024 * 1024));

    const QString copies = temporary.filePath("copies");
    QDir().mkpath(copies);
    if (!TestConnection(3)) {
        std::fprintf(stderr, "could not open the database\n");
        return 1;
    }
    const std::unique_ptr<DatabaseBackups> backups = CurrentDatabase().Backups();
    const QString copy = copies + "/copy.db";
    int made = 0;
    bool failed = false;
    const PairTimes times = Interleave(
        pairs,
        [&] {
            MaintenanceOutcome backup;
            const double ms = TimeMs([&] {
                backup = backups->Backup(copies, QStringLiteral("backup%1.bak").arg(made++), BackupOptions());
            });
            if (!backup.Ok) {
                std::fprintf(stderr, "backup failed: %s\n", qUtf8Printable(backup.Reason));
                failed = true;
            }
            QFile::remove(backup.File);
            return ms;
        },
        [&] {
            QFile::remove(copy); // cp writes a new file, as the backup does
            return TimeMs([&] {
                // Both sides end with their data on the disk.
                failed = failed || QProcess::execute("cp", {database, copy}) != 0
                         || QProcess::execute("sync", {copy}) != 0;
            });
        });
    CloseDatabaseConnection();
    if (failed)
        return 1;
    PrintPairs(-1, "backup_with_its_checks", "cp_and_sync", "ratio_checked_backup_to_cp", times, "ms", "goal", 1.5);
    return 0;
}
