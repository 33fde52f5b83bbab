#pragma once

#include <QString>

#include <cstdint>
#include <optional>

// An exact amount: whole units of 1/10000 yuan. Prices, deposits, nights and totals are
// parsed from what the operator typed into this, multiplied and added exactly, and
// rounded half away from zero to two decimals only when written, so 33.33 × 1.5 nights
// is 50.00 and never 49.99.
class Money
{
public:
    static constexpr std::int64_t UnitsPerYuan = 10000;
    // Beyond this nothing a front desk types makes sense, and products stay exact.
    static constexpr std::int64_t MaximumYuan = 100'000'000'000'000; // 10^14
    static constexpr int MaximumDecimals = 1000;

    constexpr Money() = default;
    static constexpr Money FromUnits(std::int64_t units) { return Money(units); }
    static Money FromYuan(std::int64_t yuan) { return Money(yuan * UnitsPerYuan); }

    // "12", "12.5", ".5", "-3.25", " 7 " (blanks around are ignored), with at most
    // MaximumDecimals decimals (a pasted page of digits is no amount). Up to four decimals
    // are kept exactly; a typed amount with more is rounded half away from zero to four
    // decimals as it is read (1.00005 reads as 1.0001), and that is the amount every
    // figure is computed from. nullopt for anything else ("", "abc", "1.2.3", "1e5") and
    // for amounts beyond MaximumYuan.
    static std::optional<Money> Parse(const QString &text);

    std::int64_t Units() const { return FUnits; }
    bool IsNegative() const { return FUnits < 0; }
    Money Abs() const { return Money(FUnits < 0 ? -FUnits : FUnits); }

    // Rounded half away from zero to whole fen (two decimals).
    Money RoundedToFen() const;
    // "0.00" form: two decimals, no thousands separators, "." as decimal point.
    QString ToText() const;
    // The shortest text that keeps the value exactly: "88", "88.5", "33.33".
    QString ToPlainText() const;

    Money operator+(Money other) const { return Money(FUnits + other.FUnits); }
    Money operator-(Money other) const { return Money(FUnits - other.FUnits); }
    // The product of an amount and a count that may have decimals (nights), exact to
    // 1/10000 yuan, rounded half away from zero below that.
    Money operator*(Money factor) const;
    // The charge for a price and a count of nights: the exact product rounded once, half
    // away from zero, to whole fen (1.0033 × 1.5 = 1.50495 gives 1.50). nullopt when the
    // product lies beyond MaximumYuan.
    static std::optional<Money> Charge(Money price, Money nights);
    // The same for the texts the operator typed, read exactly, whatever the number of
    // decimals, so the rounding to fen is the only one (2.67499 × 1 is 2.67, where
    // rounding the price to 2.675 first would give 2.68). nullopt when either text is no
    // amount (as Parse reads them) or the product lies beyond MaximumYuan.
    static std::optional<Money> ChargeOfTexts(const QString &price, const QString &nights);
    // A typed amount rounded once, half away from zero, to whole fen, from all its digits:
    // "0.0049999999" is 0.00. nullopt as for Parse.
    static std::optional<Money> ParseToFen(const QString &text);
    // Whether the typed text is an amount below zero ("-0" and "-0.000" are not).
    static bool IsNegativeText(const QString &text);
    // The sum; nullopt beyond MaximumYuan.
    static std::optional<Money> Sum(Money a, Money b);
    static bool InRange(std::int64_t units);
    bool operator==(const Money &) const = default;
    auto operator<=>(const Money &) const = default;

private:
    constexpr explicit Money(std::int64_t units)
        : FUnits(units)
    {}
    std::int64_t FUnits = 0;
};
