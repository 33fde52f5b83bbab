/*
 * Checks a source tree's include lines against layering rules, and finds setting names used as
 * literals outside the settings module. CheckLayers walks every .h and .cpp file below the root
 * and treats the first path part as the file's folder. Quoted project includes become
 * folder-to-folder edges, and each include is tested against the widget, common and engine rules;
 * FindCircles then searches the finished edge map for cycles. InstalledWidgetHeaders supplies the
 * header names that IsWidgetInclude matches, and Describe turns a report into the text a failing
 * test prints. SettingNamesOutsideModule reads the names declared in common/Settings.h and then
 * searches every other file for them as quoted text, after WithoutComments has stripped the
 * comments.
 */
#include "LayerCheck.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <algorithm>
#include <functional>

namespace {

// An include whose first path part is one of these modules counts as a widget include whatever
// header follows the slash, and so does an include of the module name alone, such as <QtWidgets>.
const QStringList WidgetModules = {QStringLiteral("QtWidgets"), QStringLiteral("QtPrintSupport"),
                                   QStringLiteral("QtCharts"), QStringLiteral("QtOpenGLWidgets")};

// "QtWidgets/QTableView" has its slash at 9, so "QtWidgets" is looked up as a module and
// "QTableView" as a header name, and either hit is enough. "QWidget" has no slash, so the whole
// name is tested both ways.
bool IsWidgetInclude(const QString &header, const QSet<QString> &widgetHeaders)
{
    const qsizetype slash = header.indexOf(QLatin1Char('/'));
    if (slash > 0)
        return WidgetModules.contains(header.left(slash)) || widgetHeaders.contains(header.mid(slash + 1));
    return WidgetModules.contains(header) || widgetHeaders.contains(header);
}

// The stack holds the current search path and done holds the folders whose targets have all been
// searched, so no folder is entered twice.
void FindCircles(const QMap<QString, QSet<QString>> &edges, QList<QStringList> &circles)
{
    // Depth-first search; a back edge closes a circle. Each circle is reported once, by
    // its set of folders.
    QSet<QString> done;
    QSet<QSet<QString>> seen;
    QStringList stack;
    std::function<void(const QString &)> visit = [&](const QString &folder) {
        stack.append(folder);
        // QSet order varies from run to run; sorting the targets makes the search order, and with
        // it the circles found, repeatable.
        QStringList targets(edges.value(folder).cbegin(), edges.value(folder).cend());
        targets.sort();
        for (const QString &next : targets) {
            // A target already on the stack closes a circle. For example, with stack [core,
            // report] and report -> core, at is 0 and the circle is [core, report].
            const qsizetype at = stack.indexOf(next);
            if (at >= 0) {
                QStringList circle = stack.mid(at);
                const QSet<QString> members(circle.cbegin(), circle.cend());
                if (!seen.contains(members)) {
                    seen.insert(members);
                    // Start at the first folder by name, so a circle reads the same every run.
                    const auto first = std::min_element(circle.begin(), circle.end());
                    // After the rotation and the repeated first folder, [report, core] reads
                    // "core, report, core", which Describe joins as "core -> report -> core".
                    std::rotate(circle.begin(), first, circle.end());
                    circle.append(circle.first());
                    circles.append(circle);
                }
            } else if (!done.contains(next)) {
                visit(next);
            }
        }
        stack.removeLast();
        done.insert(folder);
    };
    // Only folders with outgoing edges are keys; a folder that includes nothing cannot lie on a
    // circle. QMap order keeps the starting folders sorted.
    for (auto it = edges.cbegin(); it != edges.cend(); ++it) {
        if (!done.contains(it.key()))
            visit(it.key());
    }
}

// SQLite's and libpq's own headers.
bool IsEngineHeader(const QString &header)
{
    // Only these exact names count, plus anything in a postgresql/ folder, so
    // <postgresql/libpq-fe.h> is caught as well as <libpq-fe.h>.
    return header == QLatin1String("sqlite3.h") || header == QLatin1String("libpq-fe.h")
           || header.startsWith(QLatin1String("postgresql/"));
}

// Defined further down and used by CheckLayers, which needs it for the engine question.
QString WithoutComments(const QString &text);

} // namespace

LayerReport CheckLayers(const QString &sourceRoot, const QSet<QString> &widgetHeaders)
{
    // Capture 1 is the opening delimiter and capture 2 the header path. MultilineOption lets ^
    // match at every line start, and the \s* runs accept "  #  include". The pattern runs on the
    // text as read, comments included.
    static const QRegularExpression includeLine(QStringLiteral(R"(^\s*#\s*include\s*([<"])([^>"]+)[>"])"),
                                                QRegularExpression::MultilineOption);
    // The \b keeps a longer name ending in UsingServerDatabase from matching, and \s* accepts
    // "UsingServerDatabase ()".
    static const QRegularExpression engineQuestion(QStringLiteral(R"(\bUsingServerDatabase\s*\()"));
    LayerReport report;
    const QDir root(sourceRoot);
    QDirIterator files(sourceRoot, {QStringLiteral("*.h"), QStringLiteral("*.cpp")}, QDir::Files,
                       QDirIterator::Subdirectories);
    while (files.hasNext()) {
        const QString relative = root.relativeFilePath(files.next());
        const QStringList parts = relative.split(QLatin1Char('/'));
        // A file directly in the root has one path part and belongs to no folder, so no rule
        // applies to it.
        if (parts.size() < 2)
            continue;
        const QString folder = parts.first();
        // Only a file directly in a layer folder is core: "core/Grid.cpp" is, while
        // "report/ui/Designer.h" has three parts and is not, and nothing under app/ is.
        const bool coreFile = parts.size() == 2 && folder != QLatin1String("app");
        QFile file(files.filePath());
        if (!file.open(QIODevice::ReadOnly))
            continue;
        const QString text = QString::fromUtf8(file.readAll());
        const bool dataAccess = folder == QLatin1String("dataaccess");
        // Comments are stripped first, so "// no UsingServerDatabase() here" passes; dataaccess
        // may both define and call it.
        if (!dataAccess && WithoutComments(text).contains(engineQuestion))
            report.EngineOutsideDataAccess.append(relative + QStringLiteral(": UsingServerDatabase()"));
        for (auto match = includeLine.globalMatch(text); match.hasNext();) {
            const auto m = match.next();
            const QString header = m.captured(2);
            const bool quoted = m.captured(1) == QLatin1String("\"");
            const qsizetype slash = header.indexOf(QLatin1Char('/'));
            // A project include is quoted, has a folder part and names a file that exists relative
            // to the source root, as "core/Ini.h" does. A quoted include without a slash makes no
            // edge.
            const bool project = quoted && slash > 0 && root.exists(header);
            if (project) {
                const QString target = header.left(slash);
                // A folder including its own headers, as report/Model.cpp including
                // report/Model.h, adds no edge, so it can never form a one-folder circle.
                if (target != folder)
                    report.Edges[folder].insert(target);
                if (folder == QLatin1String("common") && target != folder)
                    report.CommonIncludes.append(relative + QStringLiteral(" -> ") + header);
                if (coreFile && header.contains(QLatin1String("/ui/")))
                    report.WidgetIncludesInCore.append(relative + QStringLiteral(": \"") + header + '"');
            } else if (coreFile && !quoted && IsWidgetInclude(header, widgetHeaders)) {
                report.WidgetIncludesInCore.append(relative + QStringLiteral(": <") + header + '>');
            }
            // This test looks at every include form and every folder except dataaccess, ui and app
            // folders included.
            if (!dataAccess && IsEngineHeader(header))
                report.EngineOutsideDataAccess.append(relative + QStringLiteral(": <") + header + '>');
        }
    }
    FindCircles(report.Edges, report.Circles);
    // QDirIterator order is not fixed, so the finding lists are sorted to keep the report the same
    // from run to run.
    report.WidgetIncludesInCore.sort();
    report.CommonIncludes.sort();
    report.EngineOutsideDataAccess.sort();
    return report;
}

// Only files directly in each folder are read, and a folder that cannot be listed adds nothing.
// Names ending in Depends or Version are left out.
QSet<QString> InstalledWidgetHeaders(const QStringList &moduleIncludeDirs)
{
    QSet<QString> names;
    for (const QString &dir : moduleIncludeDirs) {
        for (const QString &name : QDir(dir).entryList(QDir::Files)) {
            // Qt's own bookkeeping headers of a module name no class.
            if (!name.endsWith(QLatin1String("Depends")) && !name.endsWith(QLatin1String("Version")))
                names.insert(name);
        }
    }
    return names;
}

// Each finding becomes one prefixed line, and the edge map follows even when the report is clean,
// so a failure message also shows the graph. tst_layers looks for these prefixes, so they must
// change together.
QString LayerReport::Describe() const
{
    QStringList lines;
    for (const QStringList &circle : Circles)
        lines.append(QStringLiteral("circle: ") + circle.join(QStringLiteral(" -> ")));
    for (const QString &line : WidgetIncludesInCore)
        lines.append(QStringLiteral("widget include in core: ") + line);
    for (const QString &line : CommonIncludes)
        lines.append(QStringLiteral("common includes src/: ") + line);
    for (const QString &line : EngineOutsideDataAccess)
        lines.append(QStringLiteral("engine outside dataaccess: ") + line);
    lines.append(QStringLiteral("edges:"));
    for (auto it = Edges.cbegin(); it != Edges.cend(); ++it) {
        QStringList targets(it.value().cbegin(), it.value().cend());
        targets.sort();
        lines.append(QStringLiteral("  ") + it.key() + QStringLiteral(" -> ")
                     + targets.join(QStringLiteral(", ")));
    }
    return lines.join(QLatin1Char('\n'));
}

namespace {

QString ReadText(const QString &path)
{
    QFile file(path);
    // An unreadable file reads as empty. For the settings module that means no names and an empty
    // result.
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

// Line comments and block comments blanked out; string literals kept.
QString WithoutComments(const QString &text)
{
    QString code;
    code.reserve(text.size());
    // inString tracks a double-quoted literal. Its text is copied as it is, and a backslash copies
    // the next character too, so \" does not end the literal.
    bool inString = false;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (inString) {
            code.append(c);
            if (c == QLatin1Char('\\') && i + 1 < text.size())
                code.append(text.at(++i));
            else if (c == QLatin1Char('"'))
                inString = false;
        } else if (c == QLatin1Char('"')) {
            inString = true;
            code.append(c);
        } else if (text.mid(i, 2) == QLatin1String("//")) {
            // The loop stops on the newline. One newline is appended in its place, and the for
            // step moves past the original, so line breaks are kept.
            while (i < text.size() && text.at(i) != QLatin1Char('\n'))
                ++i;
            code.append(QLatin1Char('\n'));
        } else if (text.mid(i, 2) == QLatin1String("/*")) {
            const qsizetype end = text.indexOf(QLatin1String("*/"), i + 2);
            i = end < 0 ? text.size() : end + 1;
        } else {
            code.append(c);
        }
    }
    return code;
}

} // namespace

QStringList SettingNamesOutsideModule(const QString &sourceRoot)
{
    const QString module = QStringLiteral("common/Settings.h");
    // Every literal of a declaration line names a section or a key, except the defaults:
    // the declarations put the section and key first.
    static const QRegularExpression declaration(
        QStringLiteral(R"re(Setting<[^>]+>\s+\w+\{\s*\w+,\s*QStringLiteral\("([^"]+)"\))re"));
    // Matches declarations such as QString MainSection = QStringLiteral("Main") and captures
    // "Main".
    static const QRegularExpression section(
        QStringLiteral(R"re(QString\s+\w*Section\s*=\s*QStringLiteral\("([^"]+)"\))re"));
    QSet<QString> names;
    const QString declarations = ReadText(sourceRoot + QLatin1Char('/') + module);
    for (auto it = declaration.globalMatch(declarations); it.hasNext();)
        names.insert(it.next().captured(1));
    for (auto it = section.globalMatch(declarations); it.hasNext();)
        names.insert(it.next().captured(1));

    QStringList found;
    const QDir root(sourceRoot);
    QDirIterator files(sourceRoot, {QStringLiteral("*.h"), QStringLiteral("*.cpp")}, QDir::Files,
                       QDirIterator::Subdirectories);
    while (files.hasNext()) {
        const QString relative = root.relativeFilePath(files.next());
        // The module itself is skipped, since it holds every name.
        if (relative == module)
            continue;
        const QString code = WithoutComments(ReadText(files.filePath()));
        for (const QString &name : names) {
            // The quotes must surround the whole name, so "AddDeposit" inside "AddDepositFee" is
            // no hit. Each name a file uses gives one line, in QSet order, which is why the list
            // is sorted afterwards.
            if (code.contains(QLatin1Char('"') + name + QLatin1Char('"')))
                found.append(relative + QStringLiteral(": \"") + name + QLatin1Char('"'));
        }
    }
    found.sort();
    return found;
}
