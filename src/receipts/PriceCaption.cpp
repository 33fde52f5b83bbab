/*
 * Splits the caption at runs of two or more blanks. Only when that yields other than three parts
 * does it fall back to the last sign between single blanks, or else to the whole text.
 */
#include "PriceCaption.h"

#include <QRegularExpression>

QStringList SplitPriceCaption(const QString &caption)
{
    const QString text = caption.trimmed();
    QStringList parts = text.split(QRegularExpression(QStringLiteral("\\s{2,}")), Qt::SkipEmptyParts);
    if (parts.size() != 3) {
        const QRegularExpression times(QStringLiteral("^(.*\\S)\\s+([x×*])\\s+(\\S.*)$"));
        const QRegularExpressionMatch match = times.match(text);
        parts = match.hasMatch() ? QStringList{match.captured(1), match.captured(2), match.captured(3)}
                                 : QStringList{text, QStringLiteral("x"), QString()};
    }
    return parts;
}
