/*
 * Asks for a save path through the chooser installed with SetSaveFileChooser, or through
 * QFileDialog when none is installed. The folder of each chosen path is kept in a function-local
 * static for the rest of the run. ExportFolder and ProposedExportPath read that folder, so each
 * successful ChooseSaveFile moves where the next export dialog starts.
 */
#include "FileDialogs.h"

#include "common/MessageText.h"
#include "core/ui/Mnemonics.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>

namespace {
SaveFileChooser &InstalledChooser()
{
    static SaveFileChooser chooser;
    return chooser;
}

QString &LastExportFolder()
{
    static QString folder;
    return folder;
}
} // namespace

QString ChooseSaveFile(QWidget *parent, const QString &title, const QString &proposedPath,
                       const QString &filter, const QString &defaultSuffix)
{
    // The file type is named in the interface language, like the rest of the dialog.
    const QString shownFilter = TranslatedMessage(filter);
    // The title is often the text of the button that asked, which carries its access key.
    const QString shownTitle = WithoutMnemonic(title);
    QString path = InstalledChooser()
                       ? InstalledChooser()(parent, shownTitle, proposedPath, shownFilter)
                       : QFileDialog::getSaveFileName(parent, shownTitle, proposedPath, shownFilter);
    // Only a name with no suffix at all gets the default suffix. With defaultSuffix csv, "report"
    // becomes "report.csv", but "report.v2" is kept as typed.
    if (!path.isEmpty() && QFileInfo(path).suffix().isEmpty())
        path += QLatin1Char('.') + defaultSuffix;
    if (!path.isEmpty())
        LastExportFolder() = QFileInfo(path).absolutePath();
    return path;
}

QString ExportFolder(QStandardPaths::StandardLocation kind)
{
    const QString last = LastExportFolder();
    if (!last.isEmpty() && QFileInfo(last).isDir())
        return last;
    const QString folder = QStandardPaths::writableLocation(kind);
    // mkpath also succeeds when the folder already exists. If the folder cannot be made, the home
    // folder is used instead.
    if (!folder.isEmpty() && QDir().mkpath(folder))
        return folder;
    return QDir::homePath();
}

QString ProposedExportPath(const QString &fileName, QStandardPaths::StandardLocation kind)
{
    return QDir(ExportFolder(kind)).filePath(fileName);
}

void SetSaveFileChooser(SaveFileChooser chooser)
{
    InstalledChooser() = std::move(chooser);
}
