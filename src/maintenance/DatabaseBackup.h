#pragma once

#include "dataaccess/DatabaseSchema.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

struct sqlite3;

// Copies of the receipts database that a hotel can count on: a backup gets its final name
// only once it is complete, checked and on the disk, and a restore replaces the database
// in one step, after checking the chosen file and keeping a copy of what it replaces. A
// power cut or a kill at any moment leaves either the old state or the new one.

// Pages copied so far and in all, for a progress bar; (0, 0) while a file is checked.
using CopyProgress = std::function<void(int done, int total)>;

struct MaintenanceOutcome
{
    bool Ok = false;
    QString Reason; // why not, in the operator's words
    QString File;   // the file made: the backup, or the safety copy of a restore
};


// "Data_yyyy_MM_dd_HH：mm：ss.bak", with full-width colons (a colon is no good in a file
// name on every system the folder may be copied to).
QString BackupFileName(const QDateTime &moment);
// The copy of the database a restore replaces: "Data_yyyy_MM_dd_HH：mm：ss_还原前.bak".
QString SafetyCopyFileName(const QDateTime &moment);
// The moment a backup's name carries; invalid for any other name.
QDateTime BackupMoment(const QString &fileName);
bool IsSafetyCopyName(const QString &fileName);

struct BackupOptions
{
    // Of the open database, PRAGMA quick_check before the copy; of every copy, PRAGMA
    // integrity_check before it gets its name.
    bool Check = true;
    QString FileName; // empty: BackupFileName of the moment
    CopyProgress Progress;
};

// A copy of the program's open database into folder (made when missing, one level only),
// consistent even while another program writes. An existing file of the name is never
// overwritten.
MaintenanceOutcome BackupOpenDatabase(const QString &folder, const QDateTime &moment,
                                      const BackupOptions &options = {});
// The same from a database file, opened only for reading.
MaintenanceOutcome BackupDatabaseFile(const QString &databaseFile, const QString &folder,
                                      const QDateTime &moment, const BackupOptions &options = {});

// A file that may be put back: an SQLite database that passes integrity_check and holds
// the six tables with their columns.
MaintenanceOutcome VerifyBackupFile(const QString &file);
MaintenanceOutcome VerifyBackupFile(const QString &file, const CopyProgress &progress);

struct RestoreOptions
{
    QString BackupFolder; // where the safety copy goes
    QDateTime Moment;     // the stamp of the safety copy
    CopyProgress Progress;
};

// Puts the backup in place of databaseFile: checks it, writes the safety copy, copies it
// beside the database, checks the copy and renames it over the database. Any failure
// leaves databaseFile as it was. The program's own connection is let go first; the next
// statement opens the restored file.
MaintenanceOutcome RestoreDatabase(const QString &backupFile, const QString &databaseFile,
                                   const RestoreOptions &options);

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
// Removes the oldest regular backups beyond keep (safety copies of restores stay); the
// removed files, or nullopt-like false with error when one could not be removed.
bool RemoveOldBackups(const QString &folder, int keep, QStringList *removed, QString *error);
