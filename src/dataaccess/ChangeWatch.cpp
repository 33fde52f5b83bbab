/*
 * Passes announcements and watches on to the current engine, and converts a notice to and from the
 * text it travels as between desks.
 */
#include "ChangeWatch.h"

#include "dataaccess/Database.h"

bool AnnounceReceiptChange(const ReceiptNotice &notice)
{
    return CurrentDatabase().AnnounceReceiptChange(notice);
}

std::unique_ptr<ChangeWatch> WatchDatabaseChanges()
{
    return CurrentDatabase().WatchChanges();
}

// A notice is one sign and the receipt number as typed: "+" stored, "-" removed, "*" every
// receipt removed.

QString NoticeText(const ReceiptNotice &notice)
{
    switch (notice.What) {
    case ReceiptNotice::Stored:
        return QLatin1Char('+') + notice.ReceiptNO;
    case ReceiptNotice::Removed:
        return QLatin1Char('-') + notice.ReceiptNO;
    case ReceiptNotice::AllRemoved:
        break;
    }
    // AllRemoved leaves the switch and becomes "*", as does any value outside the enum.
    return QStringLiteral("*");
}

std::optional<ReceiptNotice> NoticeFromText(const QString &text)
{
    if (text == QLatin1String("*"))
        return ReceiptNotice{ReceiptNotice::AllRemoved, QString()};
    // "+" or "-" alone carries no number and is rejected; "+A12" gives Stored with "A12".
    if (text.size() < 2)
        return std::nullopt;
    if (text.front() == QLatin1Char('+'))
        return ReceiptNotice{ReceiptNotice::Stored, text.mid(1)};
    if (text.front() == QLatin1Char('-'))
        return ReceiptNotice{ReceiptNotice::Removed, text.mid(1)};
    return std::nullopt;
}
