#include "ReceiptNumber.h"

#include "common/RecordId.h"
#include "core/IniHelper.h"
#include "dataaccess/ADOHelper.h"

namespace {

// The stored switch is "-1" or "0"; any other whole number counts as its truth value and
// the words True/False as themselves. Anything else means off.
bool ParseSwitch(const QString &text)
{
    const QString trimmed = text.trimmed();
    bool isNumber = false;
    const long long number = trimmed.toLongLong(&isNumber);
    if (isNumber)
        return number != 0;
    return trimmed.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0;
}
} // namespace

ReceiptNumberSettings ReadReceiptNumberSettings()
{
    ReceiptNumberSettings settings;
    settings.PreCustom = ReadSetting(Settings::ReceiptNOPreCustom).trimmed();
    settings.PreDate = ParseSwitch(ReadSetting(Settings::ReceiptNOPreDate));
    const QString beginNum = ReadSetting(Settings::ReceiptNOBeginNum).trimmed();
    if (IsDigitsOnly(beginNum))
        settings.BeginNum = beginNum;
    return settings;
}

bool WriteReceiptNumberSettings(const ReceiptNumberSettings &settings)
{
    const bool custom = WriteSetting(Settings::ReceiptNOPreCustom, settings.PreCustom.trimmed());
    const bool date = WriteSetting(Settings::ReceiptNOPreDate, settings.PreDate ? QStringLiteral("-1") : QStringLiteral("0"));
    const bool begin = WriteSetting(Settings::ReceiptNOBeginNum, settings.BeginNum.trimmed());
    return custom && date && begin;
}

QString ComposeReceiptNumber(const ReceiptNumberSettings &settings, const QDate &today)
{
    return settings.PreCustom + (settings.PreDate ? today.toString(QStringLiteral("yyMMdd")) : QString())
         + settings.BeginNum;
}

QString BuildReceiptNumber(const QDate &today)
{
    return ComposeReceiptNumber(ReadReceiptNumberSettings(), today);
}

QString NextRunningNumber(const QString &digits)
{
    // An unusable stored number counts as "0000001", as everywhere else.
    if (!IsDigitsOnly(digits))
        return QStringLiteral("0000002");
    QString next = digits;
    qsizetype i = next.size() - 1;
    while (i >= 0 && next.at(i) == QLatin1Char('9')) {
        next[i] = QLatin1Char('0');
        --i;
    }
    if (i < 0)
        next.prepend(QLatin1Char('1'));
    else
        next[i] = QChar(next.at(i).unicode() + 1);
    return next;
}

bool AdvanceReceiptNumber()
{
    const ReceiptNumberSettings settings = ReadReceiptNumberSettings();
    WriteSetting(Settings::ReceiptNOBeginNum, NextRunningNumber(settings.BeginNum));
    return true;
}

bool ReceiptNOExists(const QString &receiptNumber)
{
    return Exists(QStringLiteral("tb_ReceiptMain"), QStringLiteral("ReceiptNO"), receiptNumber, true);
}
