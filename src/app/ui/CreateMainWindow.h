#pragma once

#include <QMainWindow>

#include <memory>

// The window the operator works in after logging in.
std::unique_ptr<QMainWindow> CreateMainWindow();
