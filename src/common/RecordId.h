#pragma once

#include <QString>

// At least one character, and every one of them a digit 0-9 (no sign, no space, no
// full-width digit from a Chinese input method).
inline bool IsDigitsOnly(const QString &text)
{
    if (text.isEmpty())
        return false;
    for (const QChar c : text) {
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
    }
    return true;
}

// The ID of a row as the lists show it: digits only. An ID goes into a statement
// unquoted, so anything else is turned away before it gets there.
inline bool IsRecordId(const QString &id)
{
    return IsDigitsOnly(id);
}
