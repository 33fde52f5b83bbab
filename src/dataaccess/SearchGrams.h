#pragma once

#include <QString>
#include <QStringList>

// The receipt search finds a receipt by a piece of its number, its room, or a guest's
// name, phone, ID card or plate, in any letter case. Its index keeps every piece of one,
// two and three characters of each of these texts, lower-cased: Chinese names are mostly
// two characters, so pieces of three alone would leave the most common search unserved.
// A search of up to three characters is then one look-up that needs no check; a longer
// one looks up its three-character pieces, and the receipts holding all of them are
// checked against the whole text.

// The distinct pieces of the texts, none across the border of two texts.
QStringList SearchGrams(const QStringList &texts);

// What the operator typed, as the index compares it: trimmed and lower-cased.
QString SearchQueryText(const QString &typed);
// The pieces a search looks up: the text itself up to three characters, else up to
// SearchQueryGramLimit of its three-character pieces, spread over it. Empty for an empty
// text.
QStringList SearchQueryGrams(const QString &query);
// Whether the receipts holding every piece must still be checked against the whole text.
bool SearchQueryNeedsCheck(const QString &query);

// A piece as both indexes keep it: its UTF-8 in hexadecimal, a word that any tokenizer
// takes whole and no array literal needs to quote, whatever characters the piece holds.
QString SearchWord(const QString &gram);
QStringList SearchWords(const QStringList &grams);

// The longest gram the index keeps.
inline constexpr int SearchGramLength = 3;
inline constexpr int SearchQueryGramLimit = 6;
