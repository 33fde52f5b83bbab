// The backup of a large database against a plain `cp` of the same file.
//
// Goal: the backup without its check takes at most 1.3 times as long as `cp` of the same
// file (the check, PRAGMA integrity_check on the copy, is timed apart: it reads every
// page once more and is what makes the backup trustworthy).
//
//   bench_backup [megabytes] [pairs] [folder]     (defaults: 1024, 5, a temporary folder)
//
// The two sides run interleaved on the same file (cp, backup, cp, backup, …), so the page
// cache and the disk treat both alike; each prints its median and minimum.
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

struct Times
{
    std::vector<double> Values;
    double Median() const
    {
        std::vector<double> sorted = Values;
        std::sort(sorted.begin(), sorted.end());
        return sorted[sorted.size() / 2];
    }
    double Minimum() const { return *std::min_element(Values.begin(), Values.end()); }
};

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

double Milliseconds(const QElapsedTimer &timer)
{
    return double(timer.nsecsElapsed()) / 1e6;
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const QStringList arguments = app.arguments();
    const int megabytes = arguments.size() > 1 ? arguments[1].toInt() : 1024;
    const int pairs = arguments.size() > 2 ? arguments[2].toInt() : 5;
    QTemporaryDir temporary(arguments.size() > 3 ? arguments[3] + "/bench_backup-XXXXXX" : QString());
    if (!temporary.isValid() || megabytes < 1 || pairs < 1) {
        std::fprintf(stderr, "usage: bench_backup [megabytes] [pairs] [folder]\n");
        return 2;
    }
    const QString database = temporary.filePath("Data.db");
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
    Times cp, backup, check;
    const std::unique_ptr<DatabaseBackups> backups = MakeSqliteBackups(database);
    for (int pair = 0; pair < pairs; ++pair) {
        const QString copy = copies + "/copy.db";
        QElapsedTimer timer;
        timer.start();
        if (QProcess::execute("cp", {database, copy}) != 0)
            return 1;
        // Both sides end with their data on the disk.
        QProcess::execute("sync", {copy});
        cp.Values.push_back(Milliseconds(timer));
        QFile::remove(copy);

        BackupOptions options;
        options.Check = false;
        timer.restart();
        const MaintenanceOutcome made
            = backups->Backup(copies, QStringLiteral("backup%1.bak").arg(pair), options);
        backup.Values.push_back(Milliseconds(timer));
        if (!made.Ok) {
            std::fprintf(stderr, "backup failed: %s\n", qUtf8Printable(made.Reason));
            return 1;
        }
        timer.restart();
        const MaintenanceOutcome verdict = backups->Verify(made.File, {});
        check.Values.push_back(Milliseconds(timer));
        if (!verdict.Ok)
            return 1;
        QFile::remove(made.File);
    }

    std::printf("%-28s %10s %10s\n", "", "median ms", "min ms");
    std::printf("%-28s %10.0f %10.0f\n", "cp + sync", cp.Median(), cp.Minimum());
    std::printf("%-28s %10.0f %10.0f\n", "backup (without the check)", backup.Median(), backup.Minimum());
    std::printf("%-28s %10.0f %10.0f\n", "check of the copy", check.Median(), check.Minimum());
    const double ratio = backup.Median() / cp.Median();
    std::printf("backup / cp: %.2f (median), %.2f (minimum); goal at most 1.30: %s\n", ratio,
                backup.Minimum() / cp.Minimum(), ratio <= 1.3 ? "met" : "NOT met");
    return 0;
}
