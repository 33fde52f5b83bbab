// Laying a template out over a receipt: padding to a fixed number of guest rows, guests
// that overflow onto further pages, preparing once per copy label, items set by name.
#include "report/ReportPreparer.h"

#include <QTemporaryDir>
#include <QTest>

namespace {

// Builds a 50 × 5 mm text item whose text may hold placeholders such as "[d.dName]", filled in
// from the data set when the report is prepared. Mm gives hundredths of a millimetre, so Mm(50) is
// 5000.
ReportItem Text(const QString &name, const QString &text)
{
    ReportItem item;
    item.Name = name;
    item.Width = Mm(50);
    item.Height = Mm(5);
    item.Text = text;
    return item;
}

// A 20 × 10 mm picture item with neither File nor Field, so it shows only what SetPicture or
// LoadPicture gives it.
ReportItem Picture(const QString &name)
{
    ReportItem item;
    item.Kind = ItemKind::Picture;
    item.Name = name;
    item.Width = Mm(20);
    item.Height = Mm(10);
    return item;
}

// A 100 × 100 mm page with 10 mm margins and 10 mm bands: the first page holds five
// rows below its report and page header, every later page six.
ReportTemplate SmallReceipt(int rowsPerPage = 0)
{
    ReportTemplate report;
    PageSetup page;
    page.Width = Mm(100);
    page.Height = Mm(100);
    report.SetPage(page);
    // The margins are left as PageSetup has them. The positions checked in bandsKeepTheirPlaces
    // (title at 10 mm, page footer at 80 mm) show them to be 10 mm, which leaves 80 mm between
    // them.
    for (BandKind kind : {BandKind::ReportHeader, BandKind::PageHeader, BandKind::Detail,
                          BandKind::PageFooter, BandKind::ReportFooter})
        report.SetBandHeight(kind, Mm(10));
    // Zero lets the detail band print once per data row. A positive count pads with empty rows, as
    // the "fixed rows" cases of guestRowsOverPages show.
    report.SetRowsPerPage(rowsPerPage);
    report.AddItem(BandKind::ReportHeader, Text(QStringLiteral("txtTitle"), QStringLiteral("T")));
    // With no data rows to read from, this prints just "No.", as the "no rows at all" case
    // expects.
    report.AddItem(BandKind::PageHeader, Text(QStringLiteral("txtNo"), QStringLiteral("No.[d.mReceiptNO]")));
    report.AddItem(BandKind::Detail, Text(QStringLiteral("txtName"), QStringLiteral("[d.dName]")));
    report.AddItem(BandKind::ReportFooter, Text(QStringLiteral("txtTotal"), QStringLiteral("合计")));
    // Page numbers are counted per prepared copy, so each copy reads 1/n to n/n (see
    // clearOrAppendOneCopyPerLabel).
    report.AddItem(BandKind::PageFooter, Text(QStringLiteral("txtPage"), QStringLiteral("[Page]/[Pages]")));
    return report;
}

// The set is named "d" to match the "[d.…]" placeholders. Every row carries receipt number 7 and a
// guest g1, g2 and so on. A count of zero gives a set with columns but no rows.
DataSet Guests(int count)
{
    DataSet set(QStringLiteral("d"), {QStringLiteral("mReceiptNO"), QStringLiteral("dName")});
    for (int i = 1; i <= count; ++i)
        set.AddRow({QStringLiteral("7"), QStringLiteral("g%1").arg(i)});
    return set;
}

// The texts of a page in drawing order, "·" for an empty one.
QString Texts(const PreparedPage &page)
{
    // Only text items count, so pictures, lines and rectangles leave no mark. A page with the
    // title, the number, one guest and both footers reads "T|No.7|g1|合计|1/1".
    QStringList texts;
    for (const PreparedItem &item : page.Items)
        if (item.Item.Kind == ItemKind::Text)
            texts.append(item.Item.Text.isEmpty() ? QStringLiteral("·") : item.Item.Text);
    return texts.join(QLatin1Char('|'));
}

QStringList AllTexts(const PreparedReport &report)
{
    QStringList pages;
    for (const PreparedPage &page : report.Pages())
        pages.append(Texts(page));
    return pages;
}

// Returns the first item whose name equals the given one exactly, or nullptr. A detail item
// appears once per row on a prepared page, so this finds its copy in the first row.
const PreparedItem *Find(const PreparedPage &page, const QString &name)
{
    for (const PreparedItem &item : page.Items)
        if (item.Item.Name == name)
            return &item;
    return nullptr;
}

// Writes a dark green picture of the given size and returns its path, or an empty string when
// saving fails; QImage::save picks the format from the suffix. Callers use different sizes, so a
// test can tell by size which picture ended up in an item.
QString SavedPicture(const QTemporaryDir &folder, const QString &name, const QSize &size)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(Qt::darkGreen);
    const QString path = folder.filePath(name);
    return image.save(path) ? path : QString();
}

} // namespace

class TestReportPreparer : public QObject
{
    Q_OBJECT

private slots:
    void guestRowsOverPages_data();
    void guestRowsOverPages();
    void bandsKeepTheirPlaces();
    void bandTallerThanThePageStillEnds();
    void clearOrAppendOneCopyPerLabel();
    void namedItems();
    void picturesFromFilesAndFields();
};

void TestReportPreparer::guestRowsOverPages_data()
{
    QTest::addColumn<int>("rowsPerPage");
    QTest::addColumn<DataSet>("receipt");
    QTest::addColumn<QStringList>("pages");

    DataSet noGuests = Guests(0);
    noGuests.AddRow({QStringLiteral("7")}); // a receipt without guests has one row, its guest fields empty

    QTest::newRow("as many rows as guests") << 0 << Guests(3) << QStringList{"T|No.7|g1|g2|g3|合计|1/1"};
    QTest::newRow("no guests, one empty row") << 0 << noGuests << QStringList{"T|No.7|·|合计|1/1"};
    // With no rows at all, the detail band prints nothing and the header's field is empty. This
    // differs from noGuests, whose single row prints one empty guest.
    QTest::newRow("no rows at all") << 0 << Guests(0) << QStringList{"T|No.|合计|1/1"};
    // Worked: five 10 mm rows fill the 50 mm under the first page's two headers, leaving no room
    // for the 10 mm report footer. Rather than leave the footer alone on the next page, g5 goes
    // over with it.
    QTest::newRow("the footer takes the last row along")
        << 0 << Guests(5) << QStringList{"T|No.7|g1|g2|g3|g4|1/2", "No.7|g5|合计|2/2"};
    // Four rows take 40 mm and the report footer 10 mm, exactly the 50 mm available, so everything
    // fits on one page.
    QTest::newRow("rows and footer fill the first page")
        << 0 << Guests(4) << QStringList{"T|No.7|g1|g2|g3|g4|合计|1/1"};
    // Five rows fit on the first page and six (g6 to g11) on the second, which holds only the page
    // header and footer; g12 then follows with the report footer.
    QTest::newRow("twelve guests over three pages")
        << 0 << Guests(12)
        << QStringList{"T|No.7|g1|g2|g3|g4|g5|1/3", "No.7|g6|g7|g8|g9|g10|g11|2/3", "No.7|g12|合计|3/3"};
    QTest::newRow("fixed rows padded") << 3 << Guests(1) << QStringList{"T|No.7|g1|·|·|合计|1/1"};
    QTest::newRow("fixed rows, no guests") << 3 << noGuests << QStringList{"T|No.7|·|·|·|合计|1/1"};
    QTest::newRow("fixed rows exactly full") << 3 << Guests(3) << QStringList{"T|No.7|g1|g2|g3|合计|1/1"};
    // With three fixed rows the page breaks after every third row, even where more would fit, and
    // the last page is padded to three rows before the footer.
    QTest::newRow("fixed rows, every page padded")
        << 3 << Guests(4) << QStringList{"T|No.7|g1|g2|g3|1/2", "No.7|g4|·|·|合计|2/2"};
    // Eight fixed rows do not fit the five-row first page. The expected texts show the second page
    // filled with g6 and empty rows, with the report footer pushed to a third page.
    QTest::newRow("more fixed rows than a page holds")
        << 8 << Guests(6)
        << QStringList{"T|No.7|g1|g2|g3|g4|g5|1/3", "No.7|g6|·|·|·|·|·|2/3", "No.7|合计|3/3"};
}

void TestReportPreparer::guestRowsOverPages()
{
    QFETCH(int, rowsPerPage);
    QFETCH(DataSet, receipt);
    QFETCH(QStringList, pages);

    // Each data row builds a fresh preparer from a template with its own rows per page, so nothing
    // carries over between rows.
    ReportPreparer preparer(SmallReceipt(rowsPerPage));
    preparer.SetDataSet(receipt);
    PreparedReport report;
    preparer.Prepare(report);
    QCOMPARE(AllTexts(report), pages);
}

void TestReportPreparer::bandsKeepTheirPlaces()
{
    // Three fixed rows and four guests give two pages; the second carries g4, two empty rows and
    // the report footer.
    ReportTemplate layout = SmallReceipt(3);
    PageSetup page = layout.Page();
    page.OffsetX = Mm(-2);
    page.OffsetY = Mm(1.5);
    layout.SetPage(page);
    // An extra empty text in the detail band, at (4, 2) mm within the band. It repeats on every
    // row, and Find returns its first copy.
    ReportItem shifted = Text(QStringLiteral("txtShifted"), QString());
    shifted.X = Mm(4);
    shifted.Y = Mm(2);
    layout.AddItem(BandKind::Detail, shifted);
    ReportPreparer preparer(layout);
    preparer.SetDataSet(Guests(4));
    PreparedReport report;
    preparer.Prepare(report);
    QCOMPARE(report.Pages().size(), 2);

    const PreparedPage &first = report.Pages()[0];
    const PreparedPage &second = report.Pages()[1];
    QCOMPARE(first.Width, Mm(100));
    QCOMPARE(first.OffsetX, Mm(-2)); // applied when rendering, not baked into the positions
    QCOMPARE(first.OffsetY, Mm(1.5));
    // Worked: the 10 mm margin puts the report header at 10 mm, the page header at 20 mm and the
    // first detail row at 30 mm. So txtShifted lands at 10 + 4 = 14 mm across and 30 + 2 = 32 mm
    // down.
    QCOMPARE(Find(first, QStringLiteral("txtTitle"))->Item.Y, Mm(10));
    QCOMPARE(Find(first, QStringLiteral("txtNo"))->Item.Y, Mm(20));
    QCOMPARE(Find(first, QStringLiteral("txtName"))->Item.Y, Mm(30));
    QCOMPARE(Find(first, QStringLiteral("txtShifted"))->Item.X, Mm(14)); // margin + position in the band
    QCOMPARE(Find(first, QStringLiteral("txtShifted"))->Item.Y, Mm(32));
    QCOMPARE(Find(second, QStringLiteral("txtNo"))->Item.Y, Mm(10)); // the page header opens every page
    QVERIFY(!Find(second, QStringLiteral("txtTitle")));
    // 100 mm of paper less the 10 mm margin and the 10 mm band puts the page footer at 80 mm.
    for (const PreparedPage &each : report.Pages())
        QCOMPARE(Find(each, QStringLiteral("txtPage"))->Item.Y, Mm(80)); // the page footer at the bottom
    // Page header at 10 mm, then rows at 20, 30 and 40 mm, so the report footer starts at 50 mm.
    QCOMPARE(Find(second, QStringLiteral("txtTotal"))->Item.Y, Mm(50));  // after the padded rows
}

void TestReportPreparer::bandTallerThanThePageStillEnds()
{
    // A 200 mm detail band cannot fit in the 80 mm between the margins. The expected texts still
    // show one row on each page, so preparing ends after one page per guest plus one for the
    // report footer.
    ReportTemplate layout = SmallReceipt();
    layout.SetBandHeight(BandKind::Detail, Mm(200));
    ReportPreparer preparer(layout);
    preparer.SetDataSet(Guests(3));
    PreparedReport report;
    preparer.Prepare(report);
    QCOMPARE(AllTexts(report), QStringList({"T|No.7|g1|1/4", "No.7|g2|2/4", "No.7|g3|3/4", "No.7|合计|4/4"}));

    // Prepare without a mode replaces what the report held, so the four pages above give way to
    // one.
    ReportPreparer empty{ReportTemplate()};
    empty.Prepare(report);
    QCOMPARE(report.Pages().size(), 1); // a template without bands is one blank page
    QVERIFY(report.Pages()[0].Items.isEmpty());
}

void TestReportPreparer::clearOrAppendOneCopyPerLabel()
{
    // mmLian1 is an empty text in the page header; it is given the copy's label before each
    // Prepare.
    ReportTemplate layout = SmallReceipt();
    layout.AddItem(BandKind::PageHeader, Text(QStringLiteral("mmLian1"), QString()));
    ReportPreparer preparer(layout);
    preparer.SetDataSet(Guests(5));
    PreparedReport report;
    // A stray page left in the report, which the first Prepare, in Clear mode, drops.
    report.AppendPage(PreparedPage()); // something from an earlier print

    for (const QString &label : {QStringLiteral("①存根联"), QStringLiteral("③财务联")}) {
        QVERIFY(preparer.SetText(QStringLiteral("mmLian1"), label));
        // The first label clears and the second appends, so the report ends with two copies of two
        // pages each.
        preparer.Prepare(report,
                         label.startsWith(u'①') ? ReportPreparer::Mode::Clear : ReportPreparer::Mode::Append);
    }
    // Each copy numbers its own pages.
    QCOMPARE(AllTexts(report), QStringList({"T|No.7|①存根联|g1|g2|g3|g4|1/2", "No.7|①存根联|g5|合计|2/2",
                                            "T|No.7|③财务联|g1|g2|g3|g4|1/2", "No.7|③财务联|g5|合计|2/2"}));

    // Clear on its own keeps only the pages of this run: the last label's two.
    preparer.Prepare(report, ReportPreparer::Mode::Clear);
    QCOMPARE(report.Pages().size(), 2);

    report.SetCopyCount(0);
    QCOMPARE(report.CopyCount(), 1); // no copies set still prints one
    report.SetCopyCount(-2);
    QCOMPARE(report.CopyCount(), 1);
    // Clear drops the pages but leaves the copy count as it was.
    report.SetCopyCount(2);
    report.Clear();
    QCOMPARE(report.CopyCount(), 2);
}

void TestReportPreparer::namedItems()
{
    // The report header gets a text, mmLian1, and a picture, PicLogo1, both set by name below.
    ReportTemplate layout = SmallReceipt();
    layout.AddItem(BandKind::ReportHeader, Text(QStringLiteral("mmLian1"), QStringLiteral("联")));
    layout.AddItem(BandKind::ReportHeader, Picture(QStringLiteral("PicLogo1")));
    ReportPreparer preparer(layout);
    preparer.SetDataSet(Guests(1));

    // A template may leave out any named item: setting it does nothing.
    QVERIFY(!preparer.SetText(QStringLiteral("mmLian2"), QStringLiteral("②客户联")));
    QVERIFY(!preparer.SetPicture(QStringLiteral("picQRCode1"), QImage(4, 4, QImage::Format_RGB32)));
    // The name must be of the right kind.
    QVERIFY(!preparer.SetText(QStringLiteral("PicLogo1"), QStringLiteral("x")));
    QVERIFY(!preparer.SetPicture(QStringLiteral("mmLian1"), QImage(4, 4, QImage::Format_RGB32)));

    // Names match regardless of case. A text set this way may hold placeholders filled from the
    // data, so "[d.dName]" becomes g1.
    QVERIFY(preparer.SetText(QStringLiteral("MMLIAN1"), QStringLiteral("② 客户联 [d.dName]")));
    QImage logo(40, 20, QImage::Format_RGB32);
    logo.fill(Qt::red);
    QVERIFY(preparer.SetPicture(QStringLiteral("PicLogo1"), logo));
    PreparedReport report;
    preparer.Prepare(report);
    const PreparedPage &page = report.Pages()[0];
    QCOMPARE(Find(page, QStringLiteral("mmLian1"))->Item.Text, QStringLiteral("② 客户联 g1"));
    QCOMPARE(Find(page, QStringLiteral("PicLogo1"))->Picture, logo);
    // Report header items follow in the order they were added: the title, then mmLian1. The
    // picture leaves no text.
    QCOMPARE(Texts(page), QStringLiteral("T|② 客户联 g1|No.7|g1|合计|1/1"));

    // Another template starts from what it carries itself.
    preparer.SetTemplate(layout);
    preparer.Prepare(report);
    QCOMPARE(Find(report.Pages()[0], QStringLiteral("mmLian1"))->Item.Text, QStringLiteral("联"));
    QVERIFY(Find(report.Pages()[0], QStringLiteral("PicLogo1"))->Picture.isNull());
}

void TestReportPreparer::picturesFromFilesAndFields()
{
    // Three distinct sizes tell the pictures apart: 30 × 10 is carried by the template, 60 × 20 is
    // loaded by name, and 25 × 25 is named by a data field.
    QTemporaryDir folder;
    const QString carried = SavedPicture(folder, QStringLiteral("模板图片.png"), QSize(30, 10));
    const QString logo = SavedPicture(folder, QStringLiteral("logo.png"), QSize(60, 20));
    const QString code = SavedPicture(folder, QStringLiteral("qr.bmp"), QSize(25, 25));
    QVERIFY(!carried.isEmpty() && !logo.isEmpty() && !code.isEmpty());
    const QString deleted = folder.filePath(QStringLiteral("已删除.png"));

    ReportTemplate layout = SmallReceipt();
    // PicLogo1 carries its own file. picQRCode1 takes its path from column QRCode of set "s".
    ReportItem fromFile = Picture(QStringLiteral("PicLogo1"));
    fromFile.File = carried;
    layout.AddItem(BandKind::ReportHeader, fromFile);
    ReportItem fromField = Picture(QStringLiteral("picQRCode1"));
    fromField.Field = QStringLiteral("s.QRCode");
    layout.AddItem(BandKind::ReportHeader, fromField);

    ReportPreparer preparer(layout);
    DataSet settings(QStringLiteral("s"), {QStringLiteral("Logo"), QStringLiteral("QRCode")});
    // Both columns first point at a file that was never written.
    settings.AddRow({deleted, deleted});
    preparer.SetDataSet(settings);
    PreparedReport report;

    // A logo whose file was deleted prints nothing new and is no error.
    QVERIFY(!preparer.LoadPicture(QStringLiteral("PicLogo1"), deleted));
    // An empty path is refused the same way. In both cases the item keeps the picture from its
    // File, 30 × 10.
    QVERIFY(!preparer.LoadPicture(QStringLiteral("PicLogo1"), QString()));
    preparer.Prepare(report);
    QCOMPARE(Find(report.Pages()[0], QStringLiteral("PicLogo1"))->Picture.size(), QSize(30, 10));
    // A field naming a missing file leaves the picture empty.
    QVERIFY(Find(report.Pages()[0], QStringLiteral("picQRCode1"))->Picture.isNull());

    QVERIFY(preparer.LoadPicture(QStringLiteral("PicLogo1"), logo));
    // The changed set is handed to the preparer again before preparing.
    settings.SetValue(0, QStringLiteral("QRCode"), code);
    preparer.SetDataSet(settings);
    preparer.Prepare(report);
    QCOMPARE(Find(report.Pages()[0], QStringLiteral("PicLogo1"))->Picture.size(), QSize(60, 20));
    QCOMPARE(Find(report.Pages()[0], QStringLiteral("picQRCode1"))->Picture.size(), QSize(25, 25));
}

QTEST_MAIN(TestReportPreparer)
#include "tst_reportpreparer.moc"
