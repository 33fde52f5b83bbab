#include "JetSql.h"

#include <QDateTime>
#include <QStringList>

namespace {

bool IsWordChar(QChar c)
{
    return c.isLetterOrNumber() || c == QLatin1Char('_');
}

// "#2026-12-13 23:59:59#" and the other forms a date literal may take, as a text literal
// in the one stored form; nullopt when the text between the hashes is not a date.
std::optional<QString> DateLiteral(const QString &inner)
{
    static const QStringList formats = {
        QStringLiteral("yyyy-M-d H:m:s"), QStringLiteral("yyyy-M-d H:m"), QStringLiteral("yyyy-M-d"),
        QStringLiteral("yyyy/M/d H:m:s"), QStringLiteral("yyyy/M/d H:m"), QStringLiteral("yyyy/M/d"),
        QStringLiteral("M/d/yyyy H:m:s"), QStringLiteral("M/d/yyyy H:m"), QStringLiteral("M/d/yyyy"),
    };
    const QString text = inner.simplified();
    for (const QString &format : formats) {
        const QDateTime moment = QDateTime::fromString(text, format);
        if (moment.isValid())
            return QLatin1Char('\'') + moment.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"))
                   + QLatin1Char('\'');
    }
    return std::nullopt;
}

// The word starting at position, lower-cased; empty when none starts there.
QString WordAt(const QString &sql, qsizetype position)
{
    if (position > 0 && IsWordChar(sql.at(position - 1)))
        return QString();
    qsizetype end = position;
    while (end < sql.size() && IsWordChar(sql.at(end)))
        ++end;
    return sql.mid(position, end - position).toLower();
}

qsizetype SkipBlanks(const QString &sql, qsizetype position)
{
    while (position < sql.size() && sql.at(position).isSpace())
        ++position;
    return position;
}

// After "select" (and "distinct"): "top N" and the blanks after it; returns N and the
// end of the clause, or nothing.
std::optional<std::pair<QString, qsizetype>> TopClause(const QString &sql, qsizetype afterSelect)
{
    qsizetype position = SkipBlanks(sql, afterSelect);
    if (WordAt(sql, position) == QLatin1String("distinct"))
        position = SkipBlanks(sql, position + 8);
    if (WordAt(sql, position) != QLatin1String("top"))
        return std::nullopt;
    const qsizetype topStart = position;
    position = SkipBlanks(sql, position + 3);
    const qsizetype digitsStart = position;
    while (position < sql.size() && sql.at(position).isDigit())
        ++position;
    if (position == digitsStart || (position < sql.size() && IsWordChar(sql.at(position))))
        return std::nullopt;
    Q_UNUSED(topStart);
    return std::make_pair(sql.mid(digitsStart, position - digitsStart), position);
}

} // namespace

QString JetToSqlite(const QString &jetSql)
{
    QString out;
    out.reserve(jetSql.size() + 16);
    QString limit;
    int depth = 0;
    bool seenSelect = false;
    qsizetype i = 0;
    const qsizetype size = jetSql.size();
    while (i < size) {
        const QChar c = jetSql.at(i);
        if (c == QLatin1Char('\'') || c == QLatin1Char('"') || c == QLatin1Char('[')
            || c == QLatin1Char('`')) {
            // Quoted text and quoted names pass through untouched.
            const QChar close = c == QLatin1Char('[') ? QLatin1Char(']') : c;
            qsizetype end = i + 1;
            while (end < size) {
                if (jetSql.at(end) == close) {
                    if (close != QLatin1Char(']') && end + 1 < size && jetSql.at(end + 1) == close) {
                        end += 2;
                        continue;
                    }
                    break;
                }
                ++end;
            }
            out += jetSql.mid(i, qMin(end + 1, size) - i);
            i = end + 1;
            continue;
        }
        if (c == QLatin1Char('#')) {
            const qsizetype end = jetSql.indexOf(QLatin1Char('#'), i + 1);
            if (end > i) {
                if (const auto literal = DateLiteral(jetSql.mid(i + 1, end - i - 1))) {
                    out += *literal;
                    i = end + 1;
                    continue;
                }
            }
        }
        if (c == QLatin1Char('('))
            ++depth;
        else if (c == QLatin1Char(')'))
            --depth;
        if (depth == 0 && !seenSelect && WordAt(jetSql, i) == QLatin1String("select")) {
            seenSelect = true;
            if (const auto top = TopClause(jetSql, i + 6)) {
                const qsizetype clauseStart = SkipBlanks(jetSql, i + 6);
                qsizetype topWord = clauseStart;
                if (WordAt(jetSql, topWord) == QLatin1String("distinct"))
                    topWord = SkipBlanks(jetSql, topWord + 8);
                out += jetSql.mid(i, topWord - i);
                limit = top->first;
                i = SkipBlanks(jetSql, top->second);
                continue;
            }
        }
        out += c;
        ++i;
    }
    if (!limit.isEmpty()) {
        // LIMIT goes at the very end, before a closing semicolon and trailing line breaks.
        qsizetype end = out.size();
        while (end > 0 && (out.at(end - 1).isSpace() || out.at(end - 1) == QLatin1Char(';')))
            --end;
        out.insert(end, QStringLiteral(" LIMIT ") + limit);
    }
    return out;
}
