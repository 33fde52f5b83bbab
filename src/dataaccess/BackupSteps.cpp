#include "BackupSteps.h"

#include "common/PublishedFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstring>

namespace {

BackupWords &Words()
{
    static BackupWords words;
    return words;
}

} // namespace

void SetBackupWords(BackupWords words)
{
    Words() = std::move(words);
}

namespace BackupSteps {

QString TranslateText(const QString &text)
{
    return Words().Translate ? Words().Translate(text) : text;
}

QString FileErrorText(int errorNumber)
{
    return Words().FileError ? Words().FileError(errorNumber)
                             : QString::fromLocal8Bit(std::strerror(errorNumber));
}

QString PrepareFolder(const QString &folder, const QString &fileName, QString *target)
{
    const QString cleanFolder = QDir::cleanPath(folder);
    if (folder.trimmed().isEmpty())
        return TranslateText(QStringLiteral("未设置备份目录"));
    if (!QFileInfo(cleanFolder).isDir() && !QDir().mkdir(cleanFolder))
        return TranslateText(QStringLiteral("无法创建备份目录：%1")).arg(cleanFolder);
    *target = QFileInfo(cleanFolder + QLatin1Char('/') + fileName).absoluteFilePath();
    if (QFileInfo::exists(*target) || QFileInfo(*target).isSymLink())
        return TranslateText(QStringLiteral("备份文件已存在：%1")).arg(fileName);
    RemoveAbandonedTemporaries(cleanFolder);
    return {};
}

QString PublishProblem(int errorNumber, const QString &fileName)
{
    return errorNumber == EEXIST
               ? TranslateText(QStringLiteral("备份文件已存在：%1")).arg(fileName)
               : TranslateText(QStringLiteral("无法写入备份文件：%1")).arg(FileErrorText(errorNumber));
}

QString FileProblem(const QString &file)
{
    const QFileInfo info(file);
    if (file.trimmed().isEmpty() || !info.exists())
        return TranslateText(QStringLiteral("文件不存在：%1")).arg(file);
    if (!info.isFile())
        return TranslateText(QStringLiteral("不是文件：%1")).arg(file);
    return {};
}

bool IsServerDumpFile(const QString &file)
{
    QFile f(file);
    return f.open(QIODevice::ReadOnly) && f.read(5) == QByteArrayLiteral("PGDMP");
}

bool IsSqliteFile(const QString &file)
{
    QFile f(file);
    return f.open(QIODevice::ReadOnly) && f.read(16) == QByteArrayLiteral("SQLite format 3\0");
}

} // namespace BackupSteps
