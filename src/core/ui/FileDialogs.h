#pragma once

#include <QStandardPaths>
#include <QString>

#include <functional>

class QWidget;

// The save-file question of the exports. Tests put a chooser of their own in its place,
// so no test waits on a dialog.
using SaveFileChooser = std::function<QString(QWidget *parent, const QString &title,
                                              const QString &proposedPath, const QString &filter)>;

// The chosen path, with the default suffix added when the operator typed none; empty
// when cancelled.
QString ChooseSaveFile(QWidget *parent, const QString &title, const QString &proposedPath,
                       const QString &filter, const QString &defaultSuffix);
// nullptr puts the real dialog back.
void SetSaveFileChooser(SaveFileChooser chooser);

// Where an export dialog starts: the folder the operator last saved an export to in this
// run, while it exists; otherwise the user's folder of the kind (documents, pictures),
// made when it is missing, so the dialog never opens in the program's working folder.
QString ExportFolder(QStandardPaths::StandardLocation kind = QStandardPaths::DocumentsLocation);
// The file name in that folder: the path an export dialog proposes.
QString ProposedExportPath(const QString &fileName,
                           QStandardPaths::StandardLocation kind = QStandardPaths::DocumentsLocation);
