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

namespace {

enum class Dialect { Sqlite, Postgres };

// The Jet functions the statements use, by their PostgreSQL names; SQLite knows them
// as they are (LCase/UCase are functions of its connection).
QString PostgresFunction(const QString &lowerName)
{
    if (lowerName == QLatin1String("lcase"))
        return QStringLiteral("lower");
    if (lowerName == QLatin1String("ucase"))
        return QStringLiteral("upper");
    if (lowerName == QLatin1String("instr"))
        return QStringLiteral("strpos");
    return QString();
}

// Whether the text, blanks at its end left out, ends with the word.
bool EndsWithWord(const QString &text, QLatin1String word)
{
    qsizetype end = text.size();
    while (end > 0 && text.at(end - 1).isSpace())
        --end;
    const qsizetype start = end - word.size();
    return start >= 0 && QStringView(text).mid(start, word.size()).compare(word, Qt::CaseInsensitive) == 0
           && (start == 0 || !IsWordChar(text.at(start - 1)));
}

QString Translate(const QString &jetSql, Dialect dialect)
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
            if (dialect == Dialect::Postgres && (c == QLatin1Char('[') || c == QLatin1Char('`'))
                && end < size) {
                // A quoted name; the server keeps every name of the schema in lower case.
                QString name = jetSql.mid(i + 1, end - i - 1).toLower();
                name.replace(QLatin1Char('"'), QStringLiteral("\"\""));
                out += QLatin1Char('"') + name + QLatin1Char('"');
            } else {
                out += jetSql.mid(i, qMin(end + 1, size) - i);
            }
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
        if (dialect == Dialect::Postgres && IsWordChar(c) && (i == 0 || !IsWordChar(jetSql.at(i - 1)))) {
            const QString word = WordAt(jetSql, i);
            const qsizetype after = SkipBlanks(jetSql, i + word.size());
            const QString function = PostgresFunction(word);
            if (!function.isEmpty() && after < size && jetSql.at(after) == QLatin1Char('(')) {
                out += function;
                i += word.size();
                continue;
            }
            // SQLite's integer is 64 bits wide; the server's is 32.
            if (word == QLatin1String("integer") && EndsWithWord(out, QLatin1String("as"))) {
                out += QStringLiteral("bigint");
                i += word.size();
                continue;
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

} // namespace

QString JetToSqlite(const QString &jetSql)
{
    return Translate(jetSql, Dialect::Sqlite);
}

QString JetToPostgres(const QString &jetSql)
{
    return Translate(jetSql, Dialect::Postgres);
}
