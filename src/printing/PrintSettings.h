#pragma once

#include "common/ReceiptRecords.h"
#include "common/Settings.h"

#include <QString>
#include <QStringList>

#include <optional>

// The settings receipts are printed with: the title, pictures and bottom remark kept in
// the one row of tb_PrintSetting, and the copy settings kept in section "Main" of
// Config.ini.

// The row id 1 of tb_PrintSetting; nullopt when there is no such row or the database
// cannot be read (a failing query has shown its own error report).
std::optional<TPrintSetting> LoadPrintSetting();

// Writes Logo, QRCode, ReceiptTitle and BottomRemark, each trimmed at both ends (line
// breaks inside the remark stay), into the row id 1. False when no row changed: the row
// is missing, the database is unreachable, or the statement failed.
bool SavePrintSetting(const TPrintSetting &setting);

// The labels a copy gets when Config.ini has none. The settings window and printing have
// always shown different ones (printing with a blank after the circled digit), and a
// hotel's pre-printed paper may rely on either.
struct CopyLabels
{
    QString Lian1;
    QString Lian2;
    QString Lian3;
};
inline const CopyLabels WindowCopyLabels{QStringLiteral("①存根联"), QStringLiteral("②客户联"),
                                         QStringLiteral("③财务联")};
inline const CopyLabels PrintedCopyLabels{QStringLiteral("① 存根联"), QStringLiteral("② 客户联"),
                                          QStringLiteral("③ 财务联")};

// The copy settings as the print-settings window edits them.
struct MultiPartPrintSettings
{
    bool isOnePaperOneLian = true;
    QString PrintCopies = QStringLiteral("1"); // stored as typed, checked only when printing
    bool isLian2 = false;
    bool isLian3 = false;
    QString Lian1 = WindowCopyLabels.Lian1;
    QString Lian2 = WindowCopyLabels.Lian2;
    QString Lian3 = WindowCopyLabels.Lian3;
    double PrintOffsetX = 0.0;
    double PrintOffsetY = 0.0;
    // One message per stored offset that is not a number (read as 0).
    QStringList OffsetProblems;
};

MultiPartPrintSettings ReadMultiPartPrintSettings(const CopyLabels &defaultLabels = WindowCopyLabels);
// Every value is written, even when an earlier one failed; false when any write failed.
bool WriteMultiPartPrintSettings(const MultiPartPrintSettings &settings);

// Millimetres typed as "1.5", "-2.5" or, by hand, "3,5"; an empty text is 0. Null for
// anything else ("-2.0mm", "abc"): a unit or a typing error is not guessed at.
std::optional<double> ParsePrintOffset(const QString &text);
// A stored offset; 0 when absent or not a number, and then problem says so.
double ReadPrintOffset(const Setting<QString> &setting, QString *problem = nullptr);
// The text an offset is stored as: rounded to a tenth of a millimetre, "0", "-2.5", "1.5".
QString PrintOffsetText(double millimetres);
