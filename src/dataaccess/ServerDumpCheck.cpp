/*
 * Checks a pg_restore listing against the entries the program's schema script would make. That set
 * is derived once from the script, by regular expressions over its CREATE statements, plus the
 * public schema's own entries. A listing line counts as foreign when its entry, with the owner
 * stripped, is not in the set, or when the line does not have the entry-line shape. The reason
 * names at most five foreign entries, followed by an ellipsis when there are more.
 */
#include "ServerDumpCheck.h"

#include "dataaccess/BackupSteps.h"
#include "dataaccess/ServerSchema.h"

#include <QRegularExpression>
#include <QSet>
#include <QStringList>

using BackupSteps::TranslateText;

namespace {

// Returns group 1 of each match, lower-cased, in script order. Matching ignores case, so the
// keywords and names in the script may be in any case, while the listing names unquoted
// identifiers in lower case.
QStringList Captured(const QString &script, const QString &pattern)
{
    QStringList names;
    const QRegularExpression expression(pattern, QRegularExpression::CaseInsensitiveOption);
    for (QRegularExpressionMatchIterator it = expression.globalMatch(script); it.hasNext();)
        names.append(it.next().captured(1).toLower());
    return names;
}

// The entries a dump of the program's database lists, each as pg_restore names it
// ("TABLE DATA public tb_room"), without the owner that follows.
const QSet<QString> &OurEntries()
{
    // The set is built on first use and kept for the whole process; it depends only on the
    // compiled-in script.
    static const QSet<QString> entries = [] {
        const QString script = QString::fromUtf8(ServerSchemaScript);
        QSet<QString> made;
        const QString schema = QStringLiteral("public");
        made << QStringLiteral("SCHEMA - public") << QStringLiteral("COMMENT - SCHEMA public")
             << QStringLiteral("ACL - SCHEMA public");
        for (const QString &extension :
             Captured(script, QStringLiteral("CREATE EXTENSION (?:IF NOT EXISTS )?(\\w+)")))
            made << QStringLiteral("EXTENSION - ") + extension
                 << QStringLiteral("COMMENT - EXTENSION ") + extension;
        // "name(value text, other integer)" as pg_restore writes it: "name(text, integer)".
        static const QRegularExpression function(QStringLiteral("CREATE FUNCTION (\\w+)\\(([^)]*)\\)"),
                                                 QRegularExpression::CaseInsensitiveOption);
        for (QRegularExpressionMatchIterator it = function.globalMatch(script); it.hasNext();) {
            const QRegularExpressionMatch match = it.next();
            QStringList types;
            // Each parameter's last space-separated word is taken as its type, so "value text"
            // gives "text". An empty parameter list gives "name()".
            for (const QString &parameter : match.captured(2).split(QLatin1Char(','), Qt::SkipEmptyParts))
                types.append(parameter.trimmed().section(QLatin1Char(' '), -1));
            const QString signature = match.captured(1).toLower() + QLatin1Char('(')
                                      + types.join(QStringLiteral(", ")) + QLatin1Char(')');
            made << QStringLiteral("FUNCTION public ") + signature
                 << QStringLiteral("ACL public FUNCTION ") + signature;
        }
        for (const QString &table : Captured(script, QStringLiteral("CREATE TABLE (\\w+)"))) {
            // The sequence name follows the name PostgreSQL gives an id column's sequence: tb_room
            // gives tb_room_id_seq.
            const QString sequence = table + QStringLiteral("_id_seq");
            made << QStringLiteral("TABLE %1 %2").arg(schema, table)
                 << QStringLiteral("TABLE DATA %1 %2").arg(schema, table)
                 << QStringLiteral("CONSTRAINT %1 %2 %2_pkey").arg(schema, table)
                 << QStringLiteral("SEQUENCE %1 %2").arg(schema, sequence)
                 << QStringLiteral("SEQUENCE SET %1 %2").arg(schema, sequence)
                 << QStringLiteral("SEQUENCE OWNED BY %1 %2").arg(schema, sequence)
                 // The rights the server's administrator gave other desks' accounts.
                 << QStringLiteral("ACL %1 TABLE %2").arg(schema, table)
                 << QStringLiteral("ACL %1 SEQUENCE %2").arg(schema, sequence);
        }
        for (const QString &index : Captured(script, QStringLiteral("CREATE (?:UNIQUE )?INDEX (\\w+)")))
            made << QStringLiteral("INDEX %1 %2").arg(schema, index);
        return made;
    }();
    return entries;
}

} // namespace

QString ForeignDumpObjects(const QByteArray &listing)
{
    // "226; 1259 16590 TABLE public tb_room piaofang": number, catalog, object, then the
    // entry and its owner (which may be empty).
    static const QRegularExpression entryLine(QStringLiteral("^\\d+; \\d+ \\d+ (.*)$"));
    QStringList foreign;
    for (const QString &line : QString::fromUtf8(listing).split(QLatin1Char('\n'))) {
        if (line.isEmpty() || line.startsWith(QLatin1Char(';')))
            continue;
        const QRegularExpressionMatch match = entryLine.match(line);
        const QString rest = match.hasMatch() ? match.captured(1) : line;
        // The owner is the last space-separated word, so the entry is everything before the last
        // space: "TABLE public tb_room piaofang" becomes "TABLE public tb_room". With an empty
        // owner the line ends in a space, and the cut drops only that space.
        const QString entry = rest.left(rest.lastIndexOf(QLatin1Char(' ')));
        // A line not shaped like an entry is foreign too, and it is shown as its first 80
        // characters.
        if (!match.hasMatch() || !OurEntries().contains(entry))
            foreign.append(match.hasMatch() ? entry : line.left(80));
    }
    if (foreign.isEmpty())
        return {};
    // With seven foreign entries, five are kept and "…" is added as a sixth item.
    constexpr qsizetype shown = 5;
    const bool more = foreign.size() > shown;
    foreign.resize(qMin(foreign.size(), shown));
    if (more)
        foreign.append(QStringLiteral("…"));
    return TranslateText(QStringLiteral("有不属于本程序的对象：%1")).arg(foreign.join(QStringLiteral("；")));
}
