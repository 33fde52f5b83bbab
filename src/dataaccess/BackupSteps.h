#pragma once

#include "dataaccess/DatabaseBackups.h"

#include <QString>

// What the backups of both engines share: the words of their reasons, the checks of the
// chosen folder and file, and the file's kind by its first bytes. Only for the engines'
// own files (SqliteBackups, PostgresBackups).

namespace BackupSteps {

// The built-in text in the operator's language (SetBackupWords); the texts are looked up
// before their place holders are filled, as everywhere else.
QString TranslateText(const QString &text);
// A system error number of a file operation, in the operator's words.
QString FileErrorText(int errorNumber);

inline MaintenanceOutcome Failed(const QString &reason)
{
    return {false, reason, {}};
}

// Makes folder when it is missing (one level only) and removes what killed writers left
// in it; the reason when there is no folder to write into or fileName is taken there.
// target gets the path the backup is to have.
QString PrepareFolder(const QString &folder, const QString &fileName, QString *target);
// Why a publish (PublishedFile::Publish's error number) of the backup fileName failed.
QString PublishProblem(int errorNumber, const QString &fileName);
// Why a file chosen to be checked or restored cannot be a backup at all (missing, or not a
// regular file: a FIFO or a device would block the reader for ever); empty when it is
// there. Asks the file system only, never opens the file.
QString FileProblem(const QString &file);

// The first bytes of a regular file (fewer when it is shorter); empty for anything else,
// which is never waited on.
QByteArray FileStart(const QString &file, int bytes);
// A dump in PostgreSQL's custom format starts with "PGDMP", which no SQLite file does.
bool IsServerDumpFile(const QString &file);
bool IsSqliteFile(const QString &file);

} // namespace BackupSteps
