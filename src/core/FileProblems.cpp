/*
 * Turns a failed file operation into a message in the program's own words. The two path checks
 * look at the file and its folder in a fixed order and fall back to a general text. The errno
 * mapper shows the raw number for any code it does not list.
 */
#include "FileProblems.h"

#include <QDir>
#include <QFileInfo>

#include <cerrno>

QString ReadProblemText(const QString &path)
{
    const QFileInfo info(path);
    if (!info.exists())
        return QStringLiteral("文件不存在");
    if (info.isDir())
        return QStringLiteral("这是一个文件夹，不是文件");
    if (!info.isReadable())
        return QStringLiteral("没有读取这个文件的权限");
    return QStringLiteral("文件无法读取");
}

QString WriteProblemText(const QString &path)
{
    const QFileInfo info(path);
    const QFileInfo folder(info.absolutePath());
    // Checked first: with no folder, the later checks would end at the folder-permission text.
    if (!folder.isDir())
        return QStringLiteral("文件夹不存在");
    if (info.isDir())
        return QStringLiteral("这是一个文件夹，不是文件");
    // Only an existing file can be read-only; whether a new file can be written depends on the
    // folder alone.
    if (info.exists() && !info.isWritable())
        return QStringLiteral("文件是只读的");
    if (!folder.isWritable())
        return QStringLiteral("没有在这个文件夹里写入的权限");
    return QStringLiteral("磁盘已满或无法写入");
}

QString FileErrorText(int errorNumber)
{
    switch (errorNumber) {
    case ENOENT:
        return QStringLiteral("文件或文件夹不存在");
    case EACCES:
    case EPERM:
        return QStringLiteral("没有权限");
    case ENOSPC:
    case EDQUOT:
        return QStringLiteral("磁盘已满");
    case EROFS:
        return QStringLiteral("磁盘是只读的");
    case EISDIR:
        return QStringLiteral("这是一个文件夹，不是文件");
    case ENOTDIR:
        return QStringLiteral("路径中有一段不是文件夹");
    case EEXIST:
        return QStringLiteral("文件已存在");
    case EXDEV:
        return QStringLiteral("不能跨磁盘移动文件");
    case EIO:
        return QStringLiteral("读写磁盘时出错");
    default:
        return QStringLiteral("系统错误 %1").arg(errorNumber);
    }
}
