/*
 * Fills the translated name pattern with what was exported and the day, and translates the date
 * format too.
 */
#include "ExportNames.h"

#include "common/MessageText.h"

#include <QDate>

QString StampedFileName(const QString &what, const QDate &day)
{
    return TranslatedMessage(QStringLiteral("%1(统计时间%2)"))
        .arg(what, day.toString(TranslatedMessage(QStringLiteral("yyyy年MM月dd日"))));
}
