#include "PrintSettings.h"

#include "core/IniHelper.h"
#include "dataaccess/ADOHelper.h"

#include <QSqlQuery>
#include <QSqlRecord>

#include <cmath>

namespace {

// Trims blanks and control characters only: a title padded with full-width spaces to sit
// in the middle of the receipt keeps its padding.
QString TrimBlanks(const QString &text)
{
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
    return ExecInsert(SqlLines({
        QStringLiteral(" update tb_PrintSetting set "),
        QStringLiteral(" Logo =") + QuotedStr(TrimBlanks(setting.Logo)),
        QStringLiteral(",QRCode =") + QuotedStr(TrimBlanks(setting.QRCode)),
        QStringLiteral(",ReceiptTitle =") + QuotedStr(TrimBlanks(setting.ReceiptTitle)),
        QStringLiteral(",BottomRemark =") + QuotedStr(TrimBlanks(setting.BottomRemark)),
        QStringLiteral(" where id = 1 "),
    }));
}

MultiPartPrintSettings ReadMultiPartPrintSettings()
{
    const MultiPartPrintSettings defaults;
    MultiPartPrintSettings settings;
    settings.isOnePaperOneLian
        = IniReadBool(PrintSettingsSection, KeyOnePaperOneLian, defaults.isOnePaperOneLian, ConfigFile);
    settings.PrintCopies
        = IniReadString(PrintSettingsSection, KeyPrintCopies, defaults.PrintCopies, ConfigFile);
    settings.isLian2 = IniReadBool(PrintSettingsSection, KeyLian2Enabled, defaults.isLian2, ConfigFile);
    settings.isLian3 = IniReadBool(PrintSettingsSection, KeyLian3Enabled, defaults.isLian3, ConfigFile);
    settings.Lian1 = IniReadString(PrintSettingsSection, KeyLian1, defaults.Lian1, ConfigFile);
    settings.Lian2 = IniReadString(PrintSettingsSection, KeyLian2, defaults.Lian2, ConfigFile);
    settings.Lian3 = IniReadString(PrintSettingsSection, KeyLian3, defaults.Lian3, ConfigFile);
    settings.PrintOffsetX = ReadPrintOffset(KeyPrintOffsetX);
    settings.PrintOffsetY = ReadPrintOffset(KeyPrintOffsetY);
    return settings;
}

bool WriteMultiPartPrintSettings(const MultiPartPrintSettings &settings)
{
    bool written = true;
    auto write = [&written](const QString &key, const QString &value) {
        written = IniWriteString(PrintSettingsSection, key, value, ConfigFile) && written;
    };
    auto writeBool = [&written](const QString &key, bool value) {
        written = IniWriteBool(PrintSettingsSection, key, value, ConfigFile) && written;
    };
    writeBool(KeyOnePaperOneLian, settings.isOnePaperOneLian);
    write(KeyPrintCopies, settings.PrintCopies);
    writeBool(KeyLian2Enabled, settings.isLian2);
    writeBool(KeyLian3Enabled, settings.isLian3);
    write(KeyLian1, settings.Lian1);
    write(KeyLian2, settings.Lian2);
    write(KeyLian3, settings.Lian3);
    write(KeyPrintOffsetX, PrintOffsetText(settings.PrintOffsetX));
    write(KeyPrintOffsetY, PrintOffsetText(settings.PrintOffsetY));
    return written;
}

double ReadPrintOffset(const QString &key)
{
    const QString text = IniReadString(PrintSettingsSection, key, QStringLiteral("0"), ConfigFile).trimmed();
    bool isNumber = false;
    const double value = text.toDouble(&isNumber);
    return isNumber && std::isfinite(value) ? value : 0.0;
}

QString PrintOffsetText(double millimetres)
{
    if (!std::isfinite(millimetres))
        return QStringLiteral("0");
    // Adding 0.0 turns a rounded -0 into 0, so no "-0" is ever stored.
    const double tenths = std::round(millimetres * 10.0) / 10.0 + 0.0;
    return QString::number(tenths, 'g', 15);
}
