/*
 * Accepts 1 to 100 characters that are ASCII letters, '_' or digits, with no digit first.
 */
#include "ReportItem.h"

bool IsValidItemName(const QString &name)
{
    if (name.isEmpty() || name.size() > 100)
        return false;
    for (qsizetype i = 0; i < name.size(); ++i) {
        const char16_t c = name[i].unicode();
        const bool letter = (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || c == u'_';
        const bool digit = c >= u'0' && c <= u'9';
        if (!letter && !(digit && i > 0))
            return false;
    }
    return true;
}
