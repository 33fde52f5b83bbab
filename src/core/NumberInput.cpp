#include "NumberInput.h"

bool AcceptsNumberKey(const QString &currentText, QChar typed)
{
    if (typed == QChar(8))
        return true;
    if (typed == QLatin1Char('.'))
        return !currentText.contains(QLatin1Char('.'));
    return typed >= QLatin1Char('0') && typed <= QLatin1Char('9');
}
