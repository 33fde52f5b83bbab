/*
 * Decides where a run keeps Data.db and Config.ini, and makes that place usable.
 * ProcessDataFolderPlaces gathers the candidate places and ChooseDataFolders picks one of them.
 * SeedDataFolder finds the installed data, and PrepareDataFolders then creates, fills and probes
 * the chosen folders, returning the first problem it meets. A problem holds untranslated text and
 * advice plus the path; DataFolderProblemText translates it only when it is shown.
 */
#include "DataFolder.h"

#include "dataaccess/DatabaseSchema.h"
#include "localisation/LanguageHelper.h"

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

#ifndef PIAOFANG_SHARE_FROM_BIN
// Relative to the executable's folder; a build can define another path before this point.
#define PIAOFANG_SHARE_FROM_BIN "../share/piaofang"
#endif

namespace {
// Each text is a translation key: DataFolderProblemText translates it first and then puts the path
// in for %1.
const QString NamedMissingText = QStringLiteral("数据目录不存在：%1");
const QString NamedMissingAdviceText
    = QStringLiteral("请确认这个目录（或它所在的网络共享）可以打开，然后重新启动程序。");
const QString NotWritableText = QStringLiteral("数据目录不能写入：%1");
const QString NotWritableAdviceText = QStringLiteral("请让当前用户对这个目录有写权限，然后重新启动程序。");
const QString OtherFolderAdviceText = QStringLiteral("或用 --data 或 PIAOFANG_DATA 指定另一个数据目录。");
const QString ReadOnlyDatabaseText = QStringLiteral("数据库文件只读：%1");
const QString ReadOnlyDatabaseAdviceText
    = QStringLiteral("请让当前用户对这个文件有写权限，然后重新启动程序。");
const QString CannotMakeText = QStringLiteral("无法建立数据目录：%1");
const QString CannotMakeAdviceText = QStringLiteral("请检查磁盘空间和上一级目录的权限，然后重新启动程序。");
const QString NoSeedText = QStringLiteral("找不到程序自带的数据：%1");
const QString NoSeedAdviceText = QStringLiteral("请重新安装竹砾票坊。");

const QString DatabaseName = QStringLiteral("Data.db");
const QString ConfigName = QStringLiteral("Config.ini");

// Permission bits say nothing to root or to a read-only mount: only a real new file tells.
bool TakesNewFiles(const QString &folder)
{
    // A fixed name inside the folder; it is removed again on success, so a probe leaves no file
    // behind.
    QFile probe(folder + QStringLiteral("/.piaofang-write-test"));
    if (!probe.open(QIODevice::WriteOnly | QIODevice::NewOnly)) {
        // A probe left over from an earlier run makes NewOnly fail. It is deleted and the test
        // runs once more; if it cannot be deleted, the folder counts as not writable.
        if (probe.error() == QFileDevice::OpenError && probe.exists())
            return QFile::remove(probe.fileName()) && TakesNewFiles(folder);
        return false;
    }
    probe.close();
    probe.remove();
    return true;
}

bool IsWritableFile(const QString &path)
{
    // ExistingOnly keeps the check from creating the file; it opens read-write only when both the
    // file and the right to write it are there.
    QFile file(path);
    return file.open(QIODevice::ReadWrite | QIODevice::ExistingOnly);
}

// Copies what the folder lacks; what is there (the user's own templates and texts) stays.
bool CopyMissing(const QString &from, const QString &to, const QString &configFolder)
{
    // Walks every file under the seed, subfolders included; the relative path decides both whether
    // a file is copied and where it goes.
    QDirIterator files(from, QDir::Files, QDirIterator::Subdirectories);
    while (files.hasNext()) {
        const QString source = files.next();
        const QString relative = QDir(from).relativeFilePath(source);
        // Only what the user may change; the database is made from the schema right here.
        if (relative != ConfigName && relative != QLatin1String("piaofang.svg")
            && !relative.startsWith(QLatin1String("Language/"))
            && !relative.startsWith(QLatin1String("Template/")))
            continue;
        // Only Config.ini is redirected. For example, with a User folder pair Config.ini goes to
        // the config folder, and Template/a.txt goes to the data folder's Template/a.txt.
        const QString target = relative == ConfigName ? configFolder + QLatin1Char('/') + ConfigName
                                                      : to + QLatin1Char('/') + relative;
        if (QFileInfo::exists(target))
            continue;
        // The first failed copy ends the walk; files already copied stay.
        if (!QDir().mkpath(QFileInfo(target).absolutePath()) || !QFile::copy(source, target))
            return false;
        // Copies of installed files are read-only like them; the user's copies are to be edited.
        QFile::setPermissions(target, QFile::permissions(target) | QFile::WriteOwner);
    }
    return true;
}

DataFolderProblem Problem(const QString &text, const QString &path, const QStringList &advice)
{
    return DataFolderProblem{text, QDir::toNativeSeparators(path), advice};
}
} // namespace

DataFolderPlaces ProcessDataFolderPlaces(const QString &named)
{
    DataFolderPlaces places;
    places.ExecutableFolder = QCoreApplication::applicationDirPath();
    // A name passed by the caller wins over the environment variable.
    places.Named = named.isEmpty() ? qEnvironmentVariable("PIAOFANG_DATA") : named;
    places.UserData
        = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + QStringLiteral("/piaofang");
    places.UserConfig = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation)
                        + QStringLiteral("/piaofang");
    return places;
}

DataFolders ChooseDataFolders(const DataFolderPlaces &places)
{
    if (!places.Named.isEmpty()) {
        // A relative name is resolved against the current working folder; data and config then
        // share that one folder.
        const QString folder = QDir::cleanPath(QDir().absoluteFilePath(places.Named));
        return {DataFolders::Kind::Named, folder, folder};
    }
    const QString beside = QDir::cleanPath(places.ExecutableFolder + QStringLiteral("/Data"));
    // Only an existing folder counts, so a plain file called Data beside the executable falls
    // through to the user folders.
    if (QFileInfo(beside).isDir())
        return {DataFolders::Kind::BesideExecutable, beside, beside};
    return {DataFolders::Kind::User, QDir::cleanPath(places.UserData), QDir::cleanPath(places.UserConfig)};
}

QString SeedDataFolder(const QString &executableFolder)
{
    // The installed share folder is tried before a build's Data/; the first that holds schema.sql
    // is the seed.
    for (const QString &folder : {executableFolder + QStringLiteral("/" PIAOFANG_SHARE_FROM_BIN),
                                  executableFolder + QStringLiteral("/Data")}) {
        if (QFileInfo::exists(folder + QStringLiteral("/schema.sql")))
            return QDir::cleanPath(folder);
    }
    return QString();
}

DataFolderProblem PrepareDataFolders(const DataFolders &folders, const QString &seed)
{
    const QString database = folders.Data + QLatin1Char('/') + DatabaseName;
    // A named folder is never created: it must already be there.
    if (folders.Where == DataFolders::Kind::Named && !QFileInfo(folders.Data).isDir())
        return Problem(NamedMissingText, folders.Data, {NamedMissingAdviceText, OtherFolderAdviceText});
    if (folders.Where == DataFolders::Kind::User) {
        // Only user folders are created, data first; mkpath also succeeds when a folder already
        // exists.
        for (const QString &folder : {folders.Data, folders.Config}) {
            if (!QDir().mkpath(folder))
                return Problem(CannotMakeText, folder, {CannotMakeAdviceText});
        }
    }
    // When data and config are the same folder, it is probed only once.
    if (!TakesNewFiles(folders.Data))
        return Problem(NotWritableText, folders.Data, {NotWritableAdviceText, OtherFolderAdviceText});
    if (folders.Config != folders.Data && !TakesNewFiles(folders.Config))
        return Problem(NotWritableText, folders.Config, {NotWritableAdviceText, OtherFolderAdviceText});

    // A folder beside the executable is never seeded. Named and user folders are seeded only while
    // they have no Data.db, so an existing database is never rebuilt.
    if (folders.Where != DataFolders::Kind::BesideExecutable && !QFileInfo::exists(database)) {
        QString error;
        if (seed.isEmpty() || !QFileInfo::exists(seed + QStringLiteral("/schema.sql")))
            return Problem(NoSeedText, seed.isEmpty() ? folders.Data : seed, {NoSeedAdviceText});
        // Files are copied before the database is built. The schema's error text is not kept; the
        // message only names the data folder.
        if (!CopyMissing(seed, folders.Data, folders.Config)
            || !CreateDatabaseFromSchema(seed + QStringLiteral("/schema.sql"), database, &error))
            return Problem(CannotMakeText, folders.Data, {CannotMakeAdviceText});
    }
    // This also covers a Data.db beside the executable that this function did not create.
    if (QFileInfo::exists(database) && !IsWritableFile(database))
        return Problem(ReadOnlyDatabaseText, database, {ReadOnlyDatabaseAdviceText});
    return {};
}

QString DataFolderProblemText(const DataFolderProblem &problem)
{
    QStringList advice;
    for (const QString &text : problem.Advice)
        advice.append(TranslateText(text));
    // Translating before arg keeps %1 in the translated text, so a translation can put the path
    // wherever it reads best.
    return TranslateText(problem.Text).arg(problem.Path) + QStringLiteral("\n\n")
           + advice.join(QLatin1Char('\n'));
}
