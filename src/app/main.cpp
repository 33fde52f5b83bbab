#include "app/ui/CreateMainWindow.h"
#include "app/ui/ufrmLogin.h"
#include "common/AppPaths.h"
#include "common/MessageBoxes.h"
#include "core/ui/WidgetMessagePresenter.h"
#include "localisation/LanguageHelper.h"
#include "maintenance/DataFolderLock.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(ProgramTitle);
    QApplication::setApplicationDisplayName(ProgramTitle);
    SetMessagePresenter(std::make_unique<WidgetMessagePresenter>());

    // Held for the whole run: piaofangctl will not restore under an open desk, and a
    // restore it is running finishes before the desk opens the database.
    const auto dataFolderLock
        = DataFolderLock::Acquire(AppPath(QStringLiteral("Data")), DataFolderLock::Mode::Shared, true);

    // The login window is translated as it is created, so the language must be known first.
    LoadCurrentLanguageName();

    if (!ShowLoginDialog(new TfrmLogin))
        return 0;

    // The main window comes back normal or maximised, as the operator left it.
    std::unique_ptr<QMainWindow> mainWindow = CreateMainWindow();
    mainWindow->show();
    return QApplication::exec();
}
