#pragma once

#include <QString>
#include <QStringList>

// Where a run keeps its data, chosen once at start (by the program and by piaofangctl):
// 1. a folder named on the command line (--data) or in PIAOFANG_DATA: a folder that several
//    clerks share, on this PC or on the network; it must exist;
// 2. else Data/ beside the executable, when there is one: a build or an unpacked copy keeps
//    everything there, as it always did;
// 3. else, installed, the user's XDG folders: the data in ~/.local/share/piaofang, Config.ini
//    in ~/.config/piaofang, made and filled from the installed share/piaofang on first start.
struct DataFolderPlaces
{
    QString ExecutableFolder;
    QString Named; // --data or PIAOFANG_DATA; empty when neither
    QString UserData;
    QString UserConfig;
};

struct DataFolders
{
    enum class Kind { Named, BesideExecutable, User };
    Kind Where = Kind::BesideExecutable;
    QString Data;   // without a trailing '/'
    QString Config; // the folder of Config.ini
};

// The places of this process: the executable's folder, PIAOFANG_DATA unless named, the XDG folders.
DataFolderPlaces ProcessDataFolderPlaces(const QString &named);
DataFolders ChooseDataFolders(const DataFolderPlaces &places);

// What a new data folder is filled from: the installed read-only data (share/piaofang, found
// from the executable's folder), else the Data/ of a build beside it; empty when neither.
QString SeedDataFolder(const QString &executableFolder);

// What is wrong with the chosen folders, in the program's words (not yet translated): the text
// has %1 for the path, the advice says what to do. Empty text when the folders can be used.
struct DataFolderProblem
{
    QString Text;
    QString Path;
    QStringList Advice;
    bool IsProblem() const { return !Text.isEmpty(); }
};

// Makes the chosen folders ready for a run: a user folder is made and filled (from seed: the
// installed data, or the Data/ of a build), a named folder is filled when it has no database
// yet; then the data folder must take new files and an existing database must be writable.
DataFolderProblem PrepareDataFolders(const DataFolders &folders, const QString &seed);

// The problem translated into the current language, with its path.
QString DataFolderProblemText(const DataFolderProblem &problem);
