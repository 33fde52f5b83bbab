#pragma once

#include "common/Settings.h"

#include <QString>

// The folder the database is copied into on every exit and on demand. Read from
// DatabaseBackupPath when the desk opens; the backup window changes it when the operator
// chooses another folder.
inline const QString DefaultBackupFolder = Settings::DatabaseBackupPath.Default;

QString BackupFolder();
void SetBackupFolder(const QString &folder);
// Sets BackupFolder from the configuration file and returns it.
QString LoadBackupFolder();
