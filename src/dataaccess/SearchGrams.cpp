#include "SearchGrams.h"

#include <QSet>

namespace {

// Characters, not UTF-16 units: a rare name character outside the basic plane is one.
QList<uint> Characters(const QString &text)
{
    return text.toLower().toUcs4();
}

QString FromCharacters(const QList<uint> &characters, qsizetype from, qsizetype length)
{
    return QString::fromUcs4(reinterpret_cast<const char32_t *>(characters.constData() + from), length);
}

} // namespace

QStringList SearchGrams(const QStringList &texts)
{
    QSet<QString> grams;
    for (const QString &text : texts) {
        const QList<uint> characters = Characters(text);
        for (qsizetype from = 0; from < characters.size(); ++from) {
            for (qsizetype length = 1; length <= SearchGramLength && from + length <= characters.size(); ++length)
                grams.insert(FromCharacters(characters, from, length));
        }
    }
    QStringList sorted(grams.cbegin(), grams.cend());
    sorted.sort();
    return sorted;
}

QString SearchQueryText(const QString &typed)
{
    return typed.trimmed().toLower();
}

QStringList SearchQueryGrams(const QString &query)
{
    const QList<uint> characters = Characters(query);
    if (characters.isEmpty())
        return {};
    if (characters.size() <= SearchGramLength)
        return {FromCharacters(characters, 0, characters.size())};
    // An ID card has sixteen pieces, most of them in a tenth of all receipts: the index
    // reads every one it is asked for, while a few spread over the text, first and last
    // among them, leave hardly more receipts to check.
    const qsizetype pieces = characters.size() - SearchGramLength + 1;
    const qsizetype asked = qMin<qsizetype>(pieces, SearchQueryGramLimit);
    QStringList grams;
    for (qsizetype i = 0; i < asked; ++i) {
        const qsizetype from = asked == 1 ? 0 : i * (pieces - 1) / (asked - 1);
        const QString gram = FromCharacters(characters, from, SearchGramLength);
        if (!grams.contains(gram))
            grams.append(gram);
    }
    return grams;
}

bool SearchQueryNeedsCheck(const QString &query)
{
    return Characters(query).size() > SearchGramLength;
}

QString SearchWord(const QString &gram)
{
    return QString::fromLatin1(gram.toUtf8().toHex());
}

QStringList SearchWords(const QStringList &grams)
{
    QStringList words;
    words.reserve(grams.size());
    for (const QString &gram : grams)
        words.append(SearchWord(gram));
    return words;
}
