#pragma once

#include <QString>

inline const QString ProductTitleText = QStringLiteral("竹砾票坊");
inline const QString ProductVersion = QStringLiteral("V2017.5");

// The launcher file name on the desktop: title, a blank and the version cut to five
// characters ("竹砾票坊 V2017.desktop").
QString DesktopShortcutFileName();

// The freedesktop launcher that starts the program from its own folder.
QString DesktopShortcutText(const QString &executable, const QString &workingFolder, const QString &icon);

// Writes the launcher into the folder (the user's desktop), replacing an older one, and
// marks it executable so desktops start it without asking. False when it cannot be written.
bool WriteDesktopShortcut(const QString &desktopFolder, const QString &executable, const QString &icon);
