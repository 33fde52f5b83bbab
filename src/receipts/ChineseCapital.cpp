#include "ChineseCapital.h"

namespace {
const QString Digits = QStringLiteral("零壹贰叁肆伍陆柒捌玖");
// Units from the 分 place upwards. The ten hundred-millions place is written 十, as the
// receipts in circulation have it.
const QString Units = QStringLiteral("分角元拾佰仟万拾佰仟亿十佰仟兆拾佰仟");
} // namespace

QString MoneyToCapital(Money amount)
{
    const QString figures = amount.Abs().ToText();
    QString result;
    int place = 0;
    for (qsizetype i = figures.size() - 1; i >= 0; --i) {
        const QChar c = figures.at(i);
        if (c == QLatin1Char('.'))
            continue;
        const QChar unit = place < Units.size() ? Units.at(place) : QChar();
        result.prepend(unit);
        result.prepend(Digits.at(c.unicode() - '0'));
        ++place;
    }
    if (amount.RoundedToFen().IsNegative())
        result.prepend(QStringLiteral("负"));
    return result;
}

QString CapitalPlaceChar(const QString &text, int index)
{
    // Counted in characters, not UTF-16 units: a character outside the basic plane is
    // one place, never half of one.
    const QList<uint> characters = text.toUcs4();
    const qsizetype length = characters.size();
    if (index >= 1 && index <= length) {
        const char32_t character = characters.at(length - index);
        return QString::fromUcs4(&character, 1);
    }
    if (index == length + 1)
        return QStringLiteral("￥");
    return QString();
}

QStringList AmountPlaces(const QString &totalBig)
{
    QStringList places;
    for (int n = 1; n <= 9; ++n)
        places.append(CapitalPlaceChar(totalBig, 2 * n));
    return places;
}
