/*
 * Builds the two data sets that receipt templates read: "d" comes from a join of tb_ReceiptMain
 * and tb_ReceiptDetail, and "s" comes from the tb_PrintSetting row. Both can come from the
 * database or from a made-up sample, and are then laid out through a template. The file overload
 * of PrepareReceiptReport reads and parses the template; the ReportTemplate overload shifts the
 * page by the print offset, binds both data sets, loads the pictures and prepares one pass per
 * copy-label run into one PreparedReport. The sample's rows are plain value lists, so they follow
 * the query's column order exactly.
 */
#include "ReceiptPrintData.h"

#include "common/AppPaths.h"
#include "core/FileProblems.h"
#include "dataaccess/ADOHelper.h"
#include "receipts/ChineseCapital.h"
#include "receipts/Money.h"
#include "report/ReportPreparer.h"
#include "report/TemplateXml.h"

#include <QFile>
#include <QFileInfo>
#include <QSqlQuery>

#include <algorithm>

namespace {

// Gives one row per guest, ordered by d.[index]. The left outer join keeps a receipt with no
// guests as a single row whose d columns are null, and a number that is not stored gives no row at
// all.
QString ReceiptQuerySql(const QString &receiptNumber)
{
    // Template authors read these aliases; the statement keeps the shape every template
    // was written against.
    return SqlLines({
        QStringLiteral(" select                         "),
        QStringLiteral(" m.ReceiptNO   as  mReceiptNO,  "),
        QStringLiteral(" m.ReceiptDate as  mReceiptDate,"),
        QStringLiteral(" m.RoomNo      as  mRoomNo,     "),
        QStringLiteral(" m.Deposit     as  mDeposit,    "),
        QStringLiteral(" m.DepositBig  as  mDepositBig, "),
        QStringLiteral(" m.Price       as  mPrice,      "),
        QStringLiteral(" m.Days        as  mDays,       "),
        QStringLiteral(" m.Charge      as  mCharge,     "),
        QStringLiteral(" m.CheckIn     as  mCheckIn,    "),
        QStringLiteral(" m.CheckOut    as  mCheckOut,   "),
        QStringLiteral(" m.Payee       as  mPayee,      "),
        QStringLiteral(" m.Total       as  mTotal,      "),
        QStringLiteral(" m.TotalBig    as  mTotalBig,   "),
        QStringLiteral(" m.TotalBig9   as  mTotalBig9,  "),
        QStringLiteral(" m.TotalBig8   as  mTotalBig8,  "),
        QStringLiteral(" m.TotalBig7   as  mTotalBig7,  "),
        QStringLiteral(" m.TotalBig6   as  mTotalBig6,  "),
        QStringLiteral(" m.TotalBig5   as  mTotalBig5,  "),
        QStringLiteral(" m.TotalBig4   as  mTotalBig4,  "),
        QStringLiteral(" m.TotalBig3   as  mTotalBig3,  "),
        QStringLiteral(" m.TotalBig2   as  mTotalBig2,  "),
        QStringLiteral(" m.TotalBig1   as  mTotalBig1,  "),
        QStringLiteral(" m.Remark      as  mRemark,     "),
        QStringLiteral(" d.[index]     as  dIndex,      "),
        QStringLiteral(" d.ReceiptNO   as  dReceiptNO,  "),
        QStringLiteral(" d.Name        as  dName,       "),
        QStringLiteral(" d.Phone       as  dPhone,      "),
        QStringLiteral(" d.IDCard      as  dIDCard,     "),
        QStringLiteral(" d.PlateNo     as  dPlateNo ,   "),
        QStringLiteral(" d.Address     as  dAddress,    "),
        QStringLiteral(" d.VIP         as  dVIP         "),
        QStringLiteral(" from   tb_ReceiptMain m          "),
        QStringLiteral(" left   outer join  tb_ReceiptDetail d "),
        QStringLiteral(" on     m.ReceiptNo = d.ReceiptNo      "),
        QStringLiteral(" where  m.ReceiptNO = ") + QuotedStr(receiptNumber),
        QStringLiteral(" order  by d.[index] asc  "),
    });
}

// Must name the same columns, in the same order, as the query's aliases. SampleReceiptPrintData
// fills each row by position: 23 receipt values followed by 8 guest values, 31 in all.
const QStringList &ReceiptFields()
{
    // Built once, on the first call, and shared by every sample afterwards.
    static const QStringList fields{
        QStringLiteral("mReceiptNO"), QStringLiteral("mReceiptDate"), QStringLiteral("mRoomNo"),
        QStringLiteral("mDeposit"),   QStringLiteral("mDepositBig"),  QStringLiteral("mPrice"),
        QStringLiteral("mDays"),      QStringLiteral("mCharge"),      QStringLiteral("mCheckIn"),
        QStringLiteral("mCheckOut"),  QStringLiteral("mPayee"),       QStringLiteral("mTotal"),
        QStringLiteral("mTotalBig"),  QStringLiteral("mTotalBig9"),   QStringLiteral("mTotalBig8"),
        QStringLiteral("mTotalBig7"), QStringLiteral("mTotalBig6"),   QStringLiteral("mTotalBig5"),
        QStringLiteral("mTotalBig4"), QStringLiteral("mTotalBig3"),   QStringLiteral("mTotalBig2"),
        QStringLiteral("mTotalBig1"), QStringLiteral("mRemark"),      QStringLiteral("dIndex"),
        QStringLiteral("dReceiptNO"), QStringLiteral("dName"),        QStringLiteral("dPhone"),
        QStringLiteral("dIDCard"),    QStringLiteral("dPlateNo"),     QStringLiteral("dAddress"),
        QStringLiteral("dVIP"),
    };
    return fields;
}

// Uses plain char16_t pointers so the table below can be constexpr; each field becomes a QString
// only when a row is built.
struct SampleGuest
{
    const char16_t *Name;
    const char16_t *Phone;
    const char16_t *IDCard;
    const char16_t *PlateNo;
    const char16_t *Address;
    const char16_t *VIP;
};

// A family of three first, then three colleagues: enough to fill the guest lines of the
// larger templates.
constexpr SampleGuest SampleGuests[] = {
    {u"张伟", u"13812345678", u"330106198503074512", u"浙A·8K276", u"浙江省杭州市西湖区文三路 259 号", u"是"},
    {u"李娜", u"13987654321", u"330106198711223528", u"", u"浙江省杭州市西湖区文三路 259 号", u""},
    {u"张子涵", u"", u"330106201506153021", u"", u"浙江省杭州市西湖区文三路 259 号", u""},
    {u"王强", u"13600001111", u"440305198807081234", u"粤B·66K88", u"广东省深圳市南山区科技园南区 12 栋",
     u""},
    {u"刘洋", u"15011112222", u"110105199204175519", u"", u"北京市朝阳区建国路 88 号", u"是"},
    {u"陈静", u"18922223333", u"510107199306302467", u"", u"四川省成都市武侯区人民南路四段 9 号", u""},
};

// A path that begins with the data folder has that prefix replaced by "Data/"; any other path is
// shown whole. The test is a plain string prefix, so case and separators must match.
QString TemplateDisplayPath(const QString &path)
{
    // Inside the data folder the short path is what the operator recognises.
    const QString folder = DataDir();
    return path.startsWith(folder) ? QStringLiteral("Data/") + path.mid(folder.size()) : path;
}

// Offsets come from a hand-editable file; anything beyond a metre is a typing error,
// and keeping it there keeps the conversion to hundredths defined.
int OffsetHundredths(double millimetres)
{
    // Example: a hand-typed 5000 is clamped to 1000 before the conversion.
    return Mm(std::clamp(millimetres, -1000.0, 1000.0));
}

} // namespace

// Returns nullopt only when the query fails. A missing id 1 row is not an error here; the data set
// simply has no rows.
std::optional<DataSet> ReadPrintSettingsData()
{
    QSqlQuery query;
    if (!GetQuery(query, SqlLines({QStringLiteral(" select * "), QStringLiteral(" from tb_PrintSetting "),
                                   QStringLiteral(" where id = 1 ")})))
        return std::nullopt;
    return DataSet::FromQuery(SettingsDataSetName, query);
}

// Settings are read first, so a failing settings query stops before the receipt query runs.
std::optional<ReceiptPrintData> ReadReceiptPrintData(const QString &receiptNumber)
{
    std::optional<DataSet> settings = ReadPrintSettingsData();
    if (!settings)
        return std::nullopt;
    QSqlQuery query;
    if (!GetQuery(query, ReceiptQuerySql(receiptNumber)))
        return std::nullopt;
    return ReceiptPrintData{DataSet::FromQuery(ReceiptDataSetName, query), *std::move(settings)};
}

// The amounts are computed rather than typed in, so the capital text and the place digits agree
// with the numbers. For example, 268 × 2 gives a charge of 536, and adding the 200 deposit gives a
// total of 736.
ReceiptPrintData SampleReceiptPrintData(int guests)
{
    const Money price = Money::FromYuan(268);
    const Money days = Money::FromYuan(2);
    const Money deposit = Money::FromYuan(200);
    const Money charge = price * days;
    const Money total = charge + deposit;
    const QString totalBig = MoneyToCapital(total);
    const QStringList places = AmountPlaces(totalBig); // TotalBig1 first
    const QString receiptNumber = QStringLiteral("0000128");

    // Converts units to yuan as a double, for example 536.0 for the charge.
    auto number = [](Money amount) {
        return QVariant(double(amount.Units()) / Money::UnitsPerYuan);
    };
    QVariantList main{
        receiptNumber,
        QStringLiteral("2024-12-05 14:32:08"),
        QStringLiteral("8206"),
        number(deposit),
        MoneyToCapital(deposit),
        number(price),
        number(days),
        number(charge),
        QStringLiteral("2024-12-05 14:30:00"),
        QStringLiteral("2024-12-07 12:00:00"),
        QStringLiteral("管理员"),
        number(total),
        totalBig,
    };
    // The fields run from mTotalBig9 down to mTotalBig1 while places starts at TotalBig1, so the
    // loop walks backwards. value() gives an empty string for any place the amount does not reach.
    for (int place = 9; place >= 1; --place)
        main.append(places.value(place - 1));
    main.append(QStringLiteral("含双早，退房时请归还房卡"));

    ReceiptPrintData data{DataSet(ReceiptDataSetName, ReceiptFields()), DataSet()};
    // Limited to 0 through 6: a negative count gives no guests, and anything above six gives all
    // six.
    const int count = std::clamp(guests, 0, int(std::size(SampleGuests)));
    if (count == 0)
        data.Receipt.AddRow(main); // guest fields stay null, as for a stored receipt without guests
    for (int index = 0; index < count; ++index) {
        const SampleGuest &guest = SampleGuests[index];
        // Each guest row repeats the 23 receipt values, then adds dIndex counting from 1, the
        // receipt number and the six guest fields, as the join would.
        QVariantList row = main;
        row << qlonglong(index + 1) << receiptNumber << QString::fromUtf16(guest.Name)
            << QString::fromUtf16(guest.Phone) << QString::fromUtf16(guest.IDCard)
            << QString::fromUtf16(guest.PlateNo) << QString::fromUtf16(guest.Address)
            << QString::fromUtf16(guest.VIP);
        data.Receipt.AddRow(row);
    }

    // Only the columns named here exist in the sample "s". Logo and QRCode are empty strings.
    data.Settings
        = DataSet(SettingsDataSetName, {QStringLiteral("id"), QStringLiteral("Logo"),
                                        QStringLiteral("QRCode"), QStringLiteral("ReceiptTitle"),
                                        QStringLiteral("RightRemark"), QStringLiteral("BottomRemark")});
    data.Settings.AddRow({qlonglong(1), QString(), QString(), QStringLiteral("收 款 收 据"), QString(),
                          QStringLiteral("地址：杭州市西湖区龙井路 18 号　前台电话：0571-87654321　"
                                         "退房时间为中午 12:00，谢谢惠顾，欢迎再次光临！")});
    return data;
}

PreparedReceipt PrepareReceiptReport(const QString &templatePath, const ReceiptPrintData &data,
                                     const PrintOptions &options)
{
    // The short path appears only in messages; the file itself is opened at the full path.
    const QString shownPath = TemplateDisplayPath(templatePath);
    PreparedReceipt result;
    // Checked before opening, so a missing path, or one that is a folder, gets a different message
    // from a file that exists but cannot be read.
    if (!QFileInfo(templatePath).isFile()) {
        result.Problem = QStringLiteral("找不到收据模板“%1”").arg(shownPath);
        return result;
    }
    QFile file(templatePath);
    if (!file.open(QIODevice::ReadOnly)) {
        result.Problem
            = QStringLiteral("无法读取收据模板“%1”：%2").arg(shownPath, ReadProblemText(file.fileName()));
        return result;
    }
    // The parser receives the short path, so its errors name the file the way the operator knows
    // it.
    const TemplateReadResult read = ReadTemplate(file.readAll(), shownPath);
    if (!read) {
        result.Problem = read.Error;
        return result;
    }
    return PrepareReceiptReport(*read.Template, data, options);
}

PreparedReceipt PrepareReceiptReport(const ReportTemplate &report, const ReceiptPrintData &data,
                                     const PrintOptions &options)
{
    // The settings' offset corrects one desk's printer feed; the template's corrects its
    // paper. Both apply, so a template moved to another desk keeps its own correction.
    ReportTemplate shifted = report;
    // The template was copied, so the caller's page setup stays unshifted. Each offset is limited
    // to ±1000 mm before it is turned into hundredths and added to the template's own offset.
    PageSetup page = shifted.Page();
    page.OffsetX += OffsetHundredths(options.PrintOffsetX);
    page.OffsetY += OffsetHundredths(options.PrintOffsetY);
    shifted.SetPage(page);

    ReportPreparer preparer(shifted);
    preparer.SetDataSet(data.Receipt);
    preparer.SetDataSet(data.Settings);

    // A missing or unreadable picture file leaves the template's own picture in place.
    const QString logo = data.Settings.Value(0, QStringLiteral("Logo")).toString();
    const QString qrCode = data.Settings.Value(0, QStringLiteral("QRCode")).toString();
    // All three logo items and all three QR-code items are offered the same file, one item for
    // each copy-label area.
    for (const QString &name :
         {QStringLiteral("PicLogo1"), QStringLiteral("PicLogo2"), QStringLiteral("PicLogo3")})
        preparer.LoadPicture(name, logo);
    for (const QString &name :
         {QStringLiteral("picQRCode1"), QStringLiteral("picQRCode2"), QStringLiteral("picQRCode3")})
        preparer.LoadPicture(name, qrCode);

    // A template that puts all parts on one sheet turns off one copy per sheet, but only in this
    // local copy of the options. CopyLabelRuns then plans its runs on that basis.
    PrintOptions parts = options;
    if (report.AllPartsOnOneSheet())
        parts.isOnePaperOneLian = false;
    PreparedReceipt result;
    // Every run sets the three labels and then prepares into the same report. A run marked
    // ClearPrepared starts the report afresh and the other runs append pages, so the order of the
    // runs decides the order of the pages.
    for (const CopyLabelRun &run : CopyLabelRuns(parts)) {
        preparer.SetText(QStringLiteral("mmLian1"), run.mmLian1);
        preparer.SetText(QStringLiteral("mmLian2"), run.mmLian2);
        preparer.SetText(QStringLiteral("mmLian3"), run.mmLian3);
        preparer.Prepare(result.Report,
                         run.ClearPrepared ? ReportPreparer::Mode::Clear : ReportPreparer::Mode::Append);
    }
    // Taken from the caller's options; the change to the parts setting above only affects the
    // label runs.
    result.Report.SetCopyCount(options.PrintCopies);
    return result;
}
