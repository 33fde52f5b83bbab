// The template file format and the model a designer edits: exact sizes, byte-identical
// round trips, clear messages for broken files, unique item names.
#include "ReceiptFixture.h"

#include "report/ReportTemplate.h"
#include "report/TemplateXml.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Every kind of item with properties away from their defaults.
void BuildRichTemplate(ReportTemplate &report)
{
    // Covers every item kind and moves each property off its default. This includes fractional
    // margins and band heights such as 30.05 mm, negative offsets and positions, a
    // half-transparent fill, and a title with XML special characters, a tab and both kinds of line
    // break.
    report.SetAllPartsOnOneSheet(true);
    PageSetup page;
    page.Width = Mm(210);
    page.Height = Mm(148.5);
    page.Landscape = true;
    page.MarginLeft = Mm(7.25);
    page.OffsetX = Mm(-1.5);
    page.OffsetY = Mm(0.75);
    report.SetPage(page);
    report.SetBandHeight(BandKind::PageFooter, Mm(8));
    report.SetBandHeight(BandKind::ReportHeader, Mm(30.05));
    report.SetBandHeight(BandKind::Detail, Mm(4.2));
    report.SetRowsPerPage(8);

    ReportItem title;
    title.Name = QStringLiteral("txtTitle");
    title.X = Mm(10.01);
    title.Width = Mm(120);
    title.Height = Mm(9.5);
    title.Text = QStringLiteral("[s.ReceiptTitle] <收据> & \"副本\"\n第二行\r\n第三行\t完");
    title.Font = {SerifFamily, 1750, true, true, true};
    title.Color = QColor(0xc0, 0, 0);
    title.Align = HorizontalAlignment::Center;
    title.VAlign = VerticalAlignment::Bottom;
    title.WordWrap = true;
    title.ShrinkToFit = true;
    title.Padding = Mm(0.8);
    title.Format = QStringLiteral("yyyy-MM-dd HH:mm");
    title.Borders = LeftBorder | BottomBorder;
    title.LineWidth = Mm(0.35);
    title.LineColor = QColor(0x1f, 0x3a, 0x68);
    title.Style = LineStyle::Dash;
    title.Fill = QColor(0xee, 0xf2, 0xf8, 0x80);
    // QVERIFY returns from this helper only, so the caller checks QTest::currentTestFailed
    // afterwards.
    QVERIFY(report.AddItem(BandKind::ReportHeader, title));

    ReportItem label;
    label.Name = QStringLiteral("mmLian1");
    label.Vertical = true;
    label.Width = Mm(6);
    label.Height = Mm(25);
    QVERIFY(report.AddItem(BandKind::ReportHeader, label));

    ReportItem logo;
    logo.Kind = ItemKind::Picture;
    logo.Name = QStringLiteral("PicLogo1");
    // The logo has both a field and a file, so both must survive the round trip.
    logo.Field = QStringLiteral("s.Logo");
    logo.File = QStringLiteral("Data/Template/logo.png");
    logo.Fit = PictureFit::Stretch;
    logo.Borders = AllBorders;
    logo.Width = Mm(24);
    logo.Height = Mm(13);
    QVERIFY(report.AddItem(BandKind::ReportHeader, logo));

    ReportItem rule;
    rule.Kind = ItemKind::Line;
    rule.Name = QStringLiteral("lnRule");
    // A line slightly above its band, so a negative position must be written and read back.
    rule.Y = Mm(-0.5);
    rule.Width = Mm(80);
    rule.Style = LineStyle::Dot;
    QVERIFY(report.AddItem(BandKind::Detail, rule));

    ReportItem frame;
    frame.Kind = ItemKind::Rectangle;
    frame.Name = QStringLiteral("rcFrame");
    frame.Width = Mm(190);
    frame.Height = Mm(8);
    frame.LineWidth = Mm(0.5);
    frame.Fill = QColor(Qt::yellow);
    QVERIFY(report.AddItem(BandKind::PageFooter, frame));
}

// A 10 × 5 mm text item with no text, enough to exercise the name rules.
ReportItem TextItem(const QString &name)
{
    ReportItem item;
    item.Name = name;
    item.Width = Mm(10);
    item.Height = Mm(5);
    return item;
}

} // namespace

class TestTemplateXml : public QObject
{
    Q_OBJECT

private slots:
    void millimetreTexts_data();
    void millimetreTexts();
    void shippedTemplatesRoundTripByteIdentical_data();
    void shippedTemplatesRoundTripByteIdentical();
    void everyPropertySurvivesManyRounds();
    void brokenTemplateNamesFileAndLine_data();
    void brokenTemplateNamesFileAndLine();
    void missingFileIsAMessage();
    void oversizedFileIsRefusedUnread();
    void itemNamesStayUnique();
    void manyItemsLoad();
    void lineAttributesWithoutBordersSurvive();
    void designerEdits();
};

void TestTemplateXml::millimetreTexts_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("hundredths"); // -1: refused
    QTest::addColumn<QString>("written");

    // Accepted texts give hundredths and a written form. For example, "12.50" reads as 1250 and
    // writes back as "12.5", and ".5" reads as 50 and writes as "0.5".
    QTest::newRow("whole") << "210" << 21000 << "210";
    QTest::newRow("half") << "148.5" << 14850 << "148.5";
    QTest::newRow("hundredths") << "0.25" << 25 << "0.25";
    QTest::newRow("trailing zero read, not written") << "12.50" << 1250 << "12.5";
    QTest::newRow("negative offset") << "-1.5" << -150 << "-1.5";
    QTest::newRow("leading point") << ".5" << 50 << "0.5";
    QTest::newRow("plus") << "+3" << 300 << "3";
    // Refused: more than two decimals, a comma, an exponent, a leading blank, nothing at all, a
    // lone point, and anything past 100000 mm.
    QTest::newRow("three decimals") << "12.345" << -1 << "";
    QTest::newRow("comma") << "12,5" << -1 << "";
    QTest::newRow("exponent") << "1e3" << -1 << "";
    QTest::newRow("blank") << " 12" << -1 << "";
    QTest::newRow("empty") << "" << -1 << "";
    QTest::newRow("lone point") << "." << -1 << "";
    QTest::newRow("beyond 100 m") << "100000.01" << -1 << "";
}

void TestTemplateXml::millimetreTexts()
{
    QFETCH(QString, text);
    QFETCH(int, hundredths);
    QFETCH(QString, written);

    // Each accepted text gets three checks: it reads to the right hundredths, it writes back as
    // the canonical text, and Mm of that text gives the same hundredths, which ties Mm to the file
    // format.
    const std::optional<int> read = TextToHundredths(text);
    if (hundredths == -1) {
        QVERIFY(!read);
        return;
    }
    QCOMPARE(read, std::optional<int>(hundredths));
    QCOMPARE(HundredthsToText(*read), written);
    QCOMPARE(Mm(written.toDouble()), hundredths);
}

void TestTemplateXml::shippedTemplatesRoundTripByteIdentical_data()
{
    QTest::addColumn<QString>("name");
    for (const ReceiptFixture::ShippedTemplate &shipped : ReceiptFixture::ShippedTemplates())
        QTest::newRow(qPrintable(shipped.Slug)) << shipped.Name;
}

void TestTemplateXml::shippedTemplatesRoundTripByteIdentical()
{
    QFETCH(QString, name);
    QFile file(ReceiptFixture::ShippedTemplatePath(name));
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray original = file.readAll();

    const TemplateReadResult read = ReadTemplate(original, file.fileName());
    QVERIFY2(read, qPrintable(read.Error));
    // Reading and writing a shipped file must reproduce it byte for byte, so opening one and
    // saving it unchanged alters nothing.
    QCOMPARE(WriteTemplate(*read.Template), original);

    // What the printing code relies on being there.
    const ReportTemplate &report = *read.Template;
    for (const char *itemName : {"PicLogo1", "picQRCode1", "mmLian1", "txtTitle1", "txtReceiptNO1"})
        QVERIFY2(report.FindItem(QLatin1String(itemName)), itemName);
    QCOMPARE(report.FindItem(QStringLiteral("PicLogo1"))->Kind, ItemKind::Picture);
    QCOMPARE(report.FindItem(QStringLiteral("mmLian1"))->Kind, ItemKind::Text);
    // Band returns null for a missing band. Templates whose names hold 无明细 have no detail band,
    // those with 固定行数 fix eight rows, and the rest use zero.
    const ReportBand *detail = report.Band(BandKind::Detail);
    if (name.contains(QStringLiteral("无明细")))
        QVERIFY(!detail);
    else
        QCOMPARE(detail->RowsPerPage, name.contains(QStringLiteral("固定行数")) ? 8 : 0);
}

void TestTemplateXml::everyPropertySurvivesManyRounds()
{
    ReportTemplate built;
    BuildRichTemplate(built);
    // BuildRichTemplate stops at its first failed QVERIFY, leaving a partial template that is not
    // worth comparing.
    if (QTest::currentTestFailed())
        return;
    const QByteArray first = WriteTemplate(built);
    QByteArray bytes = first;
    // Twenty read-and-write rounds must each give the bytes of the first write, so no value drifts
    // through rounding or escaping.
    for (int round = 0; round < 20; ++round) {
        const TemplateReadResult read = ReadTemplate(bytes, QStringLiteral("rich.tpl"));
        QVERIFY2(read, qPrintable(read.Error));
        bytes = WriteTemplate(*read.Template);
        QCOMPARE(bytes, first);
    }
    const ReportTemplate read = *ReadTemplate(bytes, QStringLiteral("rich.tpl")).Template;
    // Line breaks are kept as "\n", which is all XML can carry unchanged.
    ReportTemplate expected = built;
    ReportItem title = *expected.FindItem(QStringLiteral("txtTitle"));
    title.Text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    // UpdateItem replaces the item of that name in the expected copy only. Apart from that line
    // break, everything must compare equal to what was built.
    QVERIFY(expected.UpdateItem(QStringLiteral("txtTitle"), title));
    QCOMPARE(read.Page(), expected.Page());
    QVERIFY(read.AllPartsOnOneSheet());
    QCOMPARE(read.Bands().size(), expected.Bands().size());
    // Bands are compared one at a time so that a failure names the index.
    for (qsizetype i = 0; i < read.Bands().size(); ++i)
        QVERIFY2(read.Bands()[i] == expected.Bands()[i], qPrintable(QString::number(i)));

    // Saved through a file, too.
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("收据.tpl"));
    // The path holds non-ASCII characters, and the file must read back to the first write.
    QVERIFY(WriteTemplateFile(read, path));
    const TemplateReadResult fromFile = ReadTemplateFile(path);
    QVERIFY2(fromFile, qPrintable(fromFile.Error));
    QCOMPARE(WriteTemplate(*fromFile.Template), first);
}

void TestTemplateXml::brokenTemplateNamesFileAndLine_data()
{
    QTest::addColumn<QByteArray>("xml");
    QTest::addColumn<int>("line");
    QTest::addColumn<QString>("says");

    const QByteArray head = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<report version=\"1\">\n"
                            "  <page width=\"210\" height=\"99\"/>\n";
    QTest::newRow("empty file") << QByteArray() << 1 << "空";
    QTest::newRow("not XML") << QByteArray("这不是模板\n") << 1 << "XML";
    QTest::newRow("tag not closed")
        << head
               + "  <band type=\"detail\" height=\"4\">\n    <text name=\"a\" x=\"0\" y=\"0\" "
                 "width=\"1\" height=\"1\">\n  </band>\n</report>\n"
        << 6 << "XML";
    QTest::newRow("wrong root") << QByteArray("<fr3/>\n") << 1 << "<report>";
    QTest::newRow("newer version") << QByteArray("<report version=\"2\">\n</report>\n") << 1 << "升级";
    QTest::newRow("no page") << QByteArray("<report version=\"1\">\n</report>\n") << 2 << "<page>";
    QTest::newRow("unknown element") << head + "  <chart/>\n</report>\n" << 4 << "<chart>";
    QTest::newRow("unknown attribute")
        << head
               + "  <band type=\"detail\" height=\"4\">\n    <text name=\"a\" x=\"0\" y=\"0\" width=\"1\" "
                 "height=\"1\" colour=\"red\"/>\n  </band>\n</report>\n"
        << 5 << "colour";
    QTest::newRow("three decimals") << head + "  <band type=\"detail\" height=\"4.125\"/>\n</report>\n"
                                    << 4 << "4.125";
    QTest::newRow("missing size")
        << head
               + "  <band type=\"detail\" height=\"4\">\n    <line name=\"a\" x=\"0\" y=\"0\" width=\"1\"/>\n"
                 "  </band>\n</report>\n"
        << 5 << "height";
    QTest::newRow("not a boolean")
        << head
               + "  <band type=\"detail\" height=\"4\">\n    <text name=\"a\" x=\"0\" y=\"0\" width=\"1\" "
                 "height=\"1\" bold=\"yes\"/>\n  </band>\n</report>\n"
        << 5 << "yes";
    QTest::newRow("unknown parts") << QByteArray(
        "<report version=\"1\" parts=\"three\">\n  <page width=\"210\" height=\"99\"/>\n</report>\n")
                                   << 1 << "three";
    QTest::newRow("unknown band") << head + "  <band type=\"overlay\" height=\"4\"/>\n</report>\n"
                                  << 4 << "overlay";
    QTest::newRow("band twice")
        << head
               + "  <band type=\"detail\" height=\"4\"/>\n  <band type=\"detail\" height=\"4\"/>\n"
                 "</report>\n"
        << 5 << "两次";
    QTest::newRow("same name twice, other case")
        << head
               + "  <band type=\"page-header\" height=\"4\">\n    <text name=\"mmLian1\" x=\"0\" y=\"0\" "
                 "width=\"1\" height=\"1\"/>\n  </band>\n  <band type=\"detail\" height=\"4\">\n    <picture "
                 "name=\"MMLIAN1\" x=\"0\" y=\"0\" width=\"1\" height=\"1\"/>\n  </band>\n</report>\n"
        << 8 << "MMLIAN1";
    QTest::newRow("element inside a text")
        << head
               + "  <band type=\"detail\" height=\"4\">\n    <text name=\"a\" x=\"0\" y=\"0\" width=\"1\" "
                 "height=\"1\">房号<b>1</b></text>\n  </band>\n</report>\n"
        << 5 << "<text>";
    QTest::newRow("rows per page outside detail")
        << head + "  <band type=\"page-header\" height=\"4\" rows-per-page=\"8\"/>\n</report>\n"
        << 4 << "rows-per-page";
    QTest::newRow("margins wider than paper")
        << QByteArray("<report version=\"1\">\n  <page width=\"20\" height=\"99\" margin-left=\"10\" "
                      "margin-right=\"10\"/>\n</report>\n")
        << 2 << "页边距";
    // Anything after the root element is an XML error at its own line.
    QTest::newRow("text after the root") << head + "</report>\n<extra/>\n" << 5 << "XML";
    QTest::newRow("colour finer than 8 bits")
        << head
               + "  <band type=\"detail\" height=\"4\">\n    <text name=\"a\" x=\"0\" y=\"0\" width=\"1\" "
                 "height=\"1\" color=\"#123456789\"/>\n  </band>\n</report>\n"
        << 5 << "#123456789";
    // A 100000-character value is quoted by its first 200 characters and an ellipsis, which keeps
    // the message under the 400 characters checked below.
    QTest::newRow("huge value quoted in part")
        << head
               + "  <band type=\"detail\" height=\"4\">\n    <text name=\"a\" x=\"0\" y=\"0\" width=\"1\" "
                 "height=\"1\" bold=\""
               + QByteArray(100000, 'y') + "\"/>\n  </band>\n</report>\n"
        << 5 << "“" + QString(200, 'y') + "…”";
    // Within reason: a page of 100 m would take gigabytes to show.
    QTest::newRow("page of 100 m") << QByteArray(
        "<report version=\"1\">\n  <page width=\"100000\" height=\"100000\"/>\n</report>\n")
                                   << 2 << "属性“width”的值“100000”太大，最大为 600";
    // The expected message above names 600 as the largest width, and a band height of 600.01 is
    // refused the same way.
    QTest::newRow("band taller than any page")
        << head + "  <band type=\"detail\" height=\"600.01\"/>\n</report>\n"
        << 4 << "太大";
    // Positions have a lower limit too: an x of −5000 mm is refused as too small.
    QTest::newRow("object far off the page") << head
                                                    + "  <band type=\"detail\" height=\"4\">\n    <line "
                                                      "name=\"a\" x=\"-5000\" y=\"0\" width=\"1\" "
                                                      "height=\"1\"/>\n  </band>\n</report>\n"
                                             << 5 << "太小";
    // Font sizes above 500 points are refused, and the message names that maximum.
    QTest::newRow("font of 1000 points")
        << head
               + "  <band type=\"detail\" height=\"4\">\n    <text name=\"a\" x=\"0\" y=\"0\" width=\"1\" "
                 "height=\"1\" size=\"1000\"/>\n  </band>\n</report>\n"
        << 5 << "太大，最大为 500";
    {
        QByteArray many = head + "  <band type=\"detail\" height=\"4\">\n";
        for (int i = 0; i <= MaxItems; ++i)
            many += "    <line name=\"l" + QByteArray::number(i)
                    + "\" x=\"0\" y=\"0\" width=\"1\" height=\"1\"/>\n";
        many += "  </band>\n</report>\n";
        QTest::newRow("more objects than any receipt needs")
            << many << 5 + MaxItems << "对象太多，最多 50000 个";
    }
    // A 5000-character name is quoted by its first 200 characters, just as the huge value is.
    QTest::newRow("huge name")
        << head + "  <band type=\"detail\" height=\"4\">\n    <line name=\"" + QByteArray(5000, 'n')
               + "\" x=\"0\" y=\"0\" width=\"1\" height=\"1\"/>\n  </band>\n</report>\n"
        << 5 << "“" + QString(200, 'n') + "…”无效";
}

void TestTemplateXml::brokenTemplateNamesFileAndLine()
{
    QFETCH(QByteArray, xml);
    QFETCH(int, line);
    QFETCH(QString, says);

    // The file name includes a folder and non-ASCII characters. The message must hold it, the line
    // in the "第 N 行" form and the fragment, and must stay under 400 characters.
    const QString fileName = QStringLiteral("/模板/坏的.tpl");
    const TemplateReadResult read = ReadTemplate(xml, fileName);
    QVERIFY(!read);
    QCOMPARE(read.Line, line);
    QVERIFY2(read.Error.contains(fileName), qPrintable(read.Error));
    QVERIFY2(read.Error.contains(QStringLiteral("第 %1 行").arg(line)), qPrintable(read.Error));
    QVERIFY2(read.Error.contains(says), qPrintable(read.Error));
    QVERIFY2(read.Error.size() < 400, qPrintable(read.Error.left(400)));
}

void TestTemplateXml::missingFileIsAMessage()
{
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("没有这个模板.tpl"));
    const TemplateReadResult read = ReadTemplateFile(path);
    QVERIFY(!read);
    // A file that cannot be opened has no line to report, so Line is 0.
    QCOMPARE(read.Line, 0);
    QVERIFY2(read.Error.contains(path), qPrintable(read.Error));

    QString error;
    // Writing into a folder that does not exist fails, with a message naming the file.
    QVERIFY(!WriteTemplateFile(ReportTemplate(), folder.filePath(QStringLiteral("无此目录/a.tpl")), &error));
    QVERIFY2(error.contains(QStringLiteral("a.tpl")), qPrintable(error));
}

// Names are checked against those read so far in constant time: 50,000 items load, and a
// repeated name among them is still found.
void TestTemplateXml::lineAttributesWithoutBordersSurvive()
{
    // A line colour on a text with no borders is still written out. Reading that output and
    // writing it again gives the same bytes.
    const QByteArray xml
        = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<report version=\"1\">\n"
          "  <page width=\"210\" height=\"99\"/>\n  <band type=\"detail\" height=\"4\">\n"
          "    <text name=\"a\" x=\"0\" y=\"0\" width=\"1\" height=\"1\" line-color=\"#123456\"/>\n"
          "  </band>\n</report>\n";
    const TemplateReadResult read = ReadTemplate(xml, QStringLiteral("a.tpl"));
    QVERIFY2(read, qPrintable(read.Error));
    QVERIFY(WriteTemplate(*read.Template).contains("line-color=\"#123456\""));
    const TemplateReadResult again = ReadTemplate(WriteTemplate(*read.Template), QStringLiteral("b.tpl"));
    QCOMPARE(WriteTemplate(*again.Template), WriteTemplate(*read.Template));
}

void TestTemplateXml::oversizedFileIsRefusedUnread()
{
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("太大.tpl"));
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    // resize makes a zero-filled file one byte past MaxTemplateBytes. The read must fail with the
    // path and the 8 MB limit in its message.
    QVERIFY(file.resize(MaxTemplateBytes + 1));
    file.close();
    const TemplateReadResult read = ReadTemplateFile(path);
    QVERIFY(!read);
    QVERIFY2(read.Error.contains(path) && read.Error.contains(QStringLiteral("太大，最大为 8 MB")),
             qPrintable(read.Error));
}

void TestTemplateXml::manyItemsLoad()
{
    QByteArray xml = "<report version=\"1\">\n  <page width=\"210\" height=\"99\"/>\n"
                     "  <band type=\"detail\" height=\"4\">\n";
    for (int i = 0; i < 50000; ++i)
        xml += "    <line name=\"l" + QByteArray::number(i)
               + "\" x=\"0\" y=\"0\" width=\"1\" height=\"1\"/>\n";
    const TemplateReadResult read = ReadTemplate(xml + "  </band>\n</report>\n", QStringLiteral("big.tpl"));
    QVERIFY2(read, qPrintable(read.Error));
    QCOMPARE(read.Template->ItemNames().size(), 50000);
    QCOMPARE(
        ReadTemplate(WriteTemplate(*read.Template), QStringLiteral("again.tpl")).Template->ItemNames().size(),
        50000);
    const TemplateReadResult twice = ReadTemplate(
        xml + "    <line name=\"L49999\" x=\"0\" y=\"0\" width=\"1\" height=\"1\"/>\n  </band>\n</report>\n",
        QStringLiteral("big.tpl"));
    QVERIFY(!twice);
    QCOMPARE(twice.Line, 50004);
}

void TestTemplateXml::itemNamesStayUnique()
{
    ReportTemplate report;
    report.SetBandHeight(BandKind::Detail, Mm(5));
    report.SetBandHeight(BandKind::PageHeader, Mm(20));
    QString error;
    // Items go only into bands that exist. ReportFooter has no height set here, so there is no
    // such band.
    QVERIFY(!report.AddItem(BandKind::ReportFooter, TextItem(QStringLiteral("a")), &error)); // no such band
    QVERIFY(!error.isEmpty());
    QVERIFY(report.AddItem(BandKind::PageHeader, TextItem(QStringLiteral("mmLian1"))));
    QVERIFY(!report.AddItem(BandKind::Detail, TextItem(QStringLiteral("MMLIAN1")), &error));
    QVERIFY2(error.contains(QStringLiteral("MMLIAN1")), qPrintable(error));
    // Refused names: empty, a leading digit, non-ASCII letters, a space and a hyphen.
    for (const char *invalid : {"", "1abc", "名称", "a b", "a-b"})
        QVERIFY2(!report.AddItem(BandKind::Detail, TextItem(QString::fromUtf8(invalid))), invalid);

    QVERIFY(report.AddItem(BandKind::Detail, TextItem(QStringLiteral("txtText1"))));
    // UniqueName appends the first free number: txtText1 is taken, so the result is txtText2.
    QCOMPARE(report.UniqueName(QStringLiteral("txtText")), QStringLiteral("txtText2"));
    // Renaming onto another item's name in a different case is refused, while renaming onto the
    // item's own name in a different case is allowed.
    QVERIFY(!report.RenameItem(QStringLiteral("txtText1"), QStringLiteral("mmlian1"), &error));
    QVERIFY(report.RenameItem(QStringLiteral("txtText1"),
                              QStringLiteral("TXTTEXT1"))); // its own name, other case
    QVERIFY(!report.RenameItem(QStringLiteral("nothing"), QStringLiteral("b")));
    ReportItem changed = *report.FindItem(QStringLiteral("mmLian1"));
    changed.Name = QStringLiteral("txttext1");
    // UpdateItem cannot rename into a clash either.
    QVERIFY(!report.UpdateItem(QStringLiteral("mmLian1"), changed));
    QCOMPARE(report.ItemNames(), QStringList({QStringLiteral("mmLian1"), QStringLiteral("TXTTEXT1")}));
}

void TestTemplateXml::designerEdits()
{
    ReportTemplate report;
    // Bands come into being by setting their height, whatever the order of the calls.
    report.SetBandHeight(BandKind::PageFooter, Mm(10));
    report.SetBandHeight(BandKind::ReportHeader, Mm(10));
    // A negative height is stored as 0.
    report.SetBandHeight(BandKind::Detail, Mm(-3));
    QCOMPARE(report.Band(BandKind::Detail)->Height, 0);
    QCOMPARE(report.Bands()[0].Kind, BandKind::ReportHeader); // kept in print order
    QCOMPARE(report.Bands()[1].Kind, BandKind::Detail);
    QVERIFY(!report.Band(BandKind::PageHeader));

    for (const char *name : {"a", "b", "c"})
        QVERIFY(report.AddItem(BandKind::ReportHeader, TextItem(QLatin1String(name))));
    // Positions are in hundredths and may be negative: 12.5 mm is 1250 and −0.5 mm is −50. A
    // negative size is stored as 0.
    QVERIFY(report.MoveItem(QStringLiteral("a"), Mm(12.5), Mm(-0.5)));
    QVERIFY(report.ResizeItem(QStringLiteral("a"), Mm(30), -5));
    const ReportItem *a = report.FindItem(QStringLiteral("a"));
    QCOMPARE(a->X, 1250);
    QCOMPARE(a->Y, -50);
    QCOMPARE(a->Width, 3000);
    QCOMPARE(a->Height, 0);

    // An index past the end puts the item last, so the order becomes c, b, a.
    QVERIFY(report.SetItemOrder(QStringLiteral("c"), 0));
    QVERIFY(report.SetItemOrder(QStringLiteral("a"), 99));
    QCOMPARE(report.ItemNames(),
             QStringList({QStringLiteral("c"), QStringLiteral("b"), QStringLiteral("a")}));

    // The new position is taken within the target band, so Mm(1) gives 100. Moving into a band
    // that does not exist fails.
    QVERIFY(report.MoveItemToBand(QStringLiteral("b"), BandKind::PageFooter, Mm(1), Mm(2)));
    QCOMPARE(report.BandOf(QStringLiteral("b")), std::optional<BandKind>(BandKind::PageFooter));
    QCOMPARE(report.FindItem(QStringLiteral("b"))->X, 100);
    QVERIFY(!report.MoveItemToBand(QStringLiteral("b"), BandKind::PageHeader, 0, 0));

    // The name is found regardless of case.
    QVERIFY(report.RemoveItem(QStringLiteral("B")));
    QVERIFY(!report.FindItem(QStringLiteral("b")));
    // Rows per page need a detail band; once that band is removed, setting them fails.
    QVERIFY(report.SetRowsPerPage(3));
    QVERIFY(report.RemoveBand(BandKind::Detail));
    QVERIFY(!report.SetRowsPerPage(3));
    // Removing a band removes its items with it.
    QVERIFY(report.RemoveBand(BandKind::ReportHeader));
    QVERIFY(!report.FindItem(QStringLiteral("a"))); // went with its band
}

QTEST_MAIN(TestTemplateXml)
#include "tst_templatexml.moc"
