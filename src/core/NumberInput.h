#pragma once

#include <QChar>
#include <QString>

// What a number field (price, deposit, nights) lets through when a character is typed:
// digits, backspace, and one decimal point.
bool AcceptsNumberKey(const QString &currentText, QChar typed);

// An amount a price or deposit field may be stored with, as the receipt desk reads it:
// an optional sign, digits with at most one decimal point, blanks around ignored, less
// than 10^14 yuan. "12abc", "1.2.3", "1e5" and an empty text are none.
bool IsAmountText(const QString &text);

// The widest amount a field must show whole: the largest the program accepts, with its
// two decimals.
inline const QString WidestAmountText = QStringLiteral("-99999999999999.99");
