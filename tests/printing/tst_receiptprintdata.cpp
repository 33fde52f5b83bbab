/*
 * Checks the data a receipt is printed from and how PrepareReceiptReport lays out a template with
 * it. ReadReceiptPrintData reads a stored receipt into a dataset named d, one row per guest, and
 * the print settings into one named s. SampleReceiptPrintData builds the same shape for previews.
 * PrepareReceiptReport takes a template (built in code by LabelTemplate, or a shipped file), that
 * data and ReadPrintOptions, and returns prepared pages or a problem text. Find and DescribePages
 * read prepared pages by item name, and FirstInk locates ink in rendered images so offsets can be
 * checked in pixels.
 */
#include "PrintingFixture.h"
#include "printing/PrintSettings.h"
#include "printing/ReceiptPrintData.h"
#include "report/ReportRenderer.h"
#include "report/TemplateList.h"

#include <QImage>
#include <QTest>

namespace {
using Ini = QList<QPair<QString, QString>>;

// The exact field order of d, always compared whole, so adding, dropping or reordering a field
// breaks these tests; as dataContract shows, the m fields repeat the receipt on every guest row.
const QStringList ReceiptFields{
    "mReceiptNO", "mReceiptDate", "mRoomNo",    "mDeposit",   "mDepositBig", "mPrice",     "mDays",
    "mCharge",    "mCheckIn",     "mCheckOut",  "mPayee",     "mTotal",      "mTotalBig",  "mTotalBig9",
    "mTotalBig8", "mTotalBig7",   "mTotalBig6", "mTotalBig5", "mTotalBig4",  "mTotalBig3", "mTotalBig2",
    "mTotalBig1", "mRemark",      "dIndex",     "dReceiptNO", "dName",       "dPhone",     "dIDCard",
    "dPlateNo",   "dAddress",     "dVIP"};

// A 10 × 5 mm item at the given X, with Y left at ReportItem's default; Mm converts millimetres
// into page units.
ReportItem Item(ItemKind kind, const QString &name, int x, const QString &text = QString())
{
    ReportItem item;
    item.Kind = kind;
    item.Name = name;
    item.X = x;
    item.Width = Mm(10);
    item.Height = Mm(5);
    item.Text = text;
    return item;
}

// A one-page receipt: the number, the copy labels when asked for, one line per guest.
ReportTemplate LabelTemplate(bool withLabels)
{
    // A 100 × 60 mm page with a 10 mm header and a 5 mm detail band. The label items sit at 20, 40
    // and 60 mm and are given no text, so any text they show after preparation comes from the copy
    // labels.
    ReportTemplate report;
    PageSetup page;
    page.Width = Mm(100);
    page.Height = Mm(60);
    report.SetPage(page);
    report.SetBandHeight(BandKind::PageHeader, Mm(10));
    report.SetBandHeight(BandKind::Detail, Mm(5));
    report.AddItem(BandKind::PageHeader, Item(ItemKind::Text, "txtNumber", 0, "[d.mReceiptNO]"));
    if (withLabels)
        for (int label = 1; label <= 3; ++label)
            report.AddItem(BandKind::PageHeader,
                           Item(ItemKind::Text, QString("mmLian%1").arg(label), Mm(20 * label)));
    report.AddItem(BandKind::Detail, Item(ItemKind::Text, "txtGuest", 0, "[d.dName]"));
    return report;
}

// The first item with that name, or nullptr; callers that dereference it directly rely on the
// template having that item.
const PreparedItem *Find(const PreparedPage &page, const QString &name)
{
    for (const PreparedItem &item : page.Items)
        if (item.Item.Name == name)
            return &item;
    return nullptr;
}

// "first guest:label1|label2|label3" for every page.
QString DescribePages(const PreparedReport &report)
{
    // Pages lacking label items give "guest:" with nothing after the colon, and a page without a
    // guest line gives an empty name.
    QStringList pages;
    for (const PreparedPage &page : report.Pages()) {
        QStringList labels;
        for (int label = 1; label <= 3; ++label)
            if (const PreparedItem *item = Find(page, QString("mmLian%1").arg(label)))
                labels.append(item->Item.Text);
        const PreparedItem *guest = Find(page, "txtGuest");
        pages.append((guest ? guest->Item.Text : QString()) + ":" + labels.join("|"));
    }
    return pages.join(" ; ");
}

// Each row's value as text, so a whole column is compared at once; null values come out as empty
// strings.
QStringList Column(const DataSet &set, const QString &field)
{
    QStringList values;
    for (int row = 0; row < set.RowCount(); ++row)
        values.append(set.Value(row, field).toString());
    return values;
}

// The leftmost and topmost dark pixel.
QPoint FirstInk(const QImage &image)
{
    // Starts beyond the bottom-right corner so any dark pixel (grey below 128) lowers it. x and y
    // are minimised separately, so the result can combine two pixels, and an image with no ink
    // returns its own size.
    QPoint first(image.width(), image.height());
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (qGray(image.pixel(x, y)) < 128) {
                first.setX(std::min(first.x(), x));
                first.setY(std::min(first.y(), y));
            }
    return first;
}

bool WritePicture(const QString &path, QSize size, QColor colour)
{
    QImage picture(size, QImage::Format_RGB32);
    picture.fill(colour);
    // QImage::save picks the format from the path's suffix, and the result tells whether the file
    // was written.
    return picture.save(path);
}
} // namespace

// Lets the Ini list be a QTest data column.
Q_DECLARE_METATYPE(Ini)

class TestReceiptPrintData : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // What every template is written against: the fields in order, one row per guest in
    // the order of the guest grid, the receipt repeated on each row, and the settings row.
    void dataContract()
    {
        // PrintingAppDir supplies the database and the shipped templates, and the messages list
        // must stay empty, so reading reports nothing.
        PrintingAppDir folder;
        RecordedMessages messages;
        // Guests are stored in row order 3, 1, 2; d comes back sorted by row (张三, 李四, 王五) with
        // dIndex 1, 2, 3.
        QVERIFY(StorePrintingReceipt(
            "0000001", {PrintingGuest(3, "王五"), PrintingGuest(1, "张三"), PrintingGuest(2, "李四")}));
        QVERIFY(StorePrintingReceipt("O'Neil-2", {}));

        const std::optional<ReceiptPrintData> data = ReadReceiptPrintData("0000001");
        QVERIFY(data);
        QCOMPARE(data->Receipt.Name(), QString("d"));
        QCOMPARE(data->Receipt.Fields(), ReceiptFields);
        QCOMPARE(Column(data->Receipt, "dIndex"), QStringList({"1", "2", "3"}));
        QCOMPARE(Column(data->Receipt, "dName"), QStringList({"张三", "李四", "王五"}));
        QCOMPARE(Column(data->Receipt, "mReceiptNO"), QStringList(3, "0000001"));
        // Two nights at 120 plus the deposit of 100 give 340, written in Chinese capital figures,
        // and mTotalBig5 holds its single figure 叁; like the number, both repeat on each of the
        // three rows.
        QCOMPARE(Column(data->Receipt, "mTotalBig"), QStringList(3, "叁佰肆拾零元零角零分"));
        QCOMPARE(Column(data->Receipt, "mTotalBig5"), QStringList(3, "叁"));
        // Dates come out as "yyyy-MM-dd hh:mm:ss" text.
        QCOMPARE(Column(data->Receipt, "mCheckIn"), QStringList(3, "2026-12-13 14:00:00"));

        QCOMPARE(data->Settings.Name(), QString("s"));
        for (const QString field : {"ReceiptTitle", "BottomRemark", "Logo", "QRCode"})
            QVERIFY2(data->Settings.FieldIndex(field) >= 0, qPrintable(field));
        // The settings dataset has exactly one row, holding the stored title.
        QCOMPARE(data->Settings.RowCount(), 1);
        QCOMPARE(data->Settings.Value(0, "ReceiptTitle").toString(), QString("收 款 收 据"));

        // Without guests (and with a quote in its number): one row, the guest fields null.
        const std::optional<ReceiptPrintData> alone = ReadReceiptPrintData("O'Neil-2");
        QVERIFY(alone);
        QCOMPARE(alone->Receipt.RowCount(), 1);
        QCOMPARE(alone->Receipt.Value(0, "mReceiptNO").toString(), QString("O'Neil-2"));
        QVERIFY(alone->Receipt.Value(0, "dIndex").isNull());
        QVERIFY(alone->Receipt.Value(0, "dName").isNull());

        // An unknown number still gives a value: all fields, no rows, and no message.
        const std::optional<ReceiptPrintData> none = ReadReceiptPrintData("0000009");
        QVERIFY(none);
        QCOMPARE(none->Receipt.RowCount(), 0);
        QCOMPARE(none->Receipt.Fields(), ReceiptFields);
        QVERIFY(messages->Messages.isEmpty());

        // The sample a template is previewed with has exactly the stored receipt's shape.
        const ReceiptPrintData sample = SampleReceiptPrintData(3);
        QCOMPARE(sample.Receipt.Fields(), ReceiptFields);
        QCOMPARE(Column(sample.Receipt, "dIndex"), QStringList({"1", "2", "3"}));
        QCOMPARE(sample.Settings.Fields(), data->Settings.Fields());
        // Zero sample guests still give one row with null guest fields, like a stored receipt
        // without guests.
        const ReceiptPrintData noGuests = SampleReceiptPrintData(0);
        QCOMPARE(noGuests.Receipt.RowCount(), 1);
        QVERIFY(noGuests.Receipt.Value(0, "dName").isNull());
    }

    void copyLabels_data()
    {
        QTest::addColumn<Ini>("stored");
        QTest::addColumn<bool>("withLabels");
        QTest::addColumn<QString>("pages");
        const Ini labels{{"Lian1", "A"}, {"Lian2", "B"}, {"Lian3", "C"}};

        // Each page reads "guest:labels"; the one-guest sample puts 张伟 on every page, and there is
        // one page per run.
        QTest::newRow("one per sheet, second off and third on")
            << Ini{{"isLian2", "0"}, {"isLian3", "1"}} + labels << true << "张伟:A|A|A ; 张伟:C|C|C";
        QTest::newRow("one per sheet, all three") << Ini{{"isLian2", "1"}, {"isLian3", "1"}} + labels << true
                                                  << "张伟:A|A|A ; 张伟:B|B|B ; 张伟:C|C|C";
        QTest::newRow("all parts on one sheet: one preparation whatever the switches say")
            << Ini{{"isOnePaperOneLian", "0"}, {"isLian2", "1"}, {"isLian3", "1"}} + labels << true
            << "张伟:A|B|C";
        // Without label items the copies are still made, one page per label, with nowhere to show
        // the labels.
        QTest::newRow("a template without label items still gets one copy per label")
            << Ini{{"isLian2", "1"}, {"isLian3", "1"}} + labels << false << "张伟: ; 张伟: ; 张伟:";
    }

    void copyLabels()
    {
        QFETCH(Ini, stored);
        QFETCH(bool, withLabels);
        QFETCH(QString, pages);
        // The template is built in code, so an empty folder is enough.
        TestAppDir app(TestAppDir::Empty);
        WritePrintIni(stored);
        const PreparedReceipt prepared
            = PrepareReceiptReport(LabelTemplate(withLabels), SampleReceiptPrintData(1), ReadPrintOptions());
        // An empty Problem means preparation succeeded.
        QVERIFY(prepared.Problem.isEmpty());
        QCOMPARE(DescribePages(prepared.Report), pages);
    }

    // A stored receipt through a shipped template file, as the front desk prints it.
    void shippedTemplate()
    {
        PrintingAppDir folder;
        QVERIFY(StorePrintingReceipt("0000001", {PrintingGuest(2, "李四"), PrintingGuest(1, "张三")}));
        WritePrintIni({{"isLian2", "1"}, {"isLian3", "1"}, {"PrintCopies", "2"}});

        const PreparedReceipt prepared = PrepareReceiptReport(
            TemplateFilePath("三等分（固定行数）"), *ReadReceiptPrintData("0000001"), ReadPrintOptions());
        QCOMPARE(prepared.Problem, QString());
        // One page per label; the two copies are not repeated as pages but kept as CopyCount 2.
        QCOMPARE(prepared.Report.Pages().size(), 3);
        QCOMPARE(prepared.Report.CopyCount(), 2);
        const QStringList labels{"① 存根联", "② 客户联", "③ 财务联"};
        for (int page = 0; page < 3; ++page) {
            const PreparedPage &sheet = prepared.Report.Pages().at(page);
            // Each page shows its own label in the first slot, and the number is written "No. "
            // followed by the receipt number.
            QCOMPARE(Find(sheet, "mmLian1")->Item.Text, labels.at(page));
            QCOMPARE(Find(sheet, "txtReceiptNO1")->Item.Text, QString("No. 0000001"));
            QStringList guests;
            // Only non-empty guest-name items are counted, since the template may have more name
            // lines than guests; 张三 (row 1) comes before 李四 (row 2).
            for (const PreparedItem &item : sheet.Items)
                if (item.Item.Name == "txtGuestName" && !item.Item.Text.isEmpty())
                    guests.append(item.Item.Text);
            QCOMPARE(guests, QStringList({"张三", "李四"}));
        }
    }

    // The shipped three-part sheet: one A4 page carries the receipt three times, each part
    // with its own copy label, cut apart along two marks. The template says it is made so,
    // and it prints so under the default 一纸一联 setting too: printed once per label, every
    // sheet would carry that one label three times.
    void shippedThreePartSheet_data()
    {
        QTest::addColumn<QString>("onePartPerSheet");
        QTest::addColumn<QStringList>("pageLabels");
        // Both rows expect the same single page, and the second label prints even though isLian2
        // is 0, so neither the mode nor the switches change this template's output.
        QTest::newRow("all parts on one sheet") << "0" << QStringList{"① 存根联|② 客户联|③ 财务联"};
        QTest::newRow("one label per sheet chosen") << "1" << QStringList{"① 存根联|② 客户联|③ 财务联"};
    }

    void shippedThreePartSheet()
    {
        QFETCH(QString, onePartPerSheet);
        QFETCH(QStringList, pageLabels);
        PrintingAppDir folder;
        QVERIFY(StorePrintingReceipt("0000001", {PrintingGuest(1, "张三")}));
        WritePrintIni({{"isOnePaperOneLian", onePartPerSheet}, {"isLian2", "0"}, {"isLian3", "1"}});
        QVERIFY(TemplateNames().contains("A4纸张三联无明细"));

        const PreparedReceipt prepared = PrepareReceiptReport(
            TemplateFilePath("A4纸张三联无明细"), *ReadReceiptPrintData("0000001"), ReadPrintOptions());
        QCOMPARE(prepared.Problem, QString());
        QCOMPARE(prepared.Report.Pages().size(), pageLabels.size());
        for (qsizetype index = 0; index < pageLabels.size(); ++index) {
            const PreparedPage &sheet = prepared.Report.Pages().at(index);
            // 21000 by 29700 is A4, 210 by 297 mm in the 0.01 mm units of prepared pages.
            QCOMPARE(sheet.Width, 21000);
            QCOMPARE(sheet.Height, 29700);
            QStringList labels;
            // 9900 is a third of 29700, so Y / 9900 gives a part's third (0, 1 or 2); -1 lets the
            // first part pass the increasing check.
            int previousTop = -1;
            for (const QString part : {"1", "2", "3"}) {
                labels.append(Find(sheet, "mmLian" + part)->Item.Text);
                const PreparedItem *number = Find(sheet, "txtReceiptNO" + part);
                QCOMPARE(number->Item.Text, QString("No. 0000001"));
                // Each part in its own third of the sheet.
                QVERIFY(number->Item.Y / 9900 == part.toInt() - 1 && number->Item.Y > previousTop);
                previousTop = number->Item.Y;
            }
            QCOMPARE(labels.join(u'|'), pageLabels.at(index));
            for (const char *cut : {"lnCut1", "lnCut2"}) {
                const PreparedItem *mark = Find(sheet, cut);
                QVERIFY(mark && mark->Item.Style == LineStyle::Dash);
                // Each cut mark is a dashed line lying exactly on a third boundary, a multiple of
                // 9900.
                QVERIFY(mark->Item.Y % 9900 == 0);
            }
        }
    }

    void pictures_data()
    {
        QTest::addColumn<bool>("filesDeleted");
        QTest::addColumn<QSize>("logo");
        QTest::addColumn<QSize>("qrCode");
        // The pictures written below are 40×20 for the logo, 30×30 for the QR code and 8×8 for
        // own.png; these sizes tell the pictures apart on the prepared page.
        QTest::newRow("the settings' pictures") << false << QSize(40, 20) << QSize(30, 30);
        QTest::newRow("deleted files: the template's own picture, or none")
            << true << QSize(8, 8) << QSize(0, 0);
    }

    void pictures()
    {
        QFETCH(bool, filesDeleted);
        QFETCH(QSize, logo);
        QFETCH(QSize, qrCode);
        PrintingAppDir folder;
        RecordedMessages messages;
        QVERIFY(StorePrintingReceipt("0000001", {PrintingGuest(1, "张三")}));
        const QString logoFile = folder.App.FilePath("logo.png");
        const QString qrCodeFile = folder.App.FilePath("qrcode.png");
        QVERIFY(WritePicture(logoFile, QSize(40, 20), Qt::red));
        QVERIFY(WritePicture(qrCodeFile, QSize(30, 30), Qt::black));
        QVERIFY(WritePicture(folder.App.FilePath("own.png"), QSize(8, 8), Qt::blue));
        QVERIFY(SavePrintSetting({"1", logoFile, qrCodeFile, "收据", "", ""}));
        if (filesDeleted)
            QVERIFY(QFile::remove(logoFile) && QFile::remove(qrCodeFile));

        ReportTemplate report = LabelTemplate(false);
        // PicLogo1 names its own file, own.png; picQRCode1 and PicLogo3 name none.
        ReportItem own = Item(ItemKind::Picture, "PicLogo1", 0);
        own.File = "own.png";
        QVERIFY(report.AddItem(BandKind::PageHeader, own));
        QVERIFY(report.AddItem(BandKind::PageHeader, Item(ItemKind::Picture, "picQRCode1", Mm(20))));
        QVERIFY(report.AddItem(BandKind::PageHeader, Item(ItemKind::Picture, "PicLogo3", Mm(40))));

        const PreparedReceipt prepared
            = PrepareReceiptReport(report, *ReadReceiptPrintData("0000001"), ReadPrintOptions());
        QCOMPARE(prepared.Report.Pages().size(), 1);
        const PreparedPage &page = prepared.Report.Pages().first();
        QCOMPARE(Find(page, "PicLogo1")->Picture.size(), logo);
        QCOMPARE(Find(page, "picQRCode1")->Picture.size(), qrCode);
        // PicLogo3 has no file of its own, so once the settings' logo is deleted it ends up empty,
        // while PicLogo1 falls back to own.png.
        QCOMPARE(Find(page, "PicLogo3")->Picture.size(), filesDeleted ? QSize(0, 0) : QSize(40, 20));
        // Missing picture files produce no message.
        QVERIFY(messages->Messages.isEmpty());
    }

    // The desk's offset moves the print on top of the template's own.
    void offsets()
    {
        TestAppDir app(TestAppDir::Empty);
        ReportTemplate report;
        PageSetup setup;
        setup.Width = Mm(50);
        setup.Height = Mm(30);
        // Zero margins and a template offset of 2 mm, so the mark's position depends only on its X
        // of 10 mm and on the offsets.
        setup.MarginLeft = setup.MarginTop = setup.MarginRight = setup.MarginBottom = 0;
        setup.OffsetX = Mm(2);
        report.SetPage(setup);
        report.SetBandHeight(BandKind::PageHeader, Mm(30));
        ReportItem mark = Item(ItemKind::Rectangle, "rcMark", Mm(10));
        mark.Y = Mm(10);
        mark.Fill = Qt::black;
        QVERIFY(report.AddItem(BandKind::PageHeader, mark));

        PrintOptions options;
        const PreparedPage plain
            = PrepareReceiptReport(report, SampleReceiptPrintData(1), options).Report.Pages().first();
        // The desk's offsets add to the template's: 2 + 1.5 gives 3.5 mm across, and -1 mm moves
        // the print up.
        options.PrintOffsetX = 1.5;
        options.PrintOffsetY = -1;
        const PreparedPage shifted
            = PrepareReceiptReport(report, SampleReceiptPrintData(1), options).Report.Pages().first();
        QCOMPARE(shifted.OffsetX, Mm(3.5));
        QCOMPARE(shifted.OffsetY, Mm(-1));

        // 254 dots per inch: ten dots to the millimetre.
        const QPoint before = FirstInk(ReportRenderer::PageImage(plain, 254));
        const QPoint after = FirstInk(ReportRenderer::PageImage(shifted, 254));
        // Unshifted, the ink starts at the 10 mm X plus the 2 mm template offset, so 12 mm or 120
        // dots. Shifted, it lies 15 dots further right and 10 dots higher, each within one dot to
        // allow for rounding.
        QVERIFY2(qAbs(before.x() - 120) <= 1, qPrintable(QString::number(before.x())));
        QVERIFY2(qAbs(after.x() - before.x() - 15) <= 1, qPrintable(QString::number(after.x())));
        QVERIFY2(qAbs(after.y() - before.y() + 10) <= 1, qPrintable(QString::number(after.y())));
    }

    void unreadableTemplate_data()
    {
        QTest::addColumn<QByteArray>("content"); // empty: no file at all
        QTest::addColumn<QString>("problem");
        QTest::newRow("missing") << QByteArray() << "找不到收据模板“Data/Template/坏模板.tpl”";
        QTest::newRow("broken") << QByteArray(
            "<?xml version=\"1.0\"?>\n<report version=\"1\">\n<page width=\"210\" colour=\"red\"/>\n"
            "</report>\n") << "收据模板“Data/Template/坏模板.tpl”第 3 行有误";
    }

    void unreadableTemplate()
    {
        QFETCH(QByteArray, content);
        QFETCH(QString, problem);
        PrintingAppDir folder;
        // In the missing case nothing is written, so no file exists at this path.
        const QString path = TemplateFilePath("坏模板");
        if (!content.isEmpty()) {
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly) && file.write(content) == content.size());
        }
        const PreparedReceipt prepared
            = PrepareReceiptReport(path, SampleReceiptPrintData(3), ReadPrintOptions());
        QVERIFY2(prepared.Problem.startsWith(problem), qPrintable(prepared.Problem));
        // On a problem no pages are prepared.
        QVERIFY(prepared.Report.Pages().isEmpty());
    }
};

QTEST_MAIN(TestReceiptPrintData)
#include "tst_receiptprintdata.moc"
