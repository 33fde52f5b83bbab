// Every shipped template printed as a hotel prints it: the same text layout at every
// resolution, every text inside its box, a PDF whose text layer reads back exactly as
// printed and puts each text where the template says, and no page of headers alone.
#include "ReceiptFixture.h"

#include "report/ReportRenderer.h"
#include "support/TestSupport.h"

#include <QFile>
#include <QImage>
#include <QPaintEngine>
#include <QPainter>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QTextItem>

#include <algorithm>
#include <memory>
#include <optional>

namespace {

// A run of text as the renderer hands it to a device, in millimetres on the paper.
struct DrawnText
{
    QString Text;
    // Measured in millimetres from the paper's left edge, after the painter's transform has been
    // applied, so runs drawn at different resolutions can be compared directly.
    double X = 0; // start of the run
    // Millimetres from the paper's top edge to the run's baseline.
    double Baseline = 0;
    // The run's advance in millimetres, so X + Width is where the run ends on the right.
    double Width = 0;
    // The point size the run's QFont reports. Tests compare it exactly across resolutions, while
    // positions get a tolerance.
    double Points = 0;
};

// Records the text runs drawn on it instead of rasterising them, at any resolution.
class RecordingEngine : public QPaintEngine
{
public:
    // Claiming every feature keeps QPainter from emulating anything itself. Text then arrives here
    // through drawTextItem rather than as paths, and transforming is left to the engine.
    RecordingEngine()
        : QPaintEngine(QPaintEngine::AllFeatures)
    {}
    // Kept equal to the device's resolution by RecordingDevice; it converts device pixels to
    // millimetres. At 96 dpi a pixel is 25.4 / 96 ≈ 0.265 mm.
    double DotsPerInch = 96;
    // Every run in the order the renderer drew it. TakeLine consumes runs in this same order.
    QList<DrawnText> Drawn;

    // Nothing has to be opened or flushed: the recording lives in memory.
    bool begin(QPaintDevice *) override { return true; }
    bool end() override { return true; }
    // Only the transform is kept. The font travels with each QTextItem, and pens and brushes do
    // not matter for text positions.
    void updateState(const QPaintEngineState &state) override
    {
        // QPainter sends the world transform only when it changes. The last one received has to be
        // stored so that later text can be placed.
        if (state.state() & QPaintEngine::DirtyTransform)
            FTransform = state.transform();
    }
    // Pictures, paths, polygons, lines and rectangles are dropped: only text is compared.
    void drawPixmap(const QRectF &, const QPixmap &, const QRectF &) override {}
    void drawImage(const QRectF &, const QImage &, const QRectF &, Qt::ImageConversionFlags) override {}
    void drawPath(const QPainterPath &) override {}
    void drawPolygon(const QPointF *, int, PolygonDrawMode) override {}
    void drawLines(const QLineF *, int) override {}
    void drawRects(const QRectF *, int) override {}
    // Maps the run's point from logical coordinates to device pixels, then to millimetres. For
    // example, at 600 dpi a point mapped to x = 1181 px becomes 1181 × 25.4 / 600 ≈ 50.0 mm.
    void drawTextItem(const QPointF &point, const QTextItem &item) override
    {
        const double mm = 25.4 / DotsPerInch;
        const QPointF at = FTransform.map(point);
        // item.width() is in logical units. The horizontal scale m11 turns it into device pixels,
        // and mm turns those into millimetres.
        Drawn.append({item.text(), at.x() * mm, at.y() * mm, item.width() * FTransform.m11() * mm,
                      item.font().pointSizeF()});
    }
    // User marks an engine that is none of Qt's own.
    Type type() const override { return QPaintEngine::User; }

private:
    // The last world transform received; identity until the painter sends one.
    QTransform FTransform;
};

// A paper-sized device whose metrics report the given resolution. The renderer therefore lays a
// page out as it would for a printer of that resolution, while the engine records the text.
class RecordingDevice : public QPaintDevice
{
public:
    // paperMm is the paper's size in millimetres. dotsPerInch drives both the pixel metrics and
    // the engine's conversion back to millimetres.
    explicit RecordingDevice(int dotsPerInch, QSizeF paperMm)
        : FDotsPerInch(dotsPerInch)
        , FPaper(paperMm)
    {
        // Keeps the engine's pixel-to-millimetre factor in step with what metric() reports.
        FEngine.DotsPerInch = dotsPerInch;
    }
    // QPainter fetches the engine from here when painting begins. The engine is mutable, so this
    // const method can hand out a writable pointer.
    QPaintEngine *paintEngine() const override { return &FEngine; }
    const QList<DrawnText> &Drawn() const { return FEngine.Drawn; }

protected:
    // The renderer learns the page's size and resolution only through these answers.
    int metric(PaintDeviceMetric metric) const override
    {
        switch (metric) {
        case PdmWidth:
            // Pixels from millimetres: 210 mm at 600 dpi is 210 / 25.4 × 600 ≈ 4960.6, which
            // rounds to 4961.
            return qRound(FPaper.width() / 25.4 * FDotsPerInch);
        case PdmHeight:
            return qRound(FPaper.height() / 25.4 * FDotsPerInch);
        case PdmWidthMM:
            // Rounded to whole millimetres, because metrics are integers.
            return qRound(FPaper.width());
        case PdmHeightMM:
            return qRound(FPaper.height());
        case PdmDpiX:
        case PdmDpiY:
        case PdmPhysicalDpiX:
        case PdmPhysicalDpiY:
            // Logical and physical resolution are the same, so point sizes are scaled as a printer
            // of this resolution would scale them.
            return FDotsPerInch;
        case PdmDevicePixelRatio:
            // One device pixel per logical pixel: no high-DPI scaling between the renderer and the
            // page.
            return 1;
        case PdmDevicePixelRatioScaled:
            // The scaled ratio is a ratio of 1 multiplied by Qt's fixed scale factor.
            return int(QPaintDevice::devicePixelRatioFScale());
        default:
            // Any other metric, colour depth among them, is answered with 32.
            return 32;
        }
    }

private:
    int FDotsPerInch;
    QSizeF FPaper;
    // Mutable so that the const paintEngine() can return it for drawing.
    mutable RecordingEngine FEngine;
};

// The runs a line was drawn in (one per script: 浙 and A·8K2M6 are two), as one run.
std::optional<DrawnText> TakeLine(const QList<DrawnText> &drawn, qsizetype &next, const QString &line)
{
    // Spaces are removed from both the line and the merged runs before comparing, so the runs need
    // only agree with the line in their other characters.
    const QString expected = QString(line).remove(u' ');
    DrawnText merged;
    double right = 0;
    // Takes runs from next until their joined text matches the line. Example: 浙A·8K2M6 drawn as
    // "浙" and "A·8K2M6" fails after the first run and matches after the second, leaving next two
    // further on. An empty line matches at once and takes nothing.
    for (bool first = true; next < drawn.size() && QString(merged.Text).remove(u' ') != expected;
         first = false) {
        const DrawnText &run = drawn[next++];
        merged.Text += run.Text;
        // X becomes the leftmost start and right the rightmost end, so the merged width spans
        // every run even if the runs were not drawn left to right.
        merged.X = first ? run.X : std::min(merged.X, run.X);
        // The baseline and size come from the last run taken.
        merged.Baseline = run.Baseline;
        merged.Points = run.Points;
        right = first ? run.X + run.Width : std::max(right, run.X + run.Width);
    }
    // The runs ran out without a match; next has still been advanced past every run it tried.
    if (QString(merged.Text).remove(u' ') != expected)
        return std::nullopt;
    // With runs at 10–14 mm and 14–30 mm, X is 10 and Width is 20.
    merged.Width = right - merged.X;
    return merged;
}

// Draws one page at the given resolution and returns its text runs in drawing order.
QList<DrawnText> Record(const PreparedPage &page, int dotsPerInch)
{
    // Page sizes are in hundredths of a millimetre: 21000 becomes 210 mm.
    RecordingDevice device(dotsPerInch, QSizeF(page.Width / 100.0, page.Height / 100.0));
    QPainter painter(&device);
    ReportRenderer().DrawPage(page, painter);
    // Ending the painter first makes sure every run has reached the engine before the list is
    // copied out.
    painter.end();
    return device.Drawn();
}

// The text items of a page that print something, each with the lines it prints.
struct PrintedText
{
    // Points into the page's own items, so it is only valid while that page lives.
    const ReportItem *Item;
    // The lines and point size FitText chooses for the item; the same fit the renderer prints.
    ReportRenderer::TextFit Fit;
    QRectF Box; // millimetres on the paper
};

// Lists the page's texts in the page's item order. TakeLine walks the drawn runs in this order, so
// the renderer must draw texts in that same order.
QList<PrintedText> PrintedTexts(const PreparedPage &page)
{
    QList<PrintedText> texts;
    for (const PreparedItem &prepared : page.Items) {
        const ReportItem &item = prepared.Item;
        if (item.Kind != ItemKind::Text)
            continue;
        const ReportRenderer::TextFit fit = ReportRenderer::FitText(item);
        // A text with no lines draws no run. Leaving it out keeps this list in step with the
        // recorded runs.
        if (fit.Lines.isEmpty())
            continue;
        // The page offset is added to the item's place: X 500 with OffsetX 1000 gives a box
        // starting at 15 mm.
        texts.append({&item, fit,
                      QRectF((item.X + page.OffsetX) / 100.0, (item.Y + page.OffsetY) / 100.0,
                             item.Width / 100.0, item.Height / 100.0)});
    }
    return texts;
}

// Drops every whitespace character, newlines included, so readers that space or break lines
// differently still compare equal.
QString WithoutBlanks(const QString &text)
{
    QString kept;
    for (const QChar c : text)
        if (!c.isSpace())
            kept += c;
    return kept;
}

// Empty when pdftotext is not on the PATH; initTestCase stops the run in that case.
QString Pdftotext()
{
    return QStandardPaths::findExecutable(QStringLiteral("pdftotext"));
}

// The text pdftotext reads from the given region of a page, in millimetres.
QString PdfText(const QString &pdf, int page, const QRectF &region)
{
    // At 254 "dpi" a pixel is a tenth of a millimetre.
    QProcess process;
    // -f and -l read a single page. -x, -y, -W and -H crop in pixels: the origin is rounded down
    // and the size up, so a box at 12.34 mm gives x = 123 and is covered whole. "-" sends the text
    // to standard output.
    process.start(Pdftotext(),
                  {QStringLiteral("-q"), QStringLiteral("-enc"), QStringLiteral("UTF-8"),
                   QStringLiteral("-f"), QString::number(page), QStringLiteral("-l"), QString::number(page),
                   QStringLiteral("-r"), QStringLiteral("254"), QStringLiteral("-x"),
                   QString::number(qFloor(region.x() * 10)), QStringLiteral("-y"),
                   QString::number(qFloor(region.y() * 10)), QStringLiteral("-W"),
                   QString::number(qCeil(region.width() * 10)), QStringLiteral("-H"),
                   QString::number(qCeil(region.height() * 10)), pdf, QStringLiteral("-")});
    // Waits with QProcess's default timeout of 30 seconds.
    process.waitForFinished();
    // Read as UTF-8, the encoding requested with -enc.
    return QString::fromUtf8(process.readAllStandardOutput());
}

struct PdfWord
{
    // The word's text, with pdftotext's XML escapes undone.
    QString Text;
    // Millimetres from the page's top-left, the same frame as the recorded baselines.
    QRectF Box; // millimetres
};

// Runs pdftotext -bbox and returns, for each page, the words it finds, each with its bounding box.
QList<QList<PdfWord>> PdfWords(const QString &pdf)
{
    QProcess process;
    process.start(Pdftotext(), {QStringLiteral("-q"), QStringLiteral("-bbox"), pdf, QStringLiteral("-")});
    process.waitForFinished();
    const QString html = QString::fromUtf8(process.readAllStandardOutput());
    QList<QList<PdfWord>> pages;
    // One pattern matches either the start of a page or a whole word with its four coordinates.
    // globalMatch returns the matches in document order, so each word follows its page.
    const QRegularExpression word(QStringLiteral("<page |<word xMin=\"([0-9.]+)\" yMin=\"([0-9.]+)\" "
                                                 "xMax=\"([0-9.]+)\" yMax=\"([0-9.]+)\">([^<]*)</word>"));
    // pdftotext gives coordinates in points, 72 to the inch; 72 pt becomes 25.4 mm.
    const double mm = 25.4 / 72;
    for (const QRegularExpressionMatch &match : word.globalMatch(html)) {
        // A page start opens a new list even if the page has no words, so the number of lists
        // equals the number of pages.
        if (match.captured(0).startsWith(QStringLiteral("<page"))) {
            pages.append(QList<PdfWord>());
            continue;
        }
        // From the top-left corner (xMin, yMin) to the bottom-right corner (xMax, yMax), with both
        // in millimetres.
        const QRectF box(QPointF(match.captured(1).toDouble() * mm, match.captured(2).toDouble() * mm),
                         QPointF(match.captured(3).toDouble() * mm, match.captured(4).toDouble() * mm));
        QString text = match.captured(5);
        // Undoes the escaping pdftotext applies to the markup characters in words.
        text.replace(QStringLiteral("&amp;"), QStringLiteral("&"))
            .replace(QStringLiteral("&lt;"), QStringLiteral("<"))
            .replace(QStringLiteral("&gt;"), QStringLiteral(">"))
            .replace(QStringLiteral("&quot;"), QStringLiteral("\""));
        // The word goes to the page opened most recently.
        pages.last().append({text, box});
    }
    return pages;
}

// The text of every glyph the PDF shows, page by page, read by our own plain reader that
// ignores marked-content spans, as several viewers do when they copy text.
QStringList GlyphText(const QString &pdf)
{
    // Runs the Python reader from the source tree on the PDF and returns its text, one piece per
    // page.
    QProcess process;
    process.start(QStandardPaths::findExecutable(QStringLiteral("python3")),
                  {SourcePath(QStringLiteral("tests/report/pdf_glyph_text.py")), pdf});
    // A whole report can take a while to read, so the wait is up to 60 seconds.
    process.waitForFinished(60000);
    // A failing reader only logs its errors. The test then fails on the counts it compares rather
    // than here.
    if (process.exitCode() != 0)
        qWarning().noquote() << process.readAllStandardError();
    // Pages are separated by form feeds, and there may be a trailing piece, so callers only
    // require at least one piece per page.
    return QString::fromUtf8(process.readAllStandardOutput()).split(u'\f');
}

// poppler's reading in content order (-raw), page by page.
QStringList RawText(const QString &pdf)
{
    // -raw keeps the order in which text appears in the content stream, which is where a bold text
    // drawn twice would show up twice.
    QProcess process;
    process.start(Pdftotext(), {QStringLiteral("-q"), QStringLiteral("-raw"), QStringLiteral("-enc"),
                                QStringLiteral("UTF-8"), pdf, QStringLiteral("-")});
    process.waitForFinished(60000);
    return QString::fromUtf8(process.readAllStandardOutput()).split(u'\f');
}

// A region (millimetres) of a page rasterised from the PDF by poppler, in grey, at the given
// resolution; only the region, so a page of A4 at a fine resolution stays small.
QImage PdfRegionImage(const QString &pdf, int page, const QRectF &region, int dotsPerInch)
{
    // Pixels per millimetre: at 600 dpi about 23.62.
    const double perMm = dotsPerInch / 25.4;
    // With -singlefile and -gray, pdftoppm writes the image to this prefix plus ".pgm", next to
    // the PDF in its temporary folder.
    const QString prefix = pdf + QStringLiteral("-page");
    QProcess process;
    // Crops to the region in pixels of the requested resolution, with the origin rounded down and
    // the size rounded up, as PdfText does.
    process.start(QStandardPaths::findExecutable(QStringLiteral("pdftoppm")),
                  {QStringLiteral("-gray"), QStringLiteral("-r"), QString::number(dotsPerInch),
                   QStringLiteral("-f"), QString::number(page), QStringLiteral("-l"), QString::number(page),
                   QStringLiteral("-x"), QString::number(qFloor(region.x() * perMm)), QStringLiteral("-y"),
                   QString::number(qFloor(region.y() * perMm)), QStringLiteral("-W"),
                   QString::number(qCeil(region.width() * perMm)), QStringLiteral("-H"),
                   QString::number(qCeil(region.height() * perMm)), QStringLiteral("-singlefile"), pdf, prefix});
    process.waitForFinished(60000);
    // A null image if pdftoppm wrote nothing; the caller checks for that.
    return QImage(prefix + QStringLiteral(".pgm"));
}

// The horizontal middle of what is inked in the picture, in millimetres from its left
// edge; nullopt when nothing is.
std::optional<double> InkCentre(const QImage &picture, int dotsPerInch)
{
    // One byte per pixel, so a scan line can be read directly as grey levels.
    const QImage grey = picture.convertToFormat(QImage::Format_Grayscale8);
    // left starts past the right edge and right starts at -1, so the first inked pixel sets both.
    int left = grey.width();
    int right = -1;
    for (int y = 0; y < grey.height(); ++y) {
        const uchar *line = grey.constScanLine(y);
        for (int x = 0; x < grey.width(); ++x)
            if (line[x] < 160) {
                left = std::min(left, x);
                right = std::max(right, x);
            }
    }
    // right is still -1 only if no pixel was inked.
    if (right < 0)
        return std::nullopt;
    // The middle of the span between the inked pixels' outer edges. Left 100 and right 199 give
    // 100 px, which is 4.233 mm at 600 dpi.
    return (left + right + 1) / 2.0 * 25.4 / dotsPerInch;
}

struct Case
{
    QString Name;
    QString Slug;
};

} // namespace

// Each test prepares receipts from the shipped templates (or from hand-built items) and checks the
// printed text: recorded from the renderer, read back from its PDF, or rasterised.
class TestPrintFidelity : public QObject
{
    Q_OBJECT

private slots:
    // Checks for pdftotext once, before any test that reads a PDF.
    void initTestCase();
    // Shared rows: every shipped template, with three guests, once with its usual texts and once
    // with long ones.
    void shipped_data();
    void sameLayoutAtEveryResolution();
    void sameLayoutAtEveryResolution_data() { shipped_data(); }
    void textStaysInItsBox();
    void textStaysInItsBox_data() { shipped_data(); }
    void pdfTextLayerIsExactAndInPlace();
    void pdfTextLayerIsExactAndInPlace_data() { shipped_data(); }
    void boldTextReadsOnce();
    void boldTextReadsOnce_data() { shipped_data(); }
    void boldTitleStaysCentred_data();
    void boldTitleStaysCentred();
    void noOrphanPages_data();
    void noOrphanPages();
    void guestColumnsKeepTheirSize_data();
    void guestColumnsKeepTheirSize();
    void sizesAreExact_data();
    void sizesAreExact();
    void shrinkWrapThenCut_data();
    void shrinkWrapThenCut();
};

void TestPrintFidelity::initTestCase()
{
    // Fails the whole run without pdftotext, because every PDF comparison would otherwise read
    // empty text.
    QVERIFY2(!Pdftotext().isEmpty(), "pdftotext is missing: scripts/bootstrap installs poppler-utils");
}

void TestPrintFidelity::shipped_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("longTexts");
    for (const ReceiptFixture::ShippedTemplate &shipped : ReceiptFixture::ShippedTemplates()) {
        // Rows are named by each template's slug, with its full name as the data.
        QTest::addRow("%s, three guests", qPrintable(shipped.Slug)) << shipped.Name << false;
        QTest::addRow("%s, long texts", qPrintable(shipped.Slug)) << shipped.Name << true;
    }
}

// The layout at 1200 dpi is the reference that lower resolutions must match.
void TestPrintFidelity::sameLayoutAtEveryResolution()
{
    QFETCH(QString, name);
    QFETCH(bool, longTexts);
    PreparedReport report;
    // Three guests; longTexts asks the fixture for long field values.
    QVERIFY(ReceiptFixture::PrepareShipped(name, 3, report, longTexts));
    for (const PreparedPage &page : report.Pages()) {
        const QList<DrawnText> reference = Record(page, 1200);
        QVERIFY(!reference.isEmpty());
        // Each resolution must split the text into the same runs, with the same texts and sizes,
        // placed within 0.1 mm.
        for (const int dotsPerInch : {96, 150, 300, 600}) {
            const QList<DrawnText> drawn = Record(page, dotsPerInch);
            // The same number of runs means the text was split into runs the same way.
            QCOMPARE(drawn.size(), reference.size());
            for (qsizetype i = 0; i < drawn.size(); ++i) {
                const DrawnText &a = drawn[i];
                const DrawnText &b = reference[i];
                const QString where = QStringLiteral("%1 at %2 dpi: “%3” is %4 mm wide at (%5, %6), "
                                                     "at 1200 dpi %7 mm at (%8, %9)")
                                          .arg(name)
                                          .arg(dotsPerInch)
                                          .arg(a.Text)
                                          .arg(a.Width)
                                          .arg(a.X)
                                          .arg(a.Baseline)
                                          .arg(b.Width)
                                          .arg(b.X)
                                          .arg(b.Baseline);
                // Text and point size must agree exactly; only positions get a tolerance.
                QVERIFY2(a.Text == b.Text && a.Points == b.Points, qPrintable(where));
                // 0.1 mm is about 0.38 px at 96 dpi, so a run must land within a fraction of a
                // pixel of the reference.
                QVERIFY2(qAbs(a.Width - b.Width) <= 0.1 && qAbs(a.X - b.X) <= 0.1
                             && qAbs(a.Baseline - b.Baseline) <= 0.1,
                         qPrintable(where));
            }
        }
    }
}

// Each printed line's runs must lie inside the item's box, and every recorded run must belong to
// some printed line.
void TestPrintFidelity::textStaysInItsBox()
{
    QFETCH(QString, name);
    QFETCH(bool, longTexts);
    PreparedReport report;
    QVERIFY(ReceiptFixture::PrepareShipped(name, 3, report, longTexts));
    for (const PreparedPage &page : report.Pages()) {
        const QList<DrawnText> drawn = Record(page, 600);
        // Shared by all texts on the page: runs are claimed line after line in item order.
        qsizetype next = 0;
        for (const PrintedText &printed : PrintedTexts(page)) {
            for (const QString &line : printed.Fit.Lines) {
                const std::optional<DrawnText> taken = TakeLine(drawn, next, line);
                QVERIFY2(taken, qPrintable(line));
                const DrawnText &run = *taken;
                const QString where
                    = QStringLiteral("%1: “%2” of %3 runs %4–%5 mm, baseline %6 mm; its box is "
                                     "%7–%8 × %9–%10 mm")
                          .arg(name, line, printed.Item->Name)
                          .arg(run.X)
                          .arg(run.X + run.Width)
                          .arg(run.Baseline)
                          .arg(printed.Box.left())
                          .arg(printed.Box.right())
                          .arg(printed.Box.top())
                          .arg(printed.Box.bottom());
                // Left and right ends get 0.01 mm of slack for rounding.
                QVERIFY2(run.X >= printed.Box.left() - 0.01
                             && run.X + run.Width <= printed.Box.right() + 0.01,
                         qPrintable(where));
                // The baseline must be below the box's top and no lower than its bottom, again
                // with 0.01 mm of slack.
                QVERIFY2(run.Baseline > printed.Box.top() && run.Baseline <= printed.Box.bottom() + 0.01,
                         qPrintable(where));
            }
            // Font.Size is in hundredths of a point: 1000 is 10 pt. Only items that shrink to fit,
            // and did shrink, go on to the floor check.
            if (!printed.Item->ShrinkToFit || printed.Fit.Points >= printed.Item->Font.Size / 100.0)
                continue;
            // Shrunk: nothing larger would have fitted.
            QVERIFY2(printed.Fit.Points >= 5.0, qPrintable(printed.Item->Name));
        }
        // No run is left over: nothing was drawn beyond the lines FitText gives.
        QCOMPARE(next, drawn.size());
    }
}

// Compares the PDF's text layer with each item's fitted lines, then checks that a word starts
// where each line was laid out.
void TestPrintFidelity::pdfTextLayerIsExactAndInPlace()
{
    QFETCH(QString, name);
    QFETCH(bool, longTexts);
    PreparedReport report;
    QVERIFY(ReceiptFixture::PrepareShipped(name, 3, report, longTexts));
    QTemporaryDir folder;
    const QString pdf = folder.filePath(QStringLiteral("receipt.pdf"));
    QVERIFY(ReportRenderer::WritePdf(report, pdf));
    const QList<QList<PdfWord>> words = PdfWords(pdf);
    // pdftotext must report exactly one page per prepared page.
    QCOMPARE(words.size(), report.Pages().size());

    for (qsizetype index = 0; index < report.Pages().size(); ++index) {
        const PreparedPage &page = report.Pages()[index];
        // The 1200 dpi runs give each line's laid-out position to look for among the PDF's words.
        const QList<DrawnText> drawn = Record(page, 1200);
        qsizetype next = 0;
        for (const PrintedText &printed : PrintedTexts(page)) {
            // The text layer of the item's box holds exactly the lines printed there.
            const QString expected = WithoutBlanks(printed.Fit.Lines.join(QString()));
            // pdftotext counts pages from 1.
            const QString read = WithoutBlanks(PdfText(pdf, int(index + 1), printed.Box));
            QVERIFY2(read == expected, qPrintable(QStringLiteral("%1, %2: the PDF reads “%3” for “%4”")
                                                      .arg(name, printed.Item->Name, read, expected)));
            // Each line starts where it was laid out: a word of the PDF begins there.
            for (qsizetype line = 0; line < printed.Fit.Lines.size(); ++line) {
                const std::optional<DrawnText> taken = TakeLine(drawn, next, printed.Fit.Lines[line]);
                QVERIFY2(taken, qPrintable(printed.Fit.Lines[line]));
                const DrawnText &run = *taken;
                // The run's first word, up to its first space.
                const QString first = run.Text.section(u' ', 0, 0);
                // A line whose first word is empty or starts with a blank has nothing to look for.
                if (first.isEmpty() || first.front().isSpace())
                    continue;
                bool found = false;
                // A word matches when it starts with the same character, its left edge is within
                // 0.2 mm of the run's start, and its box reaches from above the baseline to no
                // more than 0.2 mm above it.
                for (const PdfWord &word : words[index])
                    found = found
                            || (word.Text.front() == first.front() && qAbs(word.Box.left() - run.X) <= 0.2
                                && word.Box.top() <= run.Baseline && word.Box.bottom() >= run.Baseline - 0.2);
                QVERIFY2(found, qPrintable(QStringLiteral("%1, %2: no word of the PDF starts “%3” at %4 mm, "
                                                          "baseline %5 mm")
                                               .arg(name, printed.Item->Name, first)
                                               .arg(run.X)
                                               .arg(run.Baseline)));
            }
        }
    }
}

// Each bold text is in the PDF as often as it is printed, read by poppler and read glyph by
// glyph: no reader gets a bold text twice.
void TestPrintFidelity::boldTextReadsOnce()
{
    QFETCH(QString, name);
    QFETCH(bool, longTexts);
    // The glyph reader is a Python script, so without python3 the test cannot run.
    if (QStandardPaths::findExecutable(QStringLiteral("python3")).isEmpty())
        QSKIP("python3 is missing");
    PreparedReport report;
    QVERIFY(ReceiptFixture::PrepareShipped(name, 3, report, longTexts));
    QTemporaryDir folder;
    const QString pdf = folder.filePath(QStringLiteral("receipt.pdf"));
    QVERIFY(ReportRenderer::WritePdf(report, pdf));
    const QStringList glyphs = GlyphText(pdf);
    const QStringList raw = RawText(pdf);
    // The readers may report a trailing piece, so only a minimum number of pages is required.
    QVERIFY(glyphs.size() >= report.Pages().size());
    QVERIFY(raw.size() >= report.Pages().size());

    // Counted across pages; at least one bold text must have been checked.
    int boldTexts = 0;
    for (qsizetype index = 0; index < report.Pages().size(); ++index) {
        // All texts of the page joined without blanks. A bold text's count here is its expected
        // count, which includes appearances inside other texts.
        QString printed;
        QStringList bold;
        for (const PrintedText &text : PrintedTexts(report.Pages()[index])) {
            const QString lines = WithoutBlanks(text.Fit.Lines.join(QString()));
            printed += lines;
            // Only bold items that actually print something are checked.
            if (text.Item->Font.Bold && !lines.isEmpty())
                bold.append(lines);
        }
        boldTexts += int(bold.size());
        for (const QString &text : std::as_const(bold)) {
            const qsizetype expected = printed.count(text);
            // Both readers are held to the same expected count.
            for (const auto &[reader, read] : {std::pair{"glyphs", WithoutBlanks(glyphs[index])},
                                               std::pair{"pdftotext -raw", WithoutBlanks(raw[index])}})
                QVERIFY2(read.count(text) == expected,
                         qPrintable(QStringLiteral("%1, page %2: %3 reads “%4” %5 times, printed %6 times")
                                        .arg(name)
                                        .arg(index + 1)
                                        .arg(QLatin1String(reader), text)
                                        .arg(read.count(text))
                                        .arg(expected)));
        }
    }
    QVERIFY(boldTexts > 0);
}

// 0 keeps the title as shipped. 24 enlarges it to 24 pt with shrink-to-fit, so it fills its box.
void TestPrintFidelity::boldTitleStaysCentred_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("points");
    for (const ReceiptFixture::ShippedTemplate &shipped : ReceiptFixture::ShippedTemplates()) {
        QTest::addRow("%s, as shipped", qPrintable(shipped.Slug)) << shipped.Name << 0;
        QTest::addRow("%s, 24 pt", qPrintable(shipped.Slug)) << shipped.Name << 24;
    }
}

// A bold title sits where the same title sits in regular type, to a tenth of a millimetre,
// as poppler draws the PDF.
void TestPrintFidelity::boldTitleStaysCentred()
{
    QFETCH(QString, name);
    QFETCH(int, points);
    // The centre is measured on pdftoppm's raster, so the test is skipped without it.
    if (QStandardPaths::findExecutable(QStringLiteral("pdftoppm")).isEmpty())
        QSKIP("pdftoppm is missing: scripts/bootstrap installs poppler-utils");
    PreparedReport shipped;
    QVERIFY(ReceiptFixture::PrepareShipped(name, 3, shipped));
    PreparedPage page = shipped.Pages().first();
    ReportItem *title = nullptr;
    // If several items share the name, the last one wins.
    for (PreparedItem &item : page.Items)
        if (item.Item.Name == u"txtTitle1")
            title = &item.Item;
    QVERIFY(title);
    // The check only makes sense for a title that is bold and centred.
    QVERIFY(title->Font.Bold);
    QCOMPARE(title->Align, HorizontalAlignment::Center);
    if (points > 0) {
        // 24 pt is stored as 2400 hundredths.
        title->Font.Size = points * 100;
        title->ShrinkToFit = true;
    }
    // Taken while title still points at the title: the erase below moves items, and after that the
    // pointer cannot be relied on.
    const QRectF box((title->X + page.OffsetX) / 100.0, (title->Y + page.OffsetY) / 100.0, title->Width / 100.0,
                     title->Height / 100.0);
    // Only the title: nothing else shares its box.
    page.Items.erase(std::remove_if(page.Items.begin(), page.Items.end(),
                                    [](const PreparedItem &item) { return item.Item.Name != u"txtTitle1"; }),
                     page.Items.end());

    QTemporaryDir folder;
    constexpr int DotsPerInch = 600;
    // Indexed by the bool: [1] is bold, [0] is regular.
    std::optional<double> centres[2];
    for (const bool bold : {true, false}) {
        // After the erase, the title is the page's only item.
        page.Items.first().Item.Font.Bold = bold;
        PreparedReport report;
        report.AppendPage(page);
        const QString pdf = folder.filePath(bold ? QStringLiteral("bold.pdf") : QStringLiteral("regular.pdf"));
        QVERIFY(ReportRenderer::WritePdf(report, pdf));
        // Only the title's box is rasterised, at 600 dpi, so any ink found belongs to the title.
        const QImage image = PdfRegionImage(pdf, 1, box, DotsPerInch);
        QVERIFY(!image.isNull());
        centres[bold] = InkCentre(image, DotsPerInch);
        QVERIFY(centres[bold]);
    }
    // The bold and regular middles must agree within 0.1 mm, about 2.4 px at 600 dpi.
    QVERIFY2(qAbs(*centres[1] - *centres[0]) <= 0.1,
             qPrintable(QStringLiteral("%1: the bold title's middle is %2 mm, the regular one's %3 mm")
                            .arg(name)
                            .arg(*centres[1])
                            .arg(*centres[0])));
}

// One row per shipped template; the guest counts vary inside the test.
void TestPrintFidelity::noOrphanPages_data()
{
    QTest::addColumn<QString>("name");
    for (const ReceiptFixture::ShippedTemplate &shipped : ReceiptFixture::ShippedTemplates())
        QTest::addRow("%s", qPrintable(shipped.Slug)) << shipped.Name;
}

void TestPrintFidelity::noOrphanPages()
{
    QFETCH(QString, name);
    // Each count prepares a fresh report, and every page of it is checked.
    for (const int guests : {6, 7, 8, 11, 12, 13, 20}) {
        PreparedReport report;
        QVERIFY(ReceiptFixture::PrepareShipped(name, guests, report));
        int rows = 0;
        for (qsizetype index = 0; index < report.Pages().size(); ++index) {
            bool columnHeader = false;
            bool footer = false;
            int rowsHere = 0;
            for (const PreparedItem &item : report.Pages()[index].Items) {
                columnHeader = columnHeader || item.Item.Name == u"lblGuestName";
                footer = footer || item.Item.Name == u"txtBottomRemark";
                // The bool adds 0 or 1, so only non-empty guest names count as rows.
                rowsHere += item.Item.Name == u"txtGuestName" && !item.Item.Text.isEmpty();
            }
            rows += rowsHere;
            const QString where
                = QStringLiteral("%1, %2 guests, page %3").arg(name).arg(guests).arg(index + 1);
            // A column header needs at least one guest row on the same page.
            QVERIFY2(!columnHeader || rowsHere > 0,
                     qPrintable(where + QStringLiteral(": a column header without rows")));
            // Likewise, a footer on a page with the column header needs rows there too.
            QVERIFY2(!footer || !columnHeader || rowsHere > 0,
                     qPrintable(where + QStringLiteral(": a footer alone")));
        }
        // Only templates whose first page shows the guest column header list guests. For them, the
        // rows across all pages must add up to the guest count.
        bool detailed = false;
        for (const PreparedItem &item : report.Pages().first().Items)
            detailed = detailed || item.Item.Name == u"lblGuestName";
        if (detailed)
            QCOMPARE(rows, guests);
    }
}

void TestPrintFidelity::guestColumnsKeepTheirSize_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("item");
    // The rows cover the two named A4 templates and three guest columns.
    for (const QString &name : {QStringLiteral("A4纸张（固定行数）"), QStringLiteral("A4纸张（自适应行数）")})
        for (const char *item : {"txtGuestPhone", "txtGuestIDCard", "txtGuestPlateNo"})
            QTest::addRow("%s, %s", qPrintable(name), item) << name << QString::fromLatin1(item);
}

// An 18-digit ID card, an 11-digit phone and a plate such as 浙A·8K2M6 print at the
// template's size, as every other column does.
void TestPrintFidelity::guestColumnsKeepTheirSize()
{
    QFETCH(QString, name);
    QFETCH(QString, item);
    PreparedReport report;
    // Six guests; at least four non-empty cells of the column must be found.
    QVERIFY(ReceiptFixture::PrepareShipped(name, 6, report));
    int rows = 0;
    for (const PreparedPage &page : report.Pages())
        for (const PreparedItem &prepared : page.Items) {
            // Only this column's cells that hold a value.
            if (prepared.Item.Name != item || prepared.Item.Text.isEmpty())
                continue;
            ++rows;
            const ReportRenderer::TextFit fit = ReportRenderer::FitText(prepared.Item);
            // Neither shrunk nor wrapped: the fit keeps the template's exact size, on a single
            // line.
            QVERIFY2(fit.Points == prepared.Item.Font.Size / 100.0 && fit.Lines.size() == 1,
                     qPrintable(QStringLiteral("“%1” prints at %2 pt in %3 lines")
                                    .arg(prepared.Item.Text)
                                    .arg(fit.Points)
                                    .arg(fit.Lines.size())));
        }
    QVERIFY(rows >= 4);
}

// Sizes are in hundredths of a point, as items store them: 850 is 8.5 pt.
void TestPrintFidelity::sizesAreExact_data()
{
    QTest::addColumn<int>("size");
    QTest::newRow("8.5 pt") << 850;
    QTest::newRow("9.3 pt") << 930;
    QTest::newRow("19 pt") << 1900;
}

// A single text on a hand-built page must keep its exact point size and its width at every
// resolution.
void TestPrintFidelity::sizesAreExact()
{
    QFETCH(int, size);
    PreparedPage page;
    // Mm gives the hundredths-of-a-millimetre units that pages and items use.
    page.Width = Mm(100);
    page.Height = Mm(40);
    PreparedItem text;
    text.Item.Name = QStringLiteral("txtPrice");
    text.Item.X = Mm(5);
    text.Item.Y = Mm(5);
    text.Item.Width = Mm(90);
    text.Item.Height = Mm(20);
    text.Item.Font.Size = size;
    text.Item.Text = QStringLiteral("268.00 元/晚");
    page.Items.append(text);
    const QList<DrawnText> reference = Record(page, 1200);
    // The whole price, despite its mixed scripts, must be drawn as one run.
    QCOMPARE(reference.size(), 1);
    QCOMPARE(reference.first().Points, size / 100.0);
    // The reference resolution is compared with each of these, 180 and 360 dpi included.
    for (const int dotsPerInch : {96, 150, 180, 300, 360, 600}) {
        const QList<DrawnText> drawn = Record(page, dotsPerInch);
        QCOMPARE(drawn.size(), 1);
        QCOMPARE(drawn.first().Points, size / 100.0);
        // Width may differ from the 1200 dpi width by at most 0.1 mm.
        QVERIFY2(qAbs(drawn.first().Width - reference.first().Width) <= 0.1,
                 qPrintable(QStringLiteral("%1 mm at %2 dpi, %3 mm at 1200 dpi")
                                .arg(drawn.first().Width)
                                .arg(dotsPerInch)
                                .arg(reference.first().Width)));
    }
}

// Columns: height in hundredths of a millimetre, then the expected point size, line count and
// whether the text is cut.
void TestPrintFidelity::shrinkWrapThenCut_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("shrink");
    QTest::addColumn<bool>("wrap");
    QTest::addColumn<int>("height");
    QTest::addColumn<double>("points");
    QTest::addColumn<int>("lines");
    QTest::addColumn<bool>("cut");
    const QString name = QStringLiteral("欧阳晓明");
    const QString longName = QString(name).repeated(10);
    // A four-character name fits a 6 mm high box at 10 pt, on one line.
    QTest::newRow("fits") << name << true << false << 600 << 10.0 << 1 << false;
    // Six characters shrink to 7.5 pt on one line.
    QTest::newRow("shrinks") << name.repeated(2).left(6) << true << false << 600 << 7.5 << 1 << false;
    // Ten repeats in a 3 mm high box are cut on a single line even at 5 pt.
    QTest::newRow("shrinks down to 5 pt, then is cut in one line")
        << longName << true << false << 300 << 5.0 << 1 << true;
    // With wrapping off, a 13 mm high box still gets five lines at 5 pt.
    QTest::newRow("shrinks to 5 pt, then wraps") << longName << true << false << 1300 << 5.0 << 5 << false;
    // Twice as long, with wrapping on, five lines at 5 pt are not enough, and the last one is cut.
    QTest::newRow("wraps, then is cut") << longName.repeated(2) << true << true << 1300 << 5.0 << 5 << true;
    // Without shrinking, the text keeps its 10 pt and is cut on one line.
    QTest::newRow("no shrinking: cut at its size") << longName << false << false << 600 << 10.0 << 1 << true;
}

// Builds a bare item 19.5 mm wide with 1.5 mm padding at 10 pt and checks FitText's size, line
// count and cut against each row.
void TestPrintFidelity::shrinkWrapThenCut()
{
    QFETCH(QString, text);
    QFETCH(bool, shrink);
    QFETCH(bool, wrap);
    QFETCH(int, height);
    QFETCH(double, points);
    QFETCH(int, lines);
    QFETCH(bool, cut);
    ReportItem item;
    item.Width = Mm(19.5);
    item.Height = height;
    item.Font.Size = 1000;
    item.Padding = Mm(1.5);
    item.ShrinkToFit = shrink;
    item.WordWrap = wrap;
    item.Text = text;
    const ReportRenderer::TextFit fit = ReportRenderer::FitText(item);
    // Compared exactly, so FitText must land on the row's size, not merely near it.
    QCOMPARE(fit.Points, points);
    QCOMPARE(fit.Lines.size(), lines);
    QCOMPARE(fit.Cut, cut);
    // A cut fit ends its last line with "…", and an uncut one never does.
    QCOMPARE(fit.Lines.last().endsWith(u'…'), cut);
    // Joined without the ellipsis, the lines must be the start of the text: cutting only drops the
    // end and never changes what is kept.
    QString printed = fit.Lines.join(QString());
    if (cut)
        printed.chop(1);
    QVERIFY2(text.startsWith(printed), qPrintable(printed));
}

// Creates the application object and runs every test slot with its data rows.
QTEST_MAIN(TestPrintFidelity)
#include "tst_printfidelity.moc"
