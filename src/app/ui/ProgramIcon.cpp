/*
 * Registers the program's built-in resources once and hands out its icon, either from those
 * resources or as a file copied into the data folder.
 */
#include "ProgramIcon.h"

#include "common/AppPaths.h"
#include "common/PublishedFile.h"

#include <QFile>
#include <QFileInfo>

#include <cerrno>

static void InitAppQrc()
{
    Q_INIT_RESOURCE(app);
}

void InitProgramResources()
{
    // A function-local static is initialised only once, even with concurrent callers, so
    // registration happens on the first call alone.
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
    QFile resource(QStringLiteral(":/app/piaofang.svg"));
    if (!resource.open(QIODevice::ReadOnly))
        return QString();
    // Two desks of one installation may write it at once; either copy will do.
    const int published
        = PublishBytes(path, resource.readAll(), PublishedFileMode::FromUmask(), ExistingTarget::Keep);
    // EEXIST means another copy got there first, which still gives the path.
    return published == 0 || published == EEXIST ? path : QString();
}
