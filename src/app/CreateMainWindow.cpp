#include "CreateMainWindow.h"

#include "core/MessageBoxes.h"

std::unique_ptr<QMainWindow> CreateMainWindow()
{
    // Stands in until the receipt desk itself is in place.
    auto window = std::make_unique<QMainWindow>();
    window->setObjectName(QStringLiteral("frmMain"));
    window->setWindowTitle(ProgramTitle);
    return window;
}
