#pragma once

#include <QLibrary>
#include <QString>

#include <memory>

class QMainWindow;
class QThread;

// The desk (the main window and everything opened from it) is a module of its own beside
// the executable, so the login does not wait for the libraries only the desk needs. It is
// loaded on a thread while the operator types the password; opening the desk waits for it
// only when it is not done yet.
class DeskModule
{
public:
    // The module's one entry point, exported under this name: creates the main window.
    using CreateMainWindowFunction = QMainWindow *(*)();
    static constexpr const char *EntryPoint = "piaofang_create_main_window";

    explicit DeskModule(QString fileName);
    ~DeskModule();
    DeskModule(const DeskModule &) = delete;
    DeskModule &operator=(const DeskModule &) = delete;

    // Starts loading; calling it again does nothing.
    void StartLoading();
    // Waits for the loading (starting it if need be); null when the module is missing or
    // broken, and then FailureText says why in the program's words.
    CreateMainWindowFunction Entry();
    QString FailureText() const;

    // The file beside the executable, else the one in the installed private library folder.
    static QString InstalledFile();

private:
    void Load();

    QLibrary FLibrary;
    std::unique_ptr<QThread> FLoading;
    CreateMainWindowFunction FEntry = nullptr;
    QString FReason;
    bool FLoaded = false;
};
