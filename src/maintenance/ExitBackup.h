#pragma once

#include "maintenance/Backups.h"

#include <QDateTime>
#include <QString>

// The backup made into BackupFolder() every time the desk closes. It stays silent, so its
// failure is written down and the next start says so: a backup that keeps failing must
// not go unnoticed for months.
MaintenanceOutcome BackupIntoBackupFolder(const QDateTime &moment, const CopyProgress &progress = {});
void RememberExitBackup(const MaintenanceOutcome &outcome, const QDateTime &moment);
// "上次退出时备份失败：…" with the time and the reason; empty when the last one succeeded.
QString LastExitBackupFailureMessage();

// After a restore the program ends without the backup at close: the restored file is
// already a backup, and a copy of it would carry the time of the restore as its name.
void SuppressExitBackup();
bool IsExitBackupSuppressed();
