#pragma once

#include <QString>

inline const QString ProductTitleText = QStringLiteral("竹砾票坊");
inline const QString ProductVersion = QStringLiteral("V2017.5");
// The installed launcher's name (share/applications/<id>.desktop) and its icon's; the
// packaging names its files after it (PIAOFANG_APP_ID in CMakeLists.txt).
inline const QString ApplicationId = QStringLiteral("org.piaofang.Piaofang");

// The launcher file name on the desktop: title, a blank and the version cut to five
// characters ("竹砾票坊 V2017.desktop").
QString DesktopShortcutFileName();

// The freedesktop launcher that starts the program from its own folder.
QString DesktopShortcutText(const QString &executable, const QString &workingFolder, const QString &icon);

// The launcher an operator asks for: an installed program's replaces its menu entry (same
// name, the theme's icon), a build or an unpacked copy gets one of its own with its icon file.
struct DesktopShortcutPlace
{
    QString FileName;
    QString Icon;
};
DesktopShortcutPlace ChooseDesktopShortcut(const QString &executable, const QString &iconFile);

// Writes the launcher into the folder (the user's applications folder, which menus and
// docks show), replacing an older one, and marks it executable so desktops start it without
// asking. False when it cannot be written.
bool WriteDesktopShortcut(const QString &folder, const QString &executable,
                          const DesktopShortcutPlace &place);
