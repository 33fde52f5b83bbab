/*
 * Builds the inputs a receipt template is printed with. Data set "d" repeats the 23 receipt values
 * on every row and appends eight guest values per row, and data set "s" holds one row of print
 * settings. It also draws a logo and a QR-like image that is the same on every run, and lists the
 * shipped templates by name and slug. PrepareShipped reads a shipped template, hands all of these
 * to a ReportPreparer, fills the pictures and texts of parts 1 to 3 and prepares the report. With
 * longTexts, amounts and texts are swapped for the longest values the tests use.
 */
#include "ReceiptFixture.h"

#include "report/ReportPreparer.h"
#include "report/TemplateXml.h"
#include "support/TestSupport.h"

#include <QDebug>
#include <QFont>
#include <QPainter>

namespace ReceiptFixture {

namespace {
// UTF-8 literals, converted with QString::fromUtf8 where they are used.
struct Guest
{
    const char *Name;
    const char *Phone;
    const char *IDCard;
    const char *PlateNo;
    const char *Address;
    const char *VIP;
};

// Six guests, reused in turn when more are asked for. Some have an empty plate number or VIP
// field, so empty values are exercised too.
const Guest Guests[] = {
    {"张伟", "13812345678", "330106198803152417", "浙A·8K2M6",
     "浙江省杭州市西湖区文三路 478 号华星时代广场 3 幢", "是"},
    {"李娜", "13905716688", "33010619900921002X", "", "浙江省杭州市西湖区文三路 478 号", "否"},
    {"欧阳晓明", "18657190321", "110105197712300318", "京N·D2391",
     "北京市朝阳区建国门外大街甲 6 号 SK 大厦 1203 室", ""},
    {"王芳", "15067123456", "320102199204184521", "苏A·3E7Q1", "江苏省南京市玄武区中山路 18 号", "否"},
    {"陈建国", "13588009911", "440304198510072215", "粤B·7Z0P8", "广东省深圳市福田区深南大道 6008 号", "是"},
    {"刘洋", "18868812345", "510107199811236617", "", "四川省成都市武侯区人民南路四段 11 号", ""},
};
} // namespace

DataSet Receipt(int guests, bool longTexts)
{
    // 31 fields: the first 23 are receipt values, matching the 23 entries of receipt by index, and
    // the last eight are filled per guest.
    const QStringList fields
        = {QStringLiteral("mReceiptNO"), QStringLiteral("mReceiptDate"), QStringLiteral("mRoomNo"),
           QStringLiteral("mDeposit"),   QStringLiteral("mDepositBig"),  QStringLiteral("mPrice"),
           QStringLiteral("mDays"),      QStringLiteral("mCharge"),      QStringLiteral("mCheckIn"),
           QStringLiteral("mCheckOut"),  QStringLiteral("mPayee"),       QStringLiteral("mTotal"),
           QStringLiteral("mTotalBig"),  QStringLiteral("mTotalBig9"),   QStringLiteral("mTotalBig8"),
           QStringLiteral("mTotalBig7"), QStringLiteral("mTotalBig6"),   QStringLiteral("mTotalBig5"),
           QStringLiteral("mTotalBig4"), QStringLiteral("mTotalBig3"),   QStringLiteral("mTotalBig2"),
           QStringLiteral("mTotalBig1"), QStringLiteral("mRemark"),      QStringLiteral("dIndex"),
           QStringLiteral("dReceiptNO"), QStringLiteral("dName"),        QStringLiteral("dPhone"),
           QStringLiteral("dIDCard"),    QStringLiteral("dPlateNo"),     QStringLiteral("dAddress"),
           QStringLiteral("dVIP")};
    // Amounts arrive from the database as floating-point numbers, as they are stored.
    const QVariantList receipt = {QStringLiteral("ZL2403150007"),
                                  QStringLiteral("2024-03-15 14:32:08"),
                                  QStringLiteral("A1208"),
                                  500.0,
                                  QStringLiteral("伍佰零拾零元零角零分"),
                                  288.0,
                                  2.0,
                                  576.0,
                                  QStringLiteral("2024-03-15 14:30:00"),
                                  QStringLiteral("2024-03-17 12:00:00"),
                                  QStringLiteral("王晓燕"),
                                  1076.0,
                                  QStringLiteral("壹仟零佰柒拾陆元零角零分"),
                                  QString(),
                                  QString(),
                                  QString(),
                                  QStringLiteral("壹"),
                                  QStringLiteral("零"),
                                  QStringLiteral("柒"),
                                  QStringLiteral("陆"),
                                  QStringLiteral("零"),
                                  QStringLiteral("零"),
                                  QStringLiteral("含双早，延迟退房至下午两点")};
    QVariantList main = receipt;
    if (longTexts) {
        // Indices 3, 5, 7 and 11 are mDeposit, mPrice, mCharge and mTotal; mDays at index 6 keeps
        // its value.
        const double most = 9999999999.99;
        for (const int amount : {3, 5, 7, 11})
            main[amount] = most;
        // Indices 4 and 12 are mDepositBig and mTotalBig, which share one long string.
        main[4] = main[12] = QStringLiteral("玖拾玖亿玖仟玖佰玖拾玖万玖仟玖佰玖拾玖元玖角玖分");
        // Indices 13 to 21 are the nine digit fields mTotalBig9 to mTotalBig1, all filled.
        for (int place = 13; place <= 21; ++place)
            main[place] = QStringLiteral("玖");
        // The remark is repeated four times and then cut to exactly 200 characters.
        main[22] = QStringLiteral("含双早，延迟退房至下午两点；客人自带宠物一只，已交清洁押金；"
                                  "行李寄存两件于前台，凭本收据领取；发票抬头为杭州竹砾科技有限公司，"
                                  "税号稍后补交。")
                       .repeated(4)
                       .left(200);
    }
    DataSet set(QStringLiteral("d"), fields);
    if (guests == 0) {
        // This row holds only the 23 receipt values and none for the eight guest fields.
        set.AddRow(main); // a receipt without guests still has its one row
        return set;
    }
    // Each row is the receipt values followed by the guest values in field order. dIndex counts
    // from 1, and dReceiptNO repeats the receipt number. A seventh guest reuses the first entry of
    // Guests with index 7.
    for (int i = 0; i < guests; ++i) {
        const Guest &guest = Guests[i % std::size(Guests)];
        QVariantList row = main;
        const QString name = QString::fromUtf8(guest.Name);
        // A long name is the guest's name plus a long suffix, cut to 40 characters.
        row << (i + 1) << main.first()
            << (longTexts
                    ? (name
                       + QStringLiteral(
                           "·阿卜杜勒·穆罕默德·伊本·哈桑·阿尔·拉希德·努尔丁·萨拉赫丁·法蒂玛·扎赫拉·古丽娜尔"))
                          .left(40)
                    : name)
            << QString::fromUtf8(guest.Phone) << QString::fromUtf8(guest.IDCard)
            << QString::fromUtf8(guest.PlateNo) << QString::fromUtf8(guest.Address)
            << QString::fromUtf8(guest.VIP);
        set.AddRow(row);
    }
    return set;
}

// One row with id 1: the picture fields and RightRemark are empty, while the title and bottom
// remark hold text.
DataSet Settings()
{
    DataSet set(QStringLiteral("s"), {QStringLiteral("id"), QStringLiteral("Logo"), QStringLiteral("QRCode"),
                                      QStringLiteral("ReceiptTitle"), QStringLiteral("RightRemark"),
                                      QStringLiteral("BottomRemark")});
    set.AddRow({1, QString(), QString(), QStringLiteral("竹砾山居酒店 收款收据"), QString(),
                QStringLiteral("地址：杭州市西湖区龙井路 88 号　　前台电话：0571-8765 4321\n"
                               "退房时间为中午 12:00。押金凭本收据退还，请妥善保管。")});
    return set;
}

QImage Logo()
{
    // Transparent ARGB, so only the circle and lettering cover what lies under the logo. The
    // circle fills the left 220 pixels and the text sits in the right-hand 200.
    QImage image(440, 240, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    const QColor green(0x2e, 0x6b, 0x3f);
    painter.setPen(Qt::NoPen);
    painter.setBrush(green);
    painter.drawEllipse(QRectF(10, 10, 220, 220));
    // Qt substitutes another font when this family is not installed, so the glyph shapes can
    // differ between machines.
    QFont glyph(QStringLiteral("Noto Serif CJK SC"));
    glyph.setPixelSize(150);
    glyph.setBold(true);
    painter.setFont(glyph);
    painter.setPen(Qt::white);
    painter.drawText(QRectF(10, 6, 220, 220), Qt::AlignCenter, QStringLiteral("竹"));
    QFont name(QStringLiteral("Noto Serif CJK SC"));
    name.setPixelSize(86);
    name.setBold(true);
    painter.setFont(name);
    painter.setPen(green);
    painter.drawText(QRectF(240, 20, 200, 110), Qt::AlignCenter, QStringLiteral("竹砾"));
    QFont latin(QStringLiteral("Noto Sans CJK SC"));
    latin.setPixelSize(40);
    latin.setLetterSpacing(QFont::AbsoluteSpacing, 6);
    painter.setFont(latin);
    painter.drawText(QRectF(240, 130, 200, 70), Qt::AlignCenter, QStringLiteral("HOTEL"));
    return image;
}

QImage QRCode()
{
    // A QR-like pattern: three finder squares and fixed pseudo-random modules.
    const int modules = 25;
    const int scale = 10;
    // 25 modules plus a four-module white border on each side: (25 + 8) * 10 = 330 pixels square.
    QImage image((modules + 8) * scale, (modules + 8) * scale, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    auto module = [&](int x, int y) {
        // Module coordinates are shifted by 4 to leave room for the border.
        painter.fillRect((x + 4) * scale, (y + 4) * scale, scale, scale, Qt::black);
    };
    auto finder = [&](int left, int top) {
        // A 7x7 ring one module wide, with a solid 3x3 centre at 2 to 4.
        for (int y = 0; y < 7; ++y)
            for (int x = 0; x < 7; ++x)
                if (x == 0 || y == 0 || x == 6 || y == 6 || (x >= 2 && x <= 4 && y >= 2 && y <= 4))
                    module(left + x, top + y);
    };
    finder(0, 0);
    // The three corners other than bottom-right: (0,0), (18,0) and (0,18).
    finder(modules - 7, 0);
    finder(0, modules - 7);
    quint32 seed = 20240315;
    for (int y = 0; y < modules; ++y)
        for (int x = 0; x < modules; ++x) {
            // The 8x8 corner areas cover each finder plus a one-module white separator, which is
            // never filled.
            const bool inFinder
                = (x < 8 && y < 8) || (x >= modules - 8 && y < 8) || (x < 8 && y >= modules - 8);
            // A linear congruential step that wraps modulo 2^32 through unsigned overflow. It
            // advances for every cell, including finder cells, so a fixed seed gives the same
            // pattern on every run.
            seed = seed * 1664525u + 1013904223u;
            // Bit 28 of the state decides each module, filling roughly half of them.
            if (!inFinder && (seed >> 28) % 2 == 0)
                module(x, y);
        }
    return image;
}

QList<ShippedTemplate> ShippedTemplates()
{
    return {{QStringLiteral("三等分（固定行数）"), QStringLiteral("third-fixed")},
            {QStringLiteral("三等分（自适应行数）"), QStringLiteral("third-adaptive")},
            {QStringLiteral("二等分（固定行数）"), QStringLiteral("half-fixed")},
            {QStringLiteral("二等分（自适应行数）"), QStringLiteral("half-adaptive")},
            {QStringLiteral("A4纸张（固定行数）"), QStringLiteral("a4-fixed")},
            {QStringLiteral("A4纸张（自适应行数）"), QStringLiteral("a4-adaptive")},
            {QStringLiteral("三等分无明细"), QStringLiteral("third-nodetail")},
            {QStringLiteral("A4纸张三联无明细"), QStringLiteral("a4-three-part")}};
}

QString ShippedTemplatePath(const QString &name)
{
    return SourcePath(QStringLiteral("Data/Template/") + name + QStringLiteral(".tpl"));
}

// When the template does not read, the error is written as a warning and false is returned, with
// report left untouched.
bool PrepareShipped(const QString &name, int guests, PreparedReport &report, bool longTexts)
{
    const TemplateReadResult read = ReadTemplateFile(ShippedTemplatePath(name));
    if (!read) {
        qWarning().noquote() << read.Error;
        return false;
    }
    ReportPreparer preparer(*read.Template);
    // Both data sets are set before Prepare, so fields of "d" and "s" resolve together.
    preparer.SetDataSet(Receipt(guests, longTexts));
    preparer.SetDataSet(Settings());
    const QImage logo = Logo();
    const QImage code = QRCode();
    const QStringList labels{QStringLiteral("① 存根联"), QStringLiteral("② 客户联"),
                             QStringLiteral("③ 财务联")};
    // Pictures and labels are set under the names for all three parts, PicLogo1 to 3, picQRCode1
    // to 3 and mmLian1 to 3, whatever the template contains.
    for (int part = 1; part <= 3; ++part) {
        preparer.SetPicture(QStringLiteral("PicLogo%1").arg(part), logo);
        preparer.SetPicture(QStringLiteral("picQRCode%1").arg(part), code);
        preparer.SetText(QStringLiteral("mmLian%1").arg(part), labels[part - 1]);
    }
    // Prepare's own outcome is not checked; true only means the template was read.
    preparer.Prepare(report);
    return true;
}

} // namespace ReceiptFixture
