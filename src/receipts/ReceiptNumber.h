#pragma once

#include <QDate>
#include <QString>

// A receipt number is the custom prefix, then (when switched on) the date "yyMMdd" of the
// moment it is composed, then the running number, all kept in the configuration file.
struct ReceiptNumberSettings
{
    QString PreCustom;               // "" when the custom prefix is off
    bool PreDate = false;
    QString BeginNum = QStringLiteral("0000001");
};

// Missing or unusable stored values read as: no custom prefix, no date prefix, running
// number "0000001".
ReceiptNumberSettings ReadReceiptNumberSettings();
bool WriteReceiptNumberSettings(const ReceiptNumberSettings &settings);

QString ComposeReceiptNumber(const ReceiptNumberSettings &settings, const QDate &today);
QString BuildReceiptNumber(const QDate &today = QDate::currentDate());

// The running number plus one, keeping its width and growing when it must: "0000099"
// gives "0000100", "999" gives "1000". Any number of digits; never overflows.
QString NextRunningNumber(const QString &digits);
bool AdvanceReceiptNumber();

// Whether a stored receipt has this number, in any letter case.
bool ReceiptNOExists(const QString &receiptNumber);
