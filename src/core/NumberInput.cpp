#include "NumberInput.h"

#include <QRegularExpression>

bool AcceptsNumberKey(const QString &currentText, QChar typed)
{
    if (typed == QChar(8))
        return true;
    if (typed == QLatin1Char('.'))
        return !currentText.contains(QLatin1Char('.'));
    return typed >= QLatin1Char('0') && typed <= QLatin1Char('9');
}

bool IsAmountText(const QString &text)
{
    // At least one digit, before or after the point; ASCII digits only.
    static const QRegularExpression amount(
        QStringLiteral("^[+-]?0*([0-9]{1,14}(\\.[0-9]*)?|[0-9]{0,14}\\.[0-9]+)$"));
    return amount.match(text.trimmed()).hasMatch();
}
