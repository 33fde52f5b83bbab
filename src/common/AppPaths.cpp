/*
 * Resolves the program's folders, each with a trailing slash and each falling back on the next:
 * the config folder on the data folder, the data folder on AppDir() + "Data/", and the program
 * folder on the executable's folder. Overrides live in one function-local static that SetAppDir
 * and SetDataDirs write, and an empty value clears an override. AppPath maps the relative names
 * the program uses onto these folders.
 */
#include "AppPaths.h"

#include <QCoreApplication>
#include <QDir>

namespace {
struct Overrides
{
    QString App;
    QString Data;
    QString Config;
};

Overrides &Overridden()
{
    static Overrides folders;
    return folders;
}

QString WithTrailingSlash(QString folder)
{
    if (!folder.endsWith(QLatin1Char('/')))
        folder += QLatin1Char('/');
    return folder;
}

// An empty folder stays empty so the getters fall back. Any other folder is cleaned and given a
// slash, e.g. "/srv/x/../d" becomes "/srv/d/".
QString CleanFolder(const QString &folder)
{
    return folder.isEmpty() ? QString() : WithTrailingSlash(QDir::cleanPath(folder));
}
} // namespace

QString AppDir()
{
    if (!Overridden().App.isEmpty())
        return Overridden().App;
    return WithTrailingSlash(QCoreApplication::applicationDirPath());
}

void SetAppDir(const QString &folder)
{
    Overridden().App = CleanFolder(folder);
}

QString DataDir()
{
    if (!Overridden().Data.isEmpty())
        return Overridden().Data;
    return AppDir() + QStringLiteral("Data/");
}

QString ConfigDir()
{
    if (!Overridden().Config.isEmpty())
        return Overridden().Config;
    return DataDir();
}

void SetDataDirs(const QString &dataFolder, const QString &configFolder)
{
    Overridden().Data = CleanFolder(dataFolder);
    Overridden().Config = CleanFolder(configFolder);
}

QString AppPath(const QString &relative)
{
    QString path = relative;
    path.replace(QLatin1Char('\\'), QLatin1Char('/'));
    // Checked before the "Data/" prefix, which would otherwise catch it; "Data\Config.ini" becomes
    // ConfigDir() + "Config.ini" once the backslash is replaced.
    if (path == QLatin1String("Data/Config.ini"))
        return ConfigDir() + QStringLiteral("Config.ini");
    // chopped(1) drops the trailing slash, so "Data" names the folder itself.
    if (path == QLatin1String("Data"))
        return DataDir().chopped(1);
    // mid(5) drops "Data/", e.g. "Data/Tpl/a.tpl" gives DataDir() + "Tpl/a.tpl". The match is
    // case-sensitive.
    if (path.startsWith(QLatin1String("Data/")))
        return DataDir() + path.mid(5);
    return AppDir() + path;
}
