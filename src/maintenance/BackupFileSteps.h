#pragma once

#include <QString>

// The steps every backup file goes through, whatever wrote its bytes: written under a
// temporary name of this process, synced, then given its final name without ever
// replacing a file of that name. Shared by the copies of the local database and the
// dumps of a server database.

// False with the reason, in the operator's words, when the name is taken or the rename fails.
bool PublishBackupFile(const QString &temporary, const QString &final, QString *reason);
bool SyncBackupPath(const QString &path, bool directory);
// ".<finalName>.<pid>.tmp": hidden, and removed by RemoveStaleBackupTemporaries once the
// process that wrote it is gone.
QString BackupTemporaryName(const QString &finalName);
void RemoveStaleBackupTemporaries(const QString &folder);
// Why a file given to be checked or restored cannot be a backup at all (missing, or not a
// file), in the operator's words; empty when it is there.
QString BackupFileProblem(const QString &file);
