#pragma once

#include "dataaccess/DatabaseBackups.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

// The one door to the backups: the backup window, the exit backup, the restore window and
// piaofangctl come here, and it hands each request to the backups of the database in use
// (the local file's or the server's, dataaccess/DatabaseBackups.h). It names the files and
// keeps the folder.

// "Data_yyyy_MM_dd_HH：mm：ss.bak", with full-width colons (a colon is no good in a file
// name on every system the folder may be copied to).
QString BackupFileName(const QDateTime &moment);
// The copy of the database a restore replaces: "Data_yyyy_MM_dd_HH：mm：ss_还原前.bak".
QString SafetyCopyFileName(const QDateTime &moment);
// The moment a backup's name carries; invalid for any other name.
QDateTime BackupMoment(const QString &fileName);
bool IsSafetyCopyName(const QString &fileName);

// A copy of the database into folder under fileName (made when missing, one level only).
MaintenanceOutcome BackupDatabase(const QString &folder, const QString &fileName,
                                  const BackupOptions &options = {});
// Whether file can be put back into the database in use: a backup of the other kind of
// database is refused with the reason.
MaintenanceOutcome VerifyBackupFile(const QString &file, const CopyProgress &progress = {});
// Puts the backup in place of the database in use, keeping SafetyCopyFileName(moment) of
// what it replaces in backupFolder.
MaintenanceOutcome RestoreDatabase(const QString &file, const QString &backupFolder, const QDateTime &moment,
                                   const CopyProgress &progress = {});
// Why a restore waits while another copy of the program (or piaofangctl) holds the data
// folder, in the operator's words.
QString DataFolderInUseReason(const QString &dataFolder);
// RestoreDatabase from inside the program: its own hold on its data folder turns into the
// folder alone first, so a second copy on the same folder never goes on writing into the
// replaced file; refused (InUse, with DataFolderInUseReason) while one is there. After a
// restore the folder stays held alone until the program ends.
MaintenanceOutcome RestoreDatabaseHoldingTheFolderAlone(const QString &file, const QString &backupFolder,
                                                        const QDateTime &moment,
                                                        const CopyProgress &progress = {});
// The database in use, as piaofangctl names it.
QString DatabaseInUseName();

struct BackupEntry
{
    QString File;
    QDateTime Moment;
    qint64 Size = 0;
    bool SafetyCopy = false;
    bool Intact = false; // only when listed with verify
    QString Reason;
};

// The backups of a folder, oldest first.
QList<BackupEntry> ListBackups(const QString &folder, bool verify);
// Removes the oldest regular backups beyond keep (safety copies of restores stay); false
// with error when one could not be removed. removed gets the files that went.
bool RemoveOldBackups(const QString &folder, int keep, QStringList *removed, QString *error);
