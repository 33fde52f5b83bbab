/*
 * Keeps the backup folder in one process-wide string. LoadBackupFolder fills it from the
 * DatabaseBackupPath setting, and ChangeBackupFolder sets it and writes it back. OrDefault turns a
 * blank value into DefaultBackupFolder, while SetBackupFolder stores whatever it is given.
 * BackupFolderOf reads another configuration file without touching the stored folder.
 */
#include "BackupFolder.h"

#include "core/IniHelper.h"

#include <QDir>

namespace {
QString &StoredBackupFolder()
{
    static QString folder;
    return folder;
}

QString OrDefault(const QString &folder)
{
    return folder.trimmed().isEmpty() ? DefaultBackupFolder() : folder;
}
} // namespace

QString DefaultBackupFolder()
{
    return QDir::homePath() + QStringLiteral("/竹砾票坊（备份目录）");
}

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
    SetBackupFolder(OrDefault(ReadSetting(Settings::DatabaseBackupPath)));
    return BackupFolder();
}

QString BackupFolderOf(const QString &configFile)
{
    const Setting<QString> &setting = Settings::DatabaseBackupPath;
    return OrDefault(IniReadString(setting.Section, setting.Key, setting.Default, configFile));
}

bool ChangeBackupFolder(const QString &folder)
{
    SetBackupFolder(folder);
    return WriteSetting(Settings::DatabaseBackupPath, folder);
}
