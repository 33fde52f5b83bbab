/*
 * Converts between integer hundredths and exact decimal text without floating point.
 * HundredthsToText writes the shortest form. TextToHundredths reads an optional sign, a whole part
 * and up to two decimals, so each written text reads back to the same value.
 */
#include "ReportUnits.h"

namespace {
constexpr qint64 Limit = 10'000'000;
}

QString HundredthsToText(int hundredths)
{
    const bool negative = hundredths < 0;
    // Widened before negating so that INT_MIN still has a positive magnitude.
    const qint64 magnitude = negative ? -qint64(hundredths) : qint64(hundredths);
    QString text = QString::number(magnitude / 100);
    const int fraction = int(magnitude % 100);
    if (fraction != 0) {
        text += QLatin1Char('.');
        text += QLatin1Char(char('0' + fraction / 10));
        // A trailing zero is dropped: 1250 gives fraction 50, so only ".5" follows "12".
        if (fraction % 10 != 0)
            text += QLatin1Char(char('0' + fraction % 10));
    }
    return negative ? QLatin1Char('-') + text : text;
}

std::optional<int> TextToHundredths(const QString &text)
{
    int position = 0;
    bool negative = false;
    if (position < text.size() && (text[position] == u'-' || text[position] == u'+')) {
        negative = text[position] == u'-';
        ++position;
    }
    qint64 whole = 0;
    int wholeDigits = 0;
    // Only ASCII digits count, and the limit is checked after every digit, so whole can never
    // overflow.
    while (position < text.size() && text[position].isDigit() && text[position].unicode() < 128) {
        whole = whole * 10 + (text[position].unicode() - '0');
        if (whole > Limit)
            return std::nullopt;
        ++wholeDigits;
        ++position;
    }
    qint64 fraction = 0;
    int fractionDigits = 0;
    if (position < text.size() && text[position] == u'.') {
        ++position;
        while (position < text.size() && text[position].isDigit() && text[position].unicode() < 128) {
            if (++fractionDigits > 2)
                return std::nullopt;
            fraction = fraction * 10 + (text[position].unicode() - '0');
            ++position;
        }
        if (fractionDigits == 0)
            return std::nullopt;
        // One decimal means tenths: "12.5" gives 12 * 100 + 5 * 10 = 1250.
        if (fractionDigits == 1)
            fraction *= 10;
    }
    if (position != text.size() || (wholeDigits == 0 && fractionDigits == 0))
        return std::nullopt;
    const qint64 value = whole * 100 + fraction;
    if (value > Limit)
        return std::nullopt;
    return int(negative ? -value : value);
}
