#include "Money.h"

#include <cstdlib>

namespace {
std::int64_t DivideRoundingAway(__int128 value, std::int64_t divisor)
{
    const __int128 quotient = value / divisor;
    const __int128 remainder = value % divisor;
    const __int128 twice = remainder < 0 ? -remainder * 2 : remainder * 2;
    if (twice >= divisor)
        return std::int64_t(value < 0 ? quotient - 1 : quotient + 1);
    return std::int64_t(quotient);
}
} // namespace

std::optional<Money> Money::Parse(const QString &text)
{
    const QString trimmed = text.trimmed();
    qsizetype position = 0;
    bool negative = false;
    if (position < trimmed.size()
        && (trimmed.at(position) == QLatin1Char('-') || trimmed.at(position) == QLatin1Char('+'))) {
        negative = trimmed.at(position) == QLatin1Char('-');
        ++position;
    }
    __int128 whole = 0;
    int wholeDigits = 0;
    while (position < trimmed.size() && trimmed.at(position).isDigit()
           && trimmed.at(position).unicode() < 128) {
        whole = whole * 10 + (trimmed.at(position).unicode() - '0');
        if (whole > MaximumYuan)
            return std::nullopt;
        ++wholeDigits;
        ++position;
    }
    // Up to eight decimals are read so the rounding to four is exact.
    __int128 fraction = 0;
    int fractionDigits = 0;
    if (position < trimmed.size() && trimmed.at(position) == QLatin1Char('.')) {
        ++position;
        while (position < trimmed.size() && trimmed.at(position).isDigit()
               && trimmed.at(position).unicode() < 128) {
            if (fractionDigits < 8) {
                fraction = fraction * 10 + (trimmed.at(position).unicode() - '0');
                ++fractionDigits;
            }
            ++position;
        }
    }
    if (position != trimmed.size() || (wholeDigits == 0 && fractionDigits == 0))
        return std::nullopt;
    for (int i = fractionDigits; i < 8; ++i)
        fraction *= 10;
    const __int128 scaled = whole * 100'000'000 + fraction; // in 1/10^8 yuan
    const std::int64_t units = DivideRoundingAway(negative ? -scaled : scaled, 10'000);
    return Money(units);
}

Money Money::RoundedToFen() const
{
    return Money(DivideRoundingAway(FUnits, 100) * 100);
}

QString Money::ToText() const
{
    // Written digit by digit: long receipt lists format hundreds of thousands of amounts.
    const std::int64_t fen = DivideRoundingAway(FUnits, 100);
    std::uint64_t absolute = fen < 0 ? std::uint64_t(-fen) : std::uint64_t(fen);
    char buffer[32];
    char *end = buffer + sizeof buffer;
    char *at = end;
    *--at = char('0' + absolute % 10);
    absolute /= 10;
    *--at = char('0' + absolute % 10);
    absolute /= 10;
    *--at = '.';
    do {
        *--at = char('0' + absolute % 10);
        absolute /= 10;
    } while (absolute != 0);
    if (fen < 0)
        *--at = '-';
    return QString::fromLatin1(at, end - at);
}

QString Money::ToPlainText() const
{
    const std::int64_t absolute = std::llabs(FUnits);
    QString text = QString::number(absolute / UnitsPerYuan);
    std::int64_t fraction = absolute % UnitsPerYuan;
    if (fraction != 0) {
        QString decimals = QStringLiteral("%1").arg(fraction, 4, 10, QLatin1Char('0'));
        while (decimals.endsWith(QLatin1Char('0')))
            decimals.chop(1);
        text += QLatin1Char('.') + decimals;
    }
    return FUnits < 0 ? QLatin1Char('-') + text : text;
}

Money Money::operator*(Money factor) const
{
    const __int128 product = __int128(FUnits) * factor.FUnits; // in 1/10^8 yuan
    return Money(DivideRoundingAway(product, UnitsPerYuan));
}

bool Money::InRange(std::int64_t units)
{
    return units >= -MaximumYuan * UnitsPerYuan && units <= MaximumYuan * UnitsPerYuan;
}

std::optional<Money> Money::Charge(Money price, Money nights)
{
    // Both factors lie within 10^18 units, so the product fits 128 bits.
    const __int128 product = __int128(price.FUnits) * nights.FUnits; // in 1/10^8 yuan
    const __int128 limit = __int128(MaximumYuan) * UnitsPerYuan * UnitsPerYuan;
    if (product > limit || product < -limit)
        return std::nullopt;
    return Money(DivideRoundingAway(product, UnitsPerYuan * 100) * 100);
}

std::optional<Money> Money::Sum(Money a, Money b)
{
    const std::int64_t units = a.FUnits + b.FUnits; // both within 10^18: no overflow
    return InRange(units) ? std::optional<Money>(Money(units)) : std::nullopt;
}
