/*
 * Makes the closing backup into the backup folder, keeps its failure in a setting for the next
 * start to report, and holds a process-wide flag that turns the backup off once set.
 */
#include "ExitBackup.h"

#include "common/ReceiptRecords.h"
#include "core/IniHelper.h"
#include "maintenance/BackupFolder.h"

MaintenanceOutcome BackupIntoBackupFolder(const QDateTime &moment, const CopyProgress &progress)
{
    BackupOptions options;
    options.Progress = progress;
    return BackupDatabase(BackupFolder(), BackupFileName(moment), options);
}

void RememberExitBackup(const MaintenanceOutcome &outcome, const QDateTime &moment)
{
    // A success stores an empty text, which clears an earlier failure.
    const QString failure
        = outcome.Ok ? QString() : moment.toString(DateTimeFormat) + QLatin1Char(' ') + outcome.Reason;
    // Written only when changed, so repeated successes leave the setting untouched.
    if (ReadSetting(Settings::LastExitBackupFailure) != failure)
        WriteSetting(Settings::LastExitBackupFailure, failure);
}

QString LastExitBackupFailureMessage()
{
    const QString failure = ReadSetting(Settings::LastExitBackupFailure);
    return failure.isEmpty() ? QString() : QStringLiteral("上次退出时备份失败：") + failure;
}

namespace {
bool &Suppressed()
{
    // Starts false; nothing here resets it, so suppression lasts until the process ends.
    static bool suppressed = false;
    return suppressed;
}
} // namespace

void SuppressExitBackup()
{
    Suppressed() = true;
}

bool IsExitBackupSuppressed()
{
    return Suppressed();
}
