/*
 * Shared helpers for the backups of both engines. Texts go through the callbacks set by
 * SetBackupWords, falling back to the built-in text or to strerror when a callback is empty.
 * PrepareFolder makes sure there is a folder to write into and that the file name is free,
 * returning a translated reason or an empty string, and fills target only once the folder is
 * usable. FileStart opens without blocking and reads only when the opened descriptor is a regular
 * file, so IsServerDumpFile and IsSqliteFile never wait on a FIFO or a device.
 */
#include "BackupSteps.h"

#include "common/PublishedFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

BackupWords &Words()
{
    // One set of words for the whole process; both callbacks stay empty until SetBackupWords runs.
    static BackupWords words;
    return words;
}

} // namespace

void SetBackupWords(BackupWords words)
{
    // Replaces the whole set, so a callback left empty in words brings back the built-in fallback.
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
    // The emptiness test uses the raw argument, not cleanFolder, so a folder of only spaces gives
    // the unset-folder reason instead of a path.
    if (folder.trimmed().isEmpty())
        return TranslateText(QStringLiteral("未设置备份目录"));
    // With the system's reason: "cannot create" alone does not tell a missing drive from a
    // read-only one.
    if (!QFileInfo(cleanFolder).isDir() && ::mkdir(QFile::encodeName(cleanFolder).constData(), 0777) != 0
        && errno != EEXIST) {
        // errno is saved before any translation runs, because the callbacks may change it.
        const int error = errno;
        return TranslateText(QStringLiteral("无法创建备份目录：%1（%2）"))
            .arg(cleanFolder, FileErrorText(error));
    }
    *target = QFileInfo(cleanFolder + QLatin1Char('/') + fileName).absoluteFilePath();
    // A dangling link does not exist to QFileInfo::exists, but isSymLink still counts the name as
    // taken.
    if (QFileInfo::exists(*target) || QFileInfo(*target).isSymLink())
        return TranslateText(QStringLiteral("备份文件已存在：%1")).arg(fileName);
    // Runs only after every check has passed, so a rejected folder is left untouched.
    RemoveAbandonedTemporaries(cleanFolder);
    return {};
}

QString PublishProblem(int errorNumber, const QString &fileName)
{
    // EEXIST means another writer took the name between PrepareFolder's check and the publish.
    return errorNumber == EEXIST
               ? TranslateText(QStringLiteral("备份文件已存在：%1")).arg(fileName)
               : TranslateText(QStringLiteral("无法写入备份文件：%1")).arg(FileErrorText(errorNumber));
}

QString FileProblem(const QString &file)
{
    struct stat status
    {
    };
    // stat follows links, so a link to a regular file passes, while a dangling one counts as
    // missing.
    if (file.trimmed().isEmpty() || ::stat(QFile::encodeName(file).constData(), &status) != 0)
        return TranslateText(QStringLiteral("文件不存在：%1")).arg(file);
    if (!S_ISREG(status.st_mode))
        return TranslateText(QStringLiteral("不是文件：%1")).arg(file);
    return {};
}

QByteArray FileStart(const QString &file, int bytes)
{
    // Without O_NONBLOCK opening a FIFO waits for a writer; a file swapped for one after
    // FileProblem looked is told apart here, on what was opened.
    const int descriptor = ::open(QFile::encodeName(file).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (descriptor < 0)
        return {};
    struct stat status
    {
    };
    QByteArray start;
    // Checked on the descriptor itself, not on the path, so the object that was opened is the one
    // judged.
    if (::fstat(descriptor, &status) == 0 && S_ISREG(status.st_mode))
        start = ReadUpTo(descriptor, bytes);
    ::close(descriptor);
    return start;
}

bool IsServerDumpFile(const QString &file)
{
    return FileStart(file, 5) == QByteArrayLiteral("PGDMP");
}

bool IsSqliteFile(const QString &file)
{
    // The literal is 16 bytes long including its trailing NUL, matching the length read.
    return FileStart(file, 16) == QByteArrayLiteral("SQLite format 3\0");
}

} // namespace BackupSteps
