#include "ProgramIcon.h"

#include "common/AppPaths.h"

#include <QFile>
#include <QFileInfo>

static void InitAppQrc()
{
    Q_INIT_RESOURCE(app);
}

void InitProgramResources()
{
    static const bool done = (InitAppQrc(), true);
    Q_UNUSED(done);
}

QIcon ProgramIcon()
{
    InitProgramResources();
    return QIcon(QStringLiteral(":/app/piaofang.svg"));
}

QString ProgramIconFile()
{
    InitProgramResources();
    const QString path = AppPath(QStringLiteral("Data/piaofang.svg"));
    if (QFileInfo::exists(path))
        return path;
    if (!QFile::copy(QStringLiteral(":/app/piaofang.svg"), path))
        return QString();
    // Resource files come out read-only; the installation must be able to replace it.
    QFile::setPermissions(path, QFile::permissions(path) | QFileDevice::WriteOwner);
    return path;
}
