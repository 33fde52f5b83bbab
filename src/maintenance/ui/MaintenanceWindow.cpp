#include "MaintenanceWindow.h"

#include "common/MessageBoxes.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDesktopServices>
#include <QFileInfo>
#include <QProgressBar>
#include <QTime>
#include <QUrl>

void OpenBackupFolderOrSay(const QString &folder)
{
    if (folder.isEmpty() || !QFileInfo(folder).isDir()) {
        ShowInfoBox(QStringLiteral("尚未备份，目录不存在！"));
        return;
    }
    QDesktopServices::openUrl(QUrl::fromLocalFile(folder));
}

QString MessageTime()
{
    return QTime::currentTime().toString(QStringLiteral("HH:mm:ss"));
}

CopyProgressShower::CopyProgressShower(QProgressBar *bar)
    : FBar(bar)
    , FStarted(QDateTime::currentMSecsSinceEpoch())
{}

CopyProgressShower::~CopyProgressShower()
{
    FBar->hide();
}

void CopyProgressShower::operator()(int done, int total)
{
    if (QDateTime::currentMSecsSinceEpoch() - FStarted < 500)
        return;
    FBar->setRange(0, qMax(0, total)); // 0 to 0: busy, while a file is checked
    FBar->setValue(done);
    FBar->show();
    // Only painting: a click now could start a second copy or close the window under it.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}
