#pragma once

#include <QMainWindow>

#include <memory>

// The window the operator works in after logging in.
std::unique_ptr<QMainWindow> CreateMainWindow();

// The same for the program, which finds it by this name in the desk module (see
// app/login/DeskModule.h); the caller owns the window.
extern "C" Q_DECL_EXPORT QMainWindow *piaofang_create_main_window();
