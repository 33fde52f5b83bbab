/*
 * Hands each backup, check and restore request to the DatabaseBackups object of the database in
 * use, and itself names, lists and prunes the backup files. The names carry a stamp with
 * full-width colons that BackupMoment parses back. ListBackups uses that stamp both to skip
 * unrelated files and to order the list, and RemoveOldBackups works on that list.
 * RestoreDatabaseHoldingTheFolderAlone wraps RestoreDatabase in an exclusive hold on the data
 * folder.
 */
#include "Backups.h"

#include "common/AppPaths.h"
#include "connection/DataFolderLock.h"
#include "core/FileProblems.h"
#include "dataaccess/Database.h"
#include "localisation/LanguageHelper.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

namespace {

const QString StampFormat = QStringLiteral("yyyy_MM_dd_HH：mm：ss");
const QString SafetySuffix = QStringLiteral("_还原前");

// The reasons the backups give follow the interface language, as the texts of the
// windows showing them do.
[[maybe_unused]] const bool WordsHandedDown = [] {
    // Runs while this file's statics are initialised, so the backups layer words its reasons
    // through TranslateText and FileErrorText.
    SetBackupWords({TranslateText, FileErrorText});
    return true;
}();

std::unique_ptr<DatabaseBackups> CurrentBackups()
{
    // A new object on every call, so each request follows whichever database is current at that
    // moment; ListBackups keeps one for its whole loop.
    return CurrentDatabase().Backups();
}

} // namespace

QString BackupFileName(const QDateTime &moment)
{
    return QStringLiteral("Data_") + moment.toString(StampFormat) + QStringLiteral(".bak");
}

QString SafetyCopyFileName(const QDateTime &moment)
{
    return QStringLiteral("Data_") + moment.toString(StampFormat) + SafetySuffix + QStringLiteral(".bak");
}

QDateTime BackupMoment(const QString &fileName)
{
    // Matches only the two shapes the functions above produce. The stamp must also parse under
    // StampFormat: a month of 13 passes the pattern, but fromString then gives an invalid moment
    // and the name is skipped.
    static const QRegularExpression pattern(
        QStringLiteral("^Data_(\\d{4}_\\d\\d_\\d\\d_\\d\\d：\\d\\d：\\d\\d)(_还原前)?\\.bak$"));
    const QRegularExpressionMatch match = pattern.match(fileName);
    if (!match.hasMatch())
        return {};
    return QDateTime::fromString(match.captured(1), StampFormat);
}

bool IsSafetyCopyName(const QString &fileName)
{
    // A name that ends in the suffix but has no valid stamp is not a safety copy.
    return BackupMoment(fileName).isValid() && fileName.endsWith(SafetySuffix + QStringLiteral(".bak"));
}

MaintenanceOutcome BackupDatabase(const QString &folder, const QString &fileName,
                                  const BackupOptions &options)
{
    return CurrentBackups()->Backup(folder, fileName, options);
}

MaintenanceOutcome VerifyBackupFile(const QString &file, const CopyProgress &progress)
{
    return CurrentBackups()->Verify(file, progress);
}

MaintenanceOutcome RestoreDatabase(const QString &file, const QString &backupFolder, const QDateTime &moment,
                                   const CopyProgress &progress)
{
    // The restore options carry the backup folder, the safety copy's name stamped with moment, and
    // progress.
    return CurrentBackups()->Restore(file, {backupFolder, SafetyCopyFileName(moment), progress});
}

QString DataFolderInUseReason(const QString &dataFolder)
{
    return TranslateText(QStringLiteral("竹砾票坊正在使用这个数据目录，请先退出程序再还原：%1"))
        .arg(QDir::toNativeSeparators(QDir::cleanPath(dataFolder)));
}

MaintenanceOutcome RestoreDatabaseHoldingTheFolderAlone(const QString &file, const QString &backupFolder,
                                                        const QDateTime &moment, const CopyProgress &progress)
{
    const QString folder = DataDir();
    DataFolderLock *held = DataFolderLock::OfThisProgram();
    // A process that holds none (a test driving the window) takes the folder for the restore.
    std::unique_ptr<DataFolderLock> own;
    // With the program's lock, TryAlone turns its shared hold into an exclusive one. Without it,
    // an exclusive lock is taken just for this call and released when own leaves scope. Either
    // failure means another copy holds the folder.
    if (held ? !held->TryAlone()
             : !(own = DataFolderLock::Acquire(folder, DataFolderLock::Mode::Exclusive, false))) {
        MaintenanceOutcome refused;
        refused.Reason = DataFolderInUseReason(folder);
        refused.InUse = true;
        return refused;
    }
    const MaintenanceOutcome outcome = RestoreDatabase(file, backupFolder, moment, progress);
    // Restored, the program ends; a copy that starts meanwhile waits for that.
    if (!outcome.Ok && held)
        held->BackToShared();
    return outcome;
}

QString DatabaseInUseName()
{
    return CurrentBackups()->DatabaseName();
}

QList<BackupEntry> ListBackups(const QString &folder, bool verify)
{
    const std::unique_ptr<DatabaseBackups> backups = CurrentBackups();
    QList<BackupEntry> entries;
    const QFileInfoList files
        = QDir(folder).entryInfoList({QStringLiteral("Data_*.bak")}, QDir::Files, QDir::Name);
    for (const QFileInfo &file : files) {
        BackupEntry entry;
        entry.Moment = BackupMoment(file.fileName());
        if (!entry.Moment.isValid())
            continue;
        entry.File = file.absoluteFilePath();
        entry.Size = file.size();
        entry.SafetyCopy = IsSafetyCopyName(file.fileName());
        if (verify) {
            const MaintenanceOutcome verdict = backups->Verify(entry.File, {});
            entry.Intact = verdict.Ok;
            entry.Reason = verdict.Reason;
        }
        entries.append(entry);
    }
    // stable_sort keeps name order among equal moments, such as a backup and a safety copy with
    // the same stamp.
    std::stable_sort(entries.begin(), entries.end(),
                     [](const BackupEntry &a, const BackupEntry &b) { return a.Moment < b.Moment; });
    return entries;
}

bool RemoveOldBackups(const QString &folder, int keep, QStringList *removed, QString *error)
{
    QList<BackupEntry> regular;
    for (const BackupEntry &entry : ListBackups(folder, false)) {
        if (!entry.SafetyCopy)
            regular.append(entry);
    }
    // Deletes from the oldest. With seven regular backups and keep 5, i runs over 0 and 1, so two
    // files go; a keep of 0 removes every regular backup.
    for (qsizetype i = 0; i + keep < regular.size(); ++i) {
        // Stops at the first file that cannot be removed; removed already lists the ones deleted
        // before it.
        if (!QFile::remove(regular[i].File)) {
            *error = TranslateText(QStringLiteral("无法删除旧备份：%1")).arg(regular[i].File);
            return false;
        }
        removed->append(regular[i].File);
    }
    return true;
}
