#pragma once

#include <QString>

// The program's own folder: the executable's, or a test's temporary folder.
QString AppDir();                      // with a trailing '/'
void SetAppDir(const QString &folder); // empty: back to the executable's folder

// Where the data lives ("Data/" in every path the program names). Beside the executable
// (AppDir() + "Data/") unless the start-up chose another folder: the user's XDG folders
// when installed, or a shared folder. Config.ini may live apart, in the user's config folder.
QString DataDir();   // with a trailing '/'
QString ConfigDir(); // with a trailing '/'; DataDir() unless set apart
// Empty data: back to AppDir() + "Data/"; empty config: the data folder.
void SetDataDirs(const QString &dataFolder, const QString &configFolder = QString());

// A path the program names relative to its folder, written with either slash
// ("Data\Config.ini"): "Data/Config.ini" is in ConfigDir(), anything else below "Data/" in
// DataDir(), the rest in AppDir().
QString AppPath(const QString &relative);
