#pragma once

#include "printing/PrintOptions.h"
#include "report/DataSet.h"
#include "report/PreparedReport.h"
#include "report/ReportTemplate.h"

#include <QString>

#include <optional>

// What every receipt template is written against: data set "d", the receipt with one row
// per guest (mReceiptNO … mRemark from tb_ReceiptMain, dIndex … dVIP from
// tb_ReceiptDetail), and data set "s", the row of tb_PrintSetting with all its columns.
struct ReceiptPrintData
{
    DataSet Receipt;  // "d"
    DataSet Settings; // "s"
};

inline const QString ReceiptDataSetName = QStringLiteral("d");
inline const QString SettingsDataSetName = QStringLiteral("s");

// The stored receipt and the print settings, read anew for every print. A receipt
// without guests gives one row whose guest fields are null; a number that is not stored
// gives no row at all. nullopt when a query fails (GetQuery has shown its report).
std::optional<ReceiptPrintData> ReadReceiptPrintData(const QString &receiptNumber);
// Data set "s" alone, for showing a template with the hotel's own title and pictures.
std::optional<DataSet> ReadPrintSettingsData();

// A made-up receipt with the fields of a stored one, for previewing a template that has
// no receipt to print yet: a room for two nights with a deposit and up to six guests
// (three is what a family room typically holds).
ReceiptPrintData SampleReceiptPrintData(int guests = 3);

struct PreparedReceipt
{
    PreparedReport Report;
    QString Problem; // why nothing could be laid out (the template); empty when all went well
};

// Lays the receipt out through the template once per copy label: the logo and QR-code
// files of "s" go into PicLogo1..3 and picQRCode1..3, the labels into mmLian1..3, each
// only where the template has the item. The copy count and the print offset come from
// the options; the offset is added to the template's own. A template file that is
// missing or cannot be read gives a report without pages and a problem naming the file.
PreparedReceipt PrepareReceiptReport(const QString &templatePath, const ReceiptPrintData &data,
                                     const PrintOptions &options);
PreparedReceipt PrepareReceiptReport(const ReportTemplate &report, const ReceiptPrintData &data,
                                     const PrintOptions &options);
