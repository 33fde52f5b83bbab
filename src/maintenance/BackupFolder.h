#pragma once

#include <QString>

// The folder the database is copied into on every exit and on demand. Read from
// DatabaseBackupPath when the desk opens; the backup window changes it when the operator
// chooses another folder.

// "竹砾票坊（备份目录）" in the operator's home folder: used while DatabaseBackupPath holds
// nothing, so a fresh installation backs up somewhere that exists.
QString DefaultBackupFolder();

QString BackupFolder();
void SetBackupFolder(const QString &folder);
// Sets BackupFolder from the configuration file (the default folder when the key is
// empty or missing) and returns it.
QString LoadBackupFolder();
// The folder as a configuration file other than the program's own names it.
QString BackupFolderOf(const QString &configFile);
// Sets BackupFolder and stores it in DatabaseBackupPath; false when it could not be stored.
bool ChangeBackupFolder(const QString &folder);
