#include "FileDialogs.h"

#include <QFileDialog>
#include <QFileInfo>

namespace {
SaveFileChooser &InstalledChooser()
{
    static SaveFileChooser chooser;
    return chooser;
}
} // namespace

QString ChooseSaveFile(QWidget *parent, const QString &title, const QString &proposedPath,
                       const QString &filter, const QString &defaultSuffix)
{
    QString path = InstalledChooser() ? InstalledChooser()(parent, title, proposedPath, filter)
                                      : QFileDialog::getSaveFileName(parent, title, proposedPath, filter);
    if (!path.isEmpty() && QFileInfo(path).suffix().isEmpty())
        path += QLatin1Char('.') + defaultSuffix;
    return path;
}

void SetSaveFileChooser(SaveFileChooser chooser)
{
    InstalledChooser() = std::move(chooser);
}
