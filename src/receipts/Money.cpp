/*
 * Implements Money's parsing, rounding, text forms and checked arithmetic on whole 1/10000 yuan
 * units, plus an exact decimal path for typed texts. Parse reads a text straight into units and
 * rounds past four decimals. ParseTyped instead keeps every typed digit in a TypedDecimal;
 * Multiply multiplies these digit by digit, and RoundTypedToFen rounds the result once to fen.
 * ChargeOfTexts and ParseToFen use that path so they round only at the end. DivideRoundingAway is
 * the one rounding rule shared by Parse, RoundedToFen, ToText, operator* and Charge.
 */
#include "Money.h"

#include <cstdlib>
#include <vector>

namespace {
// Quotient rounded half away from zero; divisor must be positive. The remainder has the sign of
// value, so its magnitude is compared: -7 / 2 gives quotient -3, remainder -1, twice 2 >= 2,
// result -4.
std::int64_t DivideRoundingAway(__int128 value, std::int64_t divisor)
{
    const __int128 quotient = value / divisor;
    const __int128 remainder = value % divisor;
    const __int128 twice = remainder < 0 ? -remainder * 2 : remainder * 2;
    if (twice >= divisor)
        return std::int64_t(value < 0 ? quotient - 1 : quotient + 1);
    return std::int64_t(quotient);
}

// A typed number with every digit kept: the digits without the point, most significant
// first, and how many of them are decimals.
struct TypedDecimal
{
    bool Negative = false;
    std::vector<int> Digits;
    int Decimals = 0;

    // An empty digit list counts as zero, as does any run of zero digits.
    bool IsZero() const
    {
        for (const int digit : Digits) {
            if (digit != 0)
                return false;
        }
        return true;
    }
};

// The same texts as Money::Parse, nothing rounded.
std::optional<TypedDecimal> ParseTyped(const QString &text)
{
    const QString trimmed = text.trimmed();
    TypedDecimal number;
    qsizetype position = 0;
    if (position < trimmed.size()
        && (trimmed.at(position) == QLatin1Char('-') || trimmed.at(position) == QLatin1Char('+'))) {
        number.Negative = trimmed.at(position) == QLatin1Char('-');
        ++position;
    }
    auto isDigit = [&trimmed](qsizetype at) {
        return at < trimmed.size() && trimmed.at(at) >= QLatin1Char('0')
               && trimmed.at(at) <= QLatin1Char('9');
    };
    std::int64_t whole = 0;
    bool anyDigit = false;
    for (; isDigit(position); ++position) {
        const int digit = trimmed.at(position).unicode() - '0';
        whole = whole * 10 + digit;
        // The whole part is checked as it grows, so a long run of digits fails here before it can
        // overflow whole.
        if (whole > Money::MaximumYuan)
            return std::nullopt;
        // Leading zeros of the whole part are dropped, so "007.5" holds digits 7,5. A zero whole
        // part, as in "0.05", leaves only the decimals: 0,5 with Decimals 2.
        if (!number.Digits.empty() || digit != 0)
            number.Digits.push_back(digit);
        anyDigit = true;
    }
    if (position < trimmed.size() && trimmed.at(position) == QLatin1Char('.')) {
        ++position;
        for (; isDigit(position); ++position) {
            if (++number.Decimals > Money::MaximumDecimals)
                return std::nullopt;
            number.Digits.push_back(trimmed.at(position).unicode() - '0');
            anyDigit = true;
        }
    }
    // Rejects trailing text, and also a lone sign or point: "-" and "." contain no digit.
    if (position != trimmed.size() || !anyDigit)
        return std::nullopt;
    // Zeros at the end change nothing and would only lengthen a product.
    while (number.Decimals > 0 && number.Digits.back() == 0) {
        number.Digits.pop_back();
        --number.Decimals;
    }
    return number;
}

TypedDecimal Multiply(const TypedDecimal &a, const TypedDecimal &b)
{
    TypedDecimal product;
    product.Negative = a.Negative != b.Negative;
    // A zero factor has no digits, so the product has no digits and no decimals; its sign is
    // irrelevant because rounding gives 0.
    if (a.Digits.empty() || b.Digits.empty())
        return product; // zero
    product.Decimals = a.Decimals + b.Decimals;
    // Column sums from the least significant end; each stays far below 2^63.
    std::vector<std::int64_t> columns(a.Digits.size() + b.Digits.size(), 0);
    // Digit i of a sits size-1-i places from the units end, so the two place numbers add up to the
    // column. For 12 × 3, 1×3 goes to column 1 and 2×3 to column 0.
    for (size_t i = 0; i < a.Digits.size(); ++i) {
        for (size_t j = 0; j < b.Digits.size(); ++j)
            columns[(a.Digits.size() - 1 - i) + (b.Digits.size() - 1 - j)] += a.Digits[i] * b.Digits[j];
    }
    // Carries run from column 0 upwards. A product of n and m digits has at most n+m digits, so
    // the top column absorbs the last carry; any leading zeros left over are harmless.
    std::int64_t carry = 0;
    for (std::int64_t &column : columns) {
        column += carry;
        carry = column / 10;
        column %= 10;
    }
    // Reversed back to most significant first, the order ParseTyped produces.
    product.Digits.assign(columns.rbegin(), columns.rend());
    return product;
}

// Half away from zero to whole fen: only the third decimal decides, what follows it
// cannot move a value across the half. nullopt beyond MaximumYuan.
std::optional<Money> RoundTypedToFen(const TypedDecimal &number)
{
    const qsizetype size = qsizetype(number.Digits.size());
    // The digits down to the fen place, and the one after it.
    const qsizetype kept = size - qMax(0, number.Decimals - 2);
    const __int128 limit = __int128(Money::MaximumYuan) * 100;
    __int128 fen = 0;
    for (qsizetype i = 0; i < kept; ++i) {
        fen = fen * 10 + number.Digits[size_t(i)];
        if (fen > limit)
            return std::nullopt;
    }
    // With fewer than two decimals the value is padded out to fen: "12.5" gives 125, then 1250.
    for (int i = number.Decimals; i < 2; ++i) {
        fen *= 10;
        if (fen > limit)
            return std::nullopt;
    }
    // kept < size only when there were more than two decimals, so only then is a rounding digit
    // looked at.
    if (kept >= 0 && kept < size && number.Digits[size_t(kept)] >= 5)
        ++fen;
    if (fen > limit)
        return std::nullopt;
    // Fen to units: each fen is 100 units of 1/10000 yuan.
    return Money::FromUnits(std::int64_t(number.Negative ? -fen : fen) * 100);
}
} // namespace

std::optional<Money> Money::ChargeOfTexts(const QString &price, const QString &nights)
{
    const std::optional<TypedDecimal> typedPrice = ParseTyped(price);
    const std::optional<TypedDecimal> typedNights = ParseTyped(nights);
    if (!typedPrice || !typedNights)
        return std::nullopt;
    return RoundTypedToFen(Multiply(*typedPrice, *typedNights));
}

std::optional<Money> Money::ParseToFen(const QString &text)
{
    const std::optional<TypedDecimal> typed = ParseTyped(text);
    return typed ? RoundTypedToFen(*typed) : std::nullopt;
}

bool Money::IsNegativeText(const QString &text)
{
    const std::optional<TypedDecimal> typed = ParseTyped(text);
    // A minus sign counts only alongside a nonzero digit, so "-0.00" gives false. An unreadable
    // text also gives false.
    return typed && typed->Negative && !typed->IsZero();
}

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
    // Only ASCII digits pass; isDigit alone would also accept digits from other scripts.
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
            // Digits past the eighth still count towards MaximumDecimals, but they are not added
            // to fraction.
            if (fractionDigits < 8)
                fraction = fraction * 10 + (trimmed.at(position).unicode() - '0');
            if (++fractionDigits > MaximumDecimals)
                return std::nullopt;
            ++position;
        }
    }
    if (position != trimmed.size() || (wholeDigits == 0 && fractionDigits == 0))
        return std::nullopt;
    // Pads the fraction to exactly eight decimals, so ".5" becomes 50000000 and scaled is in
    // 1/10^8 yuan however many decimals were typed.
    for (int i = qMin(fractionDigits, 8); i < 8; ++i)
        fraction *= 10;
    const __int128 scaled = whole * 100'000'000 + fraction; // in 1/10^8 yuan
    // Example 1.00005: scaled is 100005000. Divided by 10000 that is 10000 remainder 5000, exactly
    // half, so the result is 10001 units.
    const std::int64_t units = DivideRoundingAway(negative ? -scaled : scaled, 10'000);
    return Money(units);
}

Money Money::RoundedToFen() const
{
    // Units to fen and back: 12345 units (1.2345) become 123 fen, which is 12300 units.
    return Money(DivideRoundingAway(FUnits, 100) * 100);
}

QString Money::ToText() const
{
    // Written digit by digit: long receipt lists format hundreds of thousands of amounts.
    const std::int64_t fen = DivideRoundingAway(FUnits, 100);
    // Fen are taken from the rounded value, so 49.995 (499950 units) prints as 50.00.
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
        // Formatted to four places with leading zeros, then trailing zeros are cut. 50 units gives
        // "0050", then "005", written as ".005"; 5000 units gives ".5".
        QString decimals = QStringLiteral("%1").arg(fraction, 4, 10, QLatin1Char('0'));
        while (decimals.endsWith(QLatin1Char('0')))
            decimals.chop(1);
        text += QLatin1Char('.') + decimals;
    }
    return FUnits < 0 ? QLatin1Char('-') + text : text;
}

Money Money::operator*(Money factor) const
{
    // Example 33.33 × 1.5: 333300 × 15000 = 4999500000 in 1/10^8 yuan, and dividing by 10000 gives
    // 499950 units.
    const __int128 product = __int128(FUnits) * factor.FUnits; // in 1/10^8 yuan
    return Money(DivideRoundingAway(product, UnitsPerYuan));
}

bool Money::InRange(std::int64_t units)
{
    // A symmetric bound of ±10^18 units, which is ±MaximumYuan yuan.
    return units >= -MaximumYuan * UnitsPerYuan && units <= MaximumYuan * UnitsPerYuan;
}

std::optional<Money> Money::Charge(Money price, Money nights)
{
    // Both factors lie within 10^18 units, so the product fits 128 bits.
    const __int128 product = __int128(price.FUnits) * nights.FUnits; // in 1/10^8 yuan
    // MaximumYuan expressed in the product's scale of 1/10^8 yuan.
    const __int128 limit = __int128(MaximumYuan) * UnitsPerYuan * UnitsPerYuan;
    if (product > limit || product < -limit)
        return std::nullopt;
    // Dividing by 10^6 goes straight to fen, so there is only one rounding. 1.0033 × 1.5 is
    // 150495000, which is 150 fen with remainder 495000, below half.
    return Money(DivideRoundingAway(product, UnitsPerYuan * 100) * 100);
}

std::optional<Money> Money::Sum(Money a, Money b)
{
    const std::int64_t units = a.FUnits + b.FUnits; // both within 10^18: no overflow
    return InRange(units) ? std::optional<Money>(Money(units)) : std::nullopt;
}
