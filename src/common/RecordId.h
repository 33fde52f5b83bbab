#pragma once

#include <QString>

// The ID of a row as the lists show it: digits only. An ID goes into a statement
// unquoted, so anything else is turned away before it gets there.
inline bool IsRecordId(const QString &id)
{
    if (id.isEmpty())
        return false;
    for (const QChar c : id) {
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
    }
    return true;
}
