#pragma once

#include <QString>

class QProgressBar;
class QWidget;

// Shared by the backup and restore windows.

// Opens the folder in the file manager; "尚未备份，目录不存在！" when it is not there.
void OpenBackupFolderOrSay(const QString &folder);

// The time the status labels end with.
QString MessageTime();

// Shows the bar once a copy has run for half a second, so a quick one does not flash it,
// and lets the window repaint in between.
class CopyProgressShower
{
public:
    explicit CopyProgressShower(QProgressBar *bar);
    ~CopyProgressShower();
    void operator()(int done, int total);

private:
    QProgressBar *FBar;
    qint64 FStarted;
};
