#pragma once

#include "common/ReceiptRecords.h"

#include <QString>

#include <optional>

// The settings receipts are printed with: the title, pictures and bottom remark kept in
// the one row of tb_PrintSetting, and the copy settings kept in section "Main" of
// Config.ini.

inline const QString PrintSettingsSection = QStringLiteral("Main");
inline const QString KeyOnePaperOneLian = QStringLiteral("isOnePaperOneLian");
inline const QString KeyPrintCopies = QStringLiteral("PrintCopies");
inline const QString KeyLian2Enabled = QStringLiteral("isLian2");
inline const QString KeyLian3Enabled = QStringLiteral("isLian3");
inline const QString KeyLian1 = QStringLiteral("Lian1");
inline const QString KeyLian2 = QStringLiteral("Lian2");
inline const QString KeyLian3 = QStringLiteral("Lian3");
// Millimetres the whole print moves right (X) and down (Y), so the figures land in the
// boxes of pre-printed paper whatever the printer's feed does; negative moves left or up.
inline const QString KeyPrintOffsetX = QStringLiteral("PrintOffsetX");
inline const QString KeyPrintOffsetY = QStringLiteral("PrintOffsetY");

// The row id 1 of tb_PrintSetting; nullopt when there is no such row or the database
// cannot be read (a failing query has shown its own error report).
std::optional<TPrintSetting> LoadPrintSetting();

// Writes Logo, QRCode, ReceiptTitle and BottomRemark, each trimmed at both ends (line
// breaks inside the remark stay), into the row id 1. False when no row changed: the row
// is missing, the database is unreachable, or the statement failed.
bool SavePrintSetting(const TPrintSetting &setting);

// The copy settings as the print-settings window edits them. The label defaults here have
// no blank after the circled digit; printing has its own (see PrintOptions).
struct MultiPartPrintSettings
{
    bool isOnePaperOneLian = true;
    QString PrintCopies = QStringLiteral("1"); // stored as typed, checked only when printing
    bool isLian2 = false;
    bool isLian3 = false;
    QString Lian1 = QStringLiteral("①存根联");
    QString Lian2 = QStringLiteral("②客户联");
    QString Lian3 = QStringLiteral("③财务联");
    double PrintOffsetX = 0.0;
    double PrintOffsetY = 0.0;
};

MultiPartPrintSettings ReadMultiPartPrintSettings();
// Every value is written, even when an earlier one failed; false when any write failed.
bool WriteMultiPartPrintSettings(const MultiPartPrintSettings &settings);

// A stored offset: decimal text in millimetres with a point; 0 when absent or not a number.
double ReadPrintOffset(const QString &key);
// The text an offset is stored as: rounded to a tenth of a millimetre, "0", "-2.5", "1.5".
QString PrintOffsetText(double millimetres);
