#pragma once

#include <QString>

// Everything the program keeps lives below the folder of its executable. Tests point this
// at a temporary folder of their own.
QString AppDir();                      // with a trailing '/'
void SetAppDir(const QString &folder); // empty: back to the executable's folder

// AppDir() + relative, where relative may be written with either slash ("Data\Config.ini").
QString AppPath(const QString &relative);
