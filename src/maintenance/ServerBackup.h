#pragma once

#include "dataaccess/ServerDatabase.h"
#include "maintenance/DatabaseBackup.h"

#include <QDateTime>
#include <QString>
#include <QStringList>

#include <optional>

// Backups of a server database, made and put back by PostgreSQL's own tools (pg_dump and
// pg_restore, from the PATH or the installed PostgreSQL). A dump goes through the same
// steps as a copy of the local file: the same stamped name in the same folder, written
// under a temporary name, checked, synced and only then named. The password reaches the
// tools through a password file of this process alone, never on a command line.

// Whether the file starts with the signature of a dump in the custom format ("PGDMP"),
// which no SQLite file does.
bool IsServerDumpFile(const QString &file);

// A dump of the server's database into folder (made when missing, one level only). With
// options.Check the dump is read through once before it gets its name.
MaintenanceOutcome BackupServerDatabase(const ServerSettings &server, const QString &folder,
                                        const QDateTime &moment, const BackupOptions &options = {});

// A dump that may be put back: pg_restore reads its table of contents, finds the six
// tables there and reads every block of data to the end.
MaintenanceOutcome VerifyServerDump(const QString &file, const CopyProgress &progress = {});

// The other sessions on the server's database, one line each: program, account and
// address. nullopt (with error) when the server cannot be asked.
std::optional<QStringList> OtherServerSessions(const ServerSettings &server, QString *error);

// Puts the dump back into the server's database: checks it, refuses while other sessions
// are on the database (naming them), keeps a dump of what it replaces in
// options.BackupFolder, then restores in one transaction, so a failure leaves the
// database as it was. The program's own connection is let go first.
MaintenanceOutcome RestoreServerDatabase(const ServerSettings &server, const QString &dumpFile,
                                         const RestoreOptions &options);
