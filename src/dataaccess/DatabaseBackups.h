#pragma once

#include <QString>

#include <functional>
#include <memory>

struct ServerSettings;

// Backups of the database a desk works on, each engine in its own way: a checked copy of
// the SQLite file, or a pg_dump of the server's database. Both give the same names in the
// same folder and go through the same publish steps (common/PublishedFile.h): a backup
// gets its name only once it is complete, checked and on the disk, and a restore replaces
// the database in one step, after checking the chosen file and keeping a copy of what it
// replaces. maintenance/Backups.h is the door the windows, the exit backup and piaofangctl
// use; it names the files.

// Pages (or blocks) done so far and in all, for a progress bar; (0, 0) while a file is checked.
using CopyProgress = std::function<void(int done, int total)>;

struct MaintenanceOutcome
{
    bool Ok = false;
    QString Reason; // why not, in the operator's words
    QString File;   // the file made: the backup, or the safety copy of a restore
    // Refused because others work on the database (other sessions on a server): a script
    // may try again later.
    bool InUse = false;
};

struct BackupOptions
{
    // Check the source before and every copy before it gets its name (SQLite's
    // quick_check and integrity_check; a dump is read through by pg_restore).
    bool Check = true;
    CopyProgress Progress;
};

struct RestoreOptions
{
    QString BackupFolder;   // where the safety copy goes
    QString SafetyCopyName; // its name in that folder
    CopyProgress Progress;
};

class DatabaseBackups
{
public:
    virtual ~DatabaseBackups() = default;
    // A copy of the database into folder under fileName (made when missing, one level only);
    // an existing file of the name is never overwritten. The copy's permission bits are
    // never wider than the database's.
    virtual MaintenanceOutcome Backup(const QString &folder, const QString &fileName,
                                      const BackupOptions &options) const = 0;
    // Whether file can be put back into this database: a backup of the other engine's kind
    // is refused with the reason.
    virtual MaintenanceOutcome Verify(const QString &file, const CopyProgress &progress) const = 0;
    // Checks file, keeps a safety copy of what it replaces, then replaces the database in
    // one step; any failure leaves the database as it was. The program's own connection is
    // let go first; the next statement opens the restored database.
    virtual MaintenanceOutcome Restore(const QString &file, const RestoreOptions &options) const = 0;
    // The database a restore replaces, for piaofangctl's line that says it was done (its
    // lines are Chinese only): the file's path, or 服务器上的数据库“name”.
    virtual QString DatabaseName() const = 0;
};

// The backups of the local file at databaseFile, and of a server database. When
// databaseFile is the program's own database (DatabaseFilePath()), its backup reads
// through the program's connection and first checks the file, as the start does.
std::unique_ptr<DatabaseBackups> MakeSqliteBackups(const QString &databaseFile);
std::unique_ptr<DatabaseBackups> MakePostgresBackups(const ServerSettings &server);

// The reasons are in the operator's language, but the language files sit above the data
// layer: the door hands down how a built-in text is translated and how a system error
// number reads. Until it does, the built-in texts are given.
struct BackupWords
{
    std::function<QString(const QString &)> Translate;
    std::function<QString(int errorNumber)> FileError;
};
void SetBackupWords(BackupWords words);
