#pragma once

#include <QDateTime>
#include <QString>

#include <functional>
#include <memory>

struct ServerSettings;

// Backups of the database a desk works on, each engine in its own way: a checked copy of
// the SQLite file, or a pg_dump of the server's database. Both give the same stamped names
// in the same folder and go through the same publish steps (common/PublishedFile.h);
// maintenance/Backups.h is the door the windows, the exit backup and piaofangctl use.

// Pages (or blocks) done so far and in all, for a progress bar; (0, 0) while a file is checked.
using CopyProgress = std::function<void(int done, int total)>;

struct MaintenanceOutcome
{
    bool Ok = false;
    QString Reason; // why not, in the operator's words
    QString File;   // the file made: the backup, or the safety copy of a restore
};

struct BackupOptions
{
    // Check the source before and every copy before it gets its name.
    bool Check = true;
    QString FileName; // empty: the stamped name of the moment
    CopyProgress Progress;
};

struct RestoreOptions
{
    QString BackupFolder; // where the safety copy goes
    QDateTime Moment;     // the stamp of the safety copy
    CopyProgress Progress;
};

class DatabaseBackups
{
public:
    virtual ~DatabaseBackups() = default;
    // A copy of the database into folder under fileName (made when missing, one level only);
    // an existing file of the name is never overwritten.
    virtual MaintenanceOutcome Backup(const QString &folder, const QString &fileName,
                                      const BackupOptions &options) const = 0;
    // Whether file can be put back into this database: a backup of the other engine's kind
    // is refused with the reason.
    virtual MaintenanceOutcome Verify(const QString &file, const CopyProgress &progress) const = 0;
    // Checks file, keeps a safety copy of what it replaces, then replaces the database in
    // one step; any failure leaves the database as it was.
    virtual MaintenanceOutcome Restore(const QString &file, const RestoreOptions &options) const = 0;
};

// The backups of the local file at databaseFile, and of a server database.
std::unique_ptr<DatabaseBackups> MakeSqliteBackups(const QString &databaseFile);
std::unique_ptr<DatabaseBackups> MakePostgresBackups(const ServerSettings &server);
