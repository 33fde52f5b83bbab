#include "DeskModule.h"

#include "localisation/LanguageHelper.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QThread>

DeskModule::DeskModule(QString fileName)
    : FLibrary(std::move(fileName))
{
    // Every symbol now, so a module that does not fit this executable is refused at the
    // start instead of failing halfway through a window.
    FLibrary.setLoadHints(QLibrary::ResolveAllSymbolsHint);
}

DeskModule::~DeskModule()
{
    // The library stays loaded: the windows it created may outlive this object.
    if (FLoading)
        FLoading->wait();
}

#ifndef PIAOFANG_DESK_FROM_BIN
#define PIAOFANG_DESK_FROM_BIN "../lib/piaofang"
#endif

QString DeskModule::InstalledFile()
{
    // A build keeps it beside the executable; an installation in its private library folder.
    const QString folder = QCoreApplication::applicationDirPath();
    const QString beside = folder + QStringLiteral("/libpiaofang_desk.so");
    if (QFileInfo::exists(beside))
        return beside;
    return QDir::cleanPath(folder + QStringLiteral("/" PIAOFANG_DESK_FROM_BIN "/libpiaofang_desk.so"));
}

void DeskModule::StartLoading()
{
    if (FLoading || FLoaded)
        return;
    FLoading.reset(QThread::create([this] { Load(); }));
    FLoading->start();
}

void DeskModule::Load()
{
    if (!QFileInfo::exists(FLibrary.fileName())) {
        // The message says it all.
    } else if (!FLibrary.load()) {
        FReason = FLibrary.errorString();
    } else {
        FEntry = reinterpret_cast<CreateMainWindowFunction>(FLibrary.resolve(EntryPoint));
        if (FEntry == nullptr)
            FReason = FLibrary.errorString();
    }
    FLoaded = true;
}

DeskModule::CreateMainWindowFunction DeskModule::Entry()
{
    if (FLoading) {
        FLoading->wait();
        FLoading.reset();
    } else if (!FLoaded) {
        Load();
    }
    return FEntry;
}

QString DeskModule::FailureText() const
{
    if (FEntry != nullptr)
        return {};
    const QString text
        = TranslateText(QStringLiteral("无法打开主窗口：程序文件 %1 缺失或已损坏，请重新安装本程序。"))
              .arg(QDir::toNativeSeparators(FLibrary.fileName()));
    // What the system said, for whoever installs the program again.
    return FReason.isEmpty() ? text : text + QStringLiteral("\r") + FReason;
}
