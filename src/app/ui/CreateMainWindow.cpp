/*
 * Both factories build the same desk window; only the owner differs.
 */
#include "CreateMainWindow.h"

#include "app/ui/ufrmMain.h"

std::unique_ptr<QMainWindow> CreateMainWindow()
{
    return std::make_unique<TfrmMain>();
}

QMainWindow *piaofang_create_main_window()
{
    return new TfrmMain;
}
