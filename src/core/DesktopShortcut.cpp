/*
 * Writes a freedesktop launcher for the program. ChooseDesktopShortcut settles its file name and
 * icon. When an installed entry sits in share/applications one level above the executable's
 * folder, the launcher takes that entry's name and uses the application id as a theme icon;
 * otherwise it gets the titled, versioned name and the given icon file. DesktopShortcutText builds
 * the entry's lines, passing the Exec path through QuotedExec and then every value through
 * EntryValue, and WriteDesktopShortcut publishes that text into the folder.
 */
#include "DesktopShortcut.h"

#include "common/PublishedFile.h"

#include <QDir>
#include <QFileInfo>

namespace {
// Exec keys need the path quoted when it holds blanks or other reserved characters.
QString QuotedExec(const QString &path)
{
    // Backslashes are doubled first; if this came later, the backslashes just put before quotes,
    // backticks and dollars would be doubled too.
    QString escaped = path;
    escaped.replace(QLatin1Char('\\'), QStringLiteral("\\\\"));
    escaped.replace(QLatin1Char('"'), QStringLiteral("\\\""));
    escaped.replace(QLatin1Char('`'), QStringLiteral("\\`"));
    escaped.replace(QLatin1Char('$'), QStringLiteral("\\$"));
    return QLatin1Char('"') + escaped + QLatin1Char('"');
}

// Values of a desktop entry are one line; a backslash starts an escape.
QString EntryValue(const QString &text)
{
    QString value = text;
    value.replace(QLatin1Char('\\'), QStringLiteral("\\\\"));
    value.replace(QLatin1Char('\n'), QStringLiteral("\\n"));
    value.replace(QLatin1Char('\r'), QStringLiteral("\\r"));
    return value;
}
} // namespace

QString DesktopShortcutFileName()
{
    // With the version "V2017.5", left(5) keeps "V2017".
    return ProductTitleText + QLatin1Char(' ') + ProductVersion.left(5) + QStringLiteral(".desktop");
}

QString DesktopShortcutText(const QString &executable, const QString &workingFolder, const QString &icon)
{
    QString text;
    text += QStringLiteral("[Desktop Entry]\n");
    text += QStringLiteral("Type=Application\n");
    text += QStringLiteral("Version=1.0\n");
    text += QStringLiteral("Name=") + EntryValue(ProductTitleText) + QLatin1Char('\n');
    text += QStringLiteral("Comment=") + EntryValue(ProductTitleText) + QLatin1Char('\n');
    // Two levels of escaping: a path a"b becomes "a\"b" from QuotedExec, then "a\\"b" once
    // EntryValue doubles its backslash.
    text += QStringLiteral("Exec=") + EntryValue(QuotedExec(executable)) + QLatin1Char('\n');
    text += QStringLiteral("Path=") + EntryValue(workingFolder) + QLatin1Char('\n');
    text += QStringLiteral("Icon=") + EntryValue(icon) + QLatin1Char('\n');
    text += QStringLiteral("Terminal=false\n");
    text += QStringLiteral("Categories=Office;Finance;\n");
    return text;
}

DesktopShortcutPlace ChooseDesktopShortcut(const QString &executable, const QString &iconFile)
{
    const QString installed = QFileInfo(executable).absolutePath() + QStringLiteral("/../share/applications/")
                              + ApplicationId + QStringLiteral(".desktop");
    if (QFileInfo::exists(installed))
        return {ApplicationId + QStringLiteral(".desktop"), ApplicationId};
    return {DesktopShortcutFileName(), iconFile};
}

bool WriteDesktopShortcut(const QString &folder, const QString &executable, const DesktopShortcutPlace &place)
{
    if (!QDir().mkpath(folder))
        return false;
    // Path= names the executable's own folder, so the program starts there.
    const QString workingFolder = QFileInfo(executable).absolutePath();
    // Executable from its first moment under the name: a desktop that sees it appear
    // starts it without asking.
    return PublishBytes(QDir(folder).filePath(place.FileName),
                        DesktopShortcutText(executable, workingFolder, place.Icon).toUtf8(),
                        PublishedFileMode::ExecutableFromUmask(), ExistingTarget::Replace)
           == 0;
}
