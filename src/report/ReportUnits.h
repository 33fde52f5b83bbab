#pragma once

#include <QString>

#include <optional>

// Every size in a receipt template is a whole number of hundredths: hundredths of a
// millimetre for positions and lengths, hundredths of a point for font sizes. Integers
// keep a template exact: a designer that moves an item by 0.5 mm a thousand times, or
// opens and saves a file a thousand times, never lets a size drift by a rounding error.

// 12.5 mm as hundredths, for code that builds templates: Mm(12.5) == 1250.
constexpr int Mm(double millimetres)
{
    return int(millimetres * 100 + (millimetres < 0 ? -0.5 : 0.5));
}

// Writes hundredths as the shortest exact decimal text: 1250 -> "12.5", 21000 -> "210",
// 25 -> "0.25", -150 -> "-1.5".
QString HundredthsToText(int hundredths);

// Reads "12.5", "210", "0.25", "-1.5", "+3" exactly. Refuses more than two decimals,
// exponents, blanks, an empty text and values beyond ±10,000,000 hundredths (100 m), so
// a typing error in a hand-edited template is reported instead of rounded away.
std::optional<int> TextToHundredths(const QString &text);

// Device units for hundredths of a millimetre on a device of the given resolution.
inline double HundredthsToDevice(double hundredths, double dotsPerInch)
{
    return hundredths * dotsPerInch / 2540.0;
}
