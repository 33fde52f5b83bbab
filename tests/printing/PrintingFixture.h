#pragma once

#include "core/IniHelper.h"
#include "receipts/ReceiptStore.h"
#include "support/TestSupport.h"

#include <QDir>
#include <QFile>
#include <QTest>

// A program folder with the database, the shipped files and the shipped templates, which
// TestAppDir leaves out.
struct PrintingAppDir
{
    TestAppDir App{TestAppDir::WithDatabase | TestAppDir::WithShippedFiles};

    PrintingAppDir()
    {
        const QDir shipped(SourcePath(QStringLiteral("Data/Template")));
        for (const QString &name : shipped.entryList({QStringLiteral("*.tpl")}, QDir::Files))
            QFile::copy(shipped.filePath(name), App.FilePath(QStringLiteral("Data/Template/") + name));
    }
};

inline GuestRow PrintingGuest(int row, const QString &name)
{
    GuestRow guest;
    guest.Row = row;
    guest.Guest.Name = name;
    guest.Guest.Phone = QStringLiteral("1380000000%1").arg(row);
    guest.Guest.IDCard = QStringLiteral("33010619850307451%1").arg(row);
    guest.Guest.Address = QStringLiteral("杭州市文三路 %1 号").arg(row);
    return guest;
}

// Stores a receipt of room A101, 2 nights at 120 with a deposit of 100, under the number
// given (false when the store refused it).
inline bool StorePrintingReceipt(const QString &number, const QList<GuestRow> &guests)
{
    ReceiptEditorValues values = SampleReceiptValues(number);
    values.Remark = QStringLiteral("含早餐");
    const GatheredReceipt gathered = GatherReceipt(values, QDateTime(QDate(2026, 12, 13), QTime(9, 30, 0)));
    if (!gathered.Receipt)
        return false;
    const StoreResult stored = AddReceipt(*gathered.Receipt, guests);
    return stored.Stored && stored.ReceiptNO == number;
}

inline void WritePrintIni(const QList<QPair<QString, QString>> &values)
{
    for (const auto &[key, value] : values)
        QVERIFY(IniWriteString(QStringLiteral("Main"), key, value, ConfigFile));
}
