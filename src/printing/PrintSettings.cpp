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
    settings.PrintOffsetX = ReadPrintOffset(Settings::PrintOffsetX);
    settings.PrintOffsetY = ReadPrintOffset(Settings::PrintOffsetY);
    return settings;
}

bool WriteMultiPartPrintSettings(const MultiPartPrintSettings &settings)
{
    bool written = true;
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

double ReadPrintOffset(const Setting<QString> &setting)
{
    const QString text = ReadSetting(setting).trimmed();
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
