/*
 * Reads and writes the receipt's print-setting row (tb_PrintSetting, id 1) in the database, and
 * the multi-part settings through the settings helpers. Offsets are stored as text.
 * ReadPrintOffset parses them with ParsePrintOffset; a bad value yields a problem text and prints
 * as 0. PrintOffsetText turns a number back into text rounded to a tenth of a millimetre, so
 * writing and then reading gives back the rounded value.
 */
#include "PrintSettings.h"

#include "core/IniHelper.h"
#include "dataaccess/ADOHelper.h"

#include <QLocale>
#include <QSqlQuery>
#include <QSqlRecord>

#include <cmath>

namespace {

// Trims blanks and control characters only: a title padded with full-width spaces to sit
// in the middle of the receipt keeps its padding.
QString TrimBlanks(const QString &text)
{
    // Every code unit up to 0x20 counts as blank, which covers space, tab and line breaks. The
    // full-width space lies above 0x20 and is kept.
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && text.at(begin).unicode() <= 0x20)
        ++begin;
    while (end > begin && text.at(end - 1).unicode() <= 0x20)
        --end;
    return text.mid(begin, end - begin);
}

QString ColumnText(const QSqlQuery &query, const QString &column)
{
    // A column missing from the result gives an empty string rather than an error.
    const int index = query.record().indexOf(column);
    return index < 0 ? QString() : query.value(index).toString();
}

} // namespace

std::optional<TPrintSetting> LoadPrintSetting()
{
    QSqlQuery query;
    if (!GetQuery(query, SqlLines({QStringLiteral(" select * "), QStringLiteral(" from tb_PrintSetting "),
                                   QStringLiteral(" where id = 1")})))
        return std::nullopt;
    // No row with id 1 is treated the same as a failed query: the caller gets nullopt.
    if (!query.next())
        return std::nullopt;
    TPrintSetting setting;
    setting.id = ColumnText(query, QStringLiteral("id"));
    setting.Logo = ColumnText(query, QStringLiteral("Logo"));
    setting.QRCode = ColumnText(query, QStringLiteral("QRCode"));
    setting.ReceiptTitle = ColumnText(query, QStringLiteral("ReceiptTitle"));
    setting.RightRemark = ColumnText(query, QStringLiteral("RightRemark"));
    setting.BottomRemark = ColumnText(query, QStringLiteral("BottomRemark"));
    return setting;
}

bool SavePrintSetting(const TPrintSetting &setting)
{
    // Each text is trimmed of blanks and quoted with QuotedStr before it goes into the statement.
    return ExecInsert(SqlLines({
        QStringLiteral(" update tb_PrintSetting set "),
        QStringLiteral(" Logo =") + QuotedStr(TrimBlanks(setting.Logo)),
        QStringLiteral(",QRCode =") + QuotedStr(TrimBlanks(setting.QRCode)),
        QStringLiteral(",ReceiptTitle =") + QuotedStr(TrimBlanks(setting.ReceiptTitle)),
        QStringLiteral(",BottomRemark =") + QuotedStr(TrimBlanks(setting.BottomRemark)),
        QStringLiteral(" where id = 1 "),
    }));
}

MultiPartPrintSettings ReadMultiPartPrintSettings(const CopyLabels &defaultLabels)
{
    MultiPartPrintSettings settings;
    settings.isOnePaperOneLian = ReadSetting(Settings::OnePaperOneLian);
    settings.PrintCopies = ReadSetting(Settings::PrintCopies);
    settings.isLian2 = ReadSetting(Settings::Lian2Enabled);
    settings.isLian3 = ReadSetting(Settings::Lian3Enabled);
    settings.Lian1 = ReadSetting(Settings::Lian1, defaultLabels.Lian1);
    settings.Lian2 = ReadSetting(Settings::Lian2, defaultLabels.Lian2);
    settings.Lian3 = ReadSetting(Settings::Lian3, defaultLabels.Lian3);
    // Both offsets go through the same loop. Each bad offset adds its own problem text, so two bad
    // offsets give two entries.
    for (const auto &[setting, offset] : {std::pair{&Settings::PrintOffsetX, &settings.PrintOffsetX},
                                          std::pair{&Settings::PrintOffsetY, &settings.PrintOffsetY}}) {
        QString problem;
        *offset = ReadPrintOffset(*setting, &problem);
        if (!problem.isEmpty())
            settings.OffsetProblems.append(problem);
    }
    return settings;
}

bool WriteMultiPartPrintSettings(const MultiPartPrintSettings &settings)
{
    bool written = true;
    // WriteSetting is called before the && so a failure does not skip later writes. Every setting
    // is still written, and written stays false once any write fails.
    auto write = [&written](const auto &setting, const auto &value) {
        written = WriteSetting(setting, value) && written;
    };
    write(Settings::OnePaperOneLian, settings.isOnePaperOneLian);
    write(Settings::PrintCopies, settings.PrintCopies);
    write(Settings::Lian2Enabled, settings.isLian2);
    write(Settings::Lian3Enabled, settings.isLian3);
    write(Settings::Lian1, settings.Lian1);
    write(Settings::Lian2, settings.Lian2);
    write(Settings::Lian3, settings.Lian3);
    write(Settings::PrintOffsetX, PrintOffsetText(settings.PrintOffsetX));
    write(Settings::PrintOffsetY, PrintOffsetText(settings.PrintOffsetY));
    return written;
}

std::optional<double> ParsePrintOffset(const QString &text)
{
    QString number = text.trimmed();
    // An empty or blank offset counts as 0, not as a problem.
    if (number.isEmpty())
        return 0.0;
    // Typed by hand in a German or Russian desktop's habit: "3,5" is three and a half.
    if (number.count(u',') == 1 && !number.contains(u'.'))
        number.replace(u',', u'.');
    // The C locale makes the point the only decimal separator, whatever the desktop's locale. For
    // example, "3,5" became "3.5" above and gives 3.5, while "1,5,0" keeps both commas and is
    // refused.
    QLocale plain = QLocale::c();
    plain.setNumberOptions(QLocale::RejectGroupSeparator); // "1,000.5" is a typing error, not 1000.5
    bool isNumber = false;
    const double value = plain.toDouble(number, &isNumber);
    // Text that parses but gives an infinite or NaN value is refused as well.
    if (!isNumber || !std::isfinite(value))
        return std::nullopt;
    return value;
}

double ReadPrintOffset(const Setting<QString> &setting, QString *problem)
{
    const QString text = ReadSetting(setting);
    const std::optional<double> value = ParsePrintOffset(text);
    // problem may be null; then a bad value is simply read as 0 with no message.
    if (!value && problem)
        *problem = QStringLiteral("打印偏移 %1 的值“%2”不是数字，按 0 毫米打印。请在打印设置中重新填写。")
                       .arg(setting.Key, text.trimmed());
    return value.value_or(0.0);
}

QString PrintOffsetText(double millimetres)
{
    // Infinite or NaN input is stored as "0", so the stored text always parses back.
    if (!std::isfinite(millimetres))
        return QStringLiteral("0");
    // Adding 0.0 turns a rounded -0 into 0, so no "-0" is ever stored.
    const double tenths = std::round(millimetres * 10.0) / 10.0 + 0.0;
    // Format 'g' with 15 digits drops trailing zeros. For example, 2.34 rounds to 2.3 and is
    // stored as "2.3", and 3.0 is stored as "3".
    return QString::number(tenths, 'g', 15);
}
