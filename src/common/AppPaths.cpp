#include "AppPaths.h"

#include <QCoreApplication>
#include <QDir>

namespace {
QString &OverriddenAppDir()
{
    static QString folder;
    return folder;
}

QString WithTrailingSlash(QString folder)
{
    if (!folder.endsWith(QLatin1Char('/')))
        folder += QLatin1Char('/');
    return folder;
}
} // namespace

QString AppDir()
{
    if (!OverriddenAppDir().isEmpty())
        return OverriddenAppDir();
    return WithTrailingSlash(QCoreApplication::applicationDirPath());
}

void SetAppDir(const QString &folder)
{
    OverriddenAppDir() = folder.isEmpty() ? QString() : WithTrailingSlash(QDir::cleanPath(folder));
}

QString AppPath(const QString &relative)
{
    QString path = relative;
    path.replace(QLatin1Char('\\'), QLatin1Char('/'));
    return AppDir() + path;
}
