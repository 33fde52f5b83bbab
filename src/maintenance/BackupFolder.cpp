#include "BackupFolder.h"

#include "core/IniHelper.h"

namespace {
QString &StoredBackupFolder()
{
    static QString folder;
    return folder;
}
} // namespace

QString BackupFolder()
{
    return StoredBackupFolder();
}

void SetBackupFolder(const QString &folder)
{
    StoredBackupFolder() = folder;
}

QString LoadBackupFolder()
{
    SetBackupFolder(ReadSetting(Settings::DatabaseBackupPath));
    return BackupFolder();
}
