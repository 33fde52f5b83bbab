#include "FileDialogs.h"

#include "common/MessageText.h"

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
    // The file type is named in the interface language, like the rest of the dialog.
    const QString shownFilter = TranslatedMessage(filter);
    QString path = InstalledChooser()
                       ? InstalledChooser()(parent, title, proposedPath, shownFilter)
                       : QFileDialog::getSaveFileName(parent, title, proposedPath, shownFilter);
    if (!path.isEmpty() && QFileInfo(path).suffix().isEmpty())
        path += QLatin1Char('.') + defaultSuffix;
    return path;
}

void SetSaveFileChooser(SaveFileChooser chooser)
{
    InstalledChooser() = std::move(chooser);
}
