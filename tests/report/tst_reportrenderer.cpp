// Drawing prepared pages: millimetres become device units from the device's own
// resolution, the print offset shifts the whole page, PDF pages keep their paper size.
#include "report/ReportRenderer.h"
#include "support/FileModes.h"

#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

namespace {

// An empty page of the given size, in hundredths of a millimetre, with no offset and no items.
PreparedPage Page(int width, int height)
{
    PreparedPage page;
    page.Width = width;
    page.Height = height;
    return page;
}

// A rectangle filled black, so its whole area counts as ink for Ink.
PreparedItem Block(int x, int y, int width, int height)
{
    PreparedItem block;
    block.Item.Kind = ItemKind::Rectangle;
    block.Item.Name = QStringLiteral("rcBlock");
    block.Item.X = x;
    block.Item.Y = y;
    block.Item.Width = width;
    block.Item.Height = height;
    block.Item.Fill = Qt::black;
    return block;
}

// A 6 mm tall text at (10, 10) mm. Font.Size is in hundredths of a point, 1200 being the 12 pt
// that the resolution test measures. The shrink flag chooses between shrinking an over-long text
// and cutting it at the box.
PreparedItem Words(const QString &text, int width, bool shrink)
{
    PreparedItem words;
    words.Item.Name = QStringLiteral("txtWords");
    words.Item.X = Mm(10);
    words.Item.Y = Mm(10);
    words.Item.Width = width;
    words.Item.Height = Mm(6);
    words.Item.Text = text;
    words.Item.Font.Size = 1200;
    words.Item.ShrinkToFit = shrink;
    return words;
}

// The smallest rectangle holding every dark pixel.
QRect Ink(const QImage &image)
{
    // Pixels with a grey level below 128 count as dark. The result is the union of their 1 × 1
    // rectangles, or an empty rectangle when none are dark.
    QRect ink;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (qGray(image.pixel(x, y)) < 128)
                ink |= QRect(x, y, 1, 1);
    return ink;
}

QList<QSizeF> MediaBoxes(const QByteArray &pdf)
{
    // Matches each "/MediaBox [0 0 w h]" in the order found, in PDF points of 1/72 inch. So a page
    // 210 mm wide has a width of 210 / 25.4 × 72 ≈ 595.28.
    QList<QSizeF> sizes;
    const QRegularExpression box(QStringLiteral("/MediaBox \\[0 0 ([0-9.]+) ([0-9.]+)\\]"));
    for (const QRegularExpressionMatch &match : box.globalMatch(QString::fromLatin1(pdf)))
        sizes.append(QSizeF(match.captured(1).toDouble(), match.captured(2).toDouble()));
    return sizes;
}

} // namespace

class TestReportRenderer : public QObject
{
    Q_OBJECT

private slots:
    void offsetShiftsTheWholePage_data();
    void offsetShiftsTheWholePage();
    void sameSizesAtEveryResolution();
    void shrinkKeepsLongTextInItsBox();
    void pdfPagesKeepTheirPaper();
};

void TestReportRenderer::offsetShiftsTheWholePage_data()
{
    QTest::addColumn<int>("offsetX");
    QTest::addColumn<int>("offsetY");
    QTest::newRow("none") << 0 << 0;
    QTest::newRow("right and up") << Mm(5) << Mm(-3);
    QTest::newRow("left and down, fractions") << Mm(-2.5) << Mm(1.25);
}

void TestReportRenderer::offsetShiftsTheWholePage()
{
    QFETCH(int, offsetX);
    QFETCH(int, offsetY);

    PreparedPage page = Page(Mm(100), Mm(50));
    page.Items.append(Block(Mm(10), Mm(10), Mm(20), Mm(10)));
    page.OffsetX = offsetX;
    page.OffsetY = offsetY;
    // 100 mm is 100 / 25.4 × 150 ≈ 590.55 pixels and 50 mm about 295.28, which the image sizes
    // round to 591 and 295.
    const QImage image = ReportRenderer::PageImage(page, 150);
    QCOMPARE(image.size(), QSize(591, 295)); // 100 × 50 mm at 150 dpi

    const QRect ink = Ink(image);
    // Offsets are in hundredths of a millimetre. Worked for "right and up": the block's left edge
    // is expected at (10 + 5) × 5.906 ≈ 88.6 px and its top at (10 − 3) × 5.906 ≈ 41.3 px, each
    // within one pixel, and its size within two.
    const double perMm = 150 / 25.4;
    QVERIFY2(qAbs(ink.left() - (10 + offsetX / 100.0) * perMm) <= 1, qPrintable(QString::number(ink.left())));
    QVERIFY2(qAbs(ink.top() - (10 + offsetY / 100.0) * perMm) <= 1, qPrintable(QString::number(ink.top())));
    QVERIFY(qAbs(ink.width() - 20 * perMm) <= 2);
    QVERIFY(qAbs(ink.height() - 10 * perMm) <= 2);
}

void TestReportRenderer::sameSizesAtEveryResolution()
{
    // A printer at 600 dpi must get the same receipt as a 150-dpi preview, text included.
    PreparedPage page = Page(Mm(80), Mm(30));
    page.Items.append(Words(QStringLiteral("押金 500.00 元"), Mm(60), false));
    // 600 dpi is four times 150, so each edge of the finer ink, divided by 4, must land within 1.5
    // pixels of the coarser one, and each size within 2.
    const QRect low = Ink(ReportRenderer::PageImage(page, 150));
    const QRect high = Ink(ReportRenderer::PageImage(page, 600));
    QVERIFY(!low.isEmpty());
    QVERIFY2(qAbs(high.left() / 4.0 - low.left()) <= 1.5,
             qPrintable(QStringLiteral("%1 %2").arg(high.left()).arg(low.left())));
    QVERIFY(qAbs(high.top() / 4.0 - low.top()) <= 1.5);
    QVERIFY2(qAbs(high.width() / 4.0 - low.width()) <= 2,
             qPrintable(QStringLiteral("%1 %2").arg(high.width()).arg(low.width())));
    QVERIFY(qAbs(high.height() / 4.0 - low.height()) <= 2);
    // 12 pt type is about 4.2 mm tall on paper.
    QVERIFY2(low.height() > 3.5 * 150 / 25.4 && low.height() < 5 * 150 / 25.4,
             qPrintable(QString::number(low.height())));
}

void TestReportRenderer::shrinkKeepsLongTextInItsBox()
{
    // The text starts at 10 mm in a 60 mm box, so its ink must end by 70 mm (about 413 px). Ending
    // past 65 mm shows the full-size text ran to the box's end and was cut there.
    const QString address = QStringLiteral("浙江省杭州市西湖区文三路 478 号华星时代广场 3 幢");
    const double perMm = 150 / 25.4;
    PreparedPage page = Page(Mm(160), Mm(30));
    page.Items.append(Words(address, Mm(60), false));
    const QRect cut = Ink(ReportRenderer::PageImage(page, 150)); // cut at its 60 mm, full size
    QVERIFY2(cut.right() <= 70 * perMm + 1 && cut.right() > 65 * perMm,
             qPrintable(QString::number(cut.right())));
    QVERIFY(cut.height() > 3.5 * perMm);

    // With shrinking, the text still ends by 70 mm but spans over 50 mm, so it was made smaller
    // rather than cut short.
    page.Items[0] = Words(address, Mm(60), true);
    const QRect shrunk = Ink(ReportRenderer::PageImage(page, 150));
    QVERIFY2(shrunk.right() <= 70 * perMm + 1, qPrintable(QString::number(shrunk.right())));
    QVERIFY(shrunk.width() > 50 * perMm); // smaller, not gone

    page.Items[0] = Words(QStringLiteral("短"), Mm(40), true);
    const QRect fitting = Ink(ReportRenderer::PageImage(page, 150));
    QVERIFY(fitting.height() > 3.5 * perMm); // text that fits keeps its size
}

void TestReportRenderer::pdfPagesKeepTheirPaper()
{
    PreparedReport report;
    // Two pages of different paper in one document: 210 × 99 mm, then A4's 210 × 297 mm, which are
    // 280.63 and 841.89 points high.
    PreparedPage third = Page(Mm(210), Mm(99));
    third.Items.append(Block(Mm(10), Mm(10), Mm(20), Mm(10)));
    report.AppendPage(third);
    report.AppendPage(Page(Mm(210), Mm(297)));

    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("收据.pdf"));
    QString error;
    QVERIFY2(ReportRenderer::WritePdf(report, path, &error), qPrintable(error));
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray pdf = file.readAll();
    QVERIFY(pdf.startsWith("%PDF"));
    const QList<QSizeF> boxes = MediaBoxes(pdf);
    QCOMPARE(boxes.size(), 2);
    QVERIFY(qAbs(boxes[0].width() - 595.28) < 0.5 && qAbs(boxes[0].height() - 280.63) < 0.5);
    QVERIFY(qAbs(boxes[1].width() - 595.28) < 0.5 && qAbs(boxes[1].height() - 841.89) < 0.5);

    // A document to share: the bits the operator's umask gives.
    for (const auto &[umask, bits] : {std::pair{022, 0644}, std::pair{077, 0600}}) {
        // The umask is written in octal, so the files end in -22.pdf and -77.pdf.
        const QString shared = folder.filePath(QStringLiteral("收据-%1.pdf").arg(umask, 0, 8));
        {
            // The inner block ends the mask's scope before the bits are checked.
            const ScopedUmask mask{mode_t(umask)};
            QVERIFY(ReportRenderer::WritePdf(report, shared));
        }
        // Worked: umask 022 leaves 0644 (read and write for the owner, read for the rest), and 077
        // leaves 0600, the owner alone.
        QCOMPARE(FileBits(shared), bits);
    }

    // The warning is expected here, and QTest fails the test if it never appears.
    QTest::ignoreMessage(QtWarningMsg, "QPainter::begin(): Returned false");
    // A missing folder makes the write fail, and the error must name the file.
    QVERIFY(!ReportRenderer::WritePdf(report, folder.filePath(QStringLiteral("无此目录/收据.pdf")), &error));
    QVERIFY2(error.contains(QStringLiteral("收据.pdf")), qPrintable(error));
}

QTEST_MAIN(TestReportRenderer)
#include "tst_reportrenderer.moc"
