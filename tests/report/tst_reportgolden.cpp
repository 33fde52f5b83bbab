// Every shipped template rendered at 150 dpi for a fixture receipt and compared with the
// reference pictures in tests/report/golden/.
//
// After an intended change of a template or of the renderer, look at the new pictures and
// regenerate the references with
//
//     PIAOFANG_UPDATE_GOLDEN=1 QT_QPA_PLATFORM=offscreen build-test/tests/tst_reportgolden
//
// which also refreshes docs/screenshots/template-<name>.png (the three-guest receipts, and
// template-<name>-long.png for the texts too long for their boxes), and writes the shift
// report's template in the form the designer saves.
// A failing comparison leaves the picture it got in the temporary folder it names.
#include "ReceiptFixture.h"

#include "report/ReportRenderer.h"
#include "report/TemplateXml.h"
#include "statistics/ShiftReportPrint.h"
#include "support/TestSupport.h"

#include <QDir>
#include <QFile>
#include <QTest>

namespace {

constexpr int Resolution = 150;
// Font rasterising may differ by a shade between machines; anything a reader would
// notice (a moved line, a missing text) changes far more pixels than this.
constexpr int ChannelTolerance = 48;
constexpr double DifferingFraction = 0.002;

bool Updating()
{
    return qEnvironmentVariableIntValue("PIAOFANG_UPDATE_GOLDEN") == 1;
}

// How many pixels differ by more than the tolerance in any channel; -1 for other sizes.
qint64 DifferingPixels(const QImage &actual, const QImage &expected)
{
    if (actual.size() != expected.size())
        return -1;
    const QImage a = actual.convertToFormat(QImage::Format_RGB32);
    const QImage b = expected.convertToFormat(QImage::Format_RGB32);
    qint64 differing = 0;
    for (int y = 0; y < a.height(); ++y) {
        const QRgb *left = reinterpret_cast<const QRgb *>(a.constScanLine(y));
        const QRgb *right = reinterpret_cast<const QRgb *>(b.constScanLine(y));
        for (int x = 0; x < a.width(); ++x)
            if (qAbs(qRed(left[x]) - qRed(right[x])) > ChannelTolerance
                || qAbs(qGreen(left[x]) - qGreen(right[x])) > ChannelTolerance
                || qAbs(qBlue(left[x]) - qBlue(right[x])) > ChannelTolerance)
                ++differing;
    }
    return differing;
}

} // namespace

class TestReportGolden : public QObject
{
    Q_OBJECT

private slots:
    void shippedTemplates_data();
    void shippedTemplates();
    void shiftReportTemplate();

private:
    // Compares with the reference picture of that name (or writes it when updating).
    static void Compare(const QImage &actual, const QString &fileName);
};

void TestReportGolden::shippedTemplates_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("slug");
    QTest::addColumn<int>("guests");
    QTest::addColumn<int>("pages");
    QTest::addColumn<bool>("longTexts");

    for (const ReceiptFixture::ShippedTemplate &shipped : ReceiptFixture::ShippedTemplates())
        QTest::addRow("%s, three guests", qPrintable(shipped.Slug))
            << shipped.Name << shipped.Slug << 3 << 1 << false;
    const auto all = ReceiptFixture::ShippedTemplates();
    QTest::addRow("third-fixed, no guests") << all[0].Name << all[0].Slug << 0 << 1 << false;
    QTest::addRow("a4-adaptive, no guests") << all[5].Name << all[5].Slug << 0 << 1 << false;
    QTest::addRow("third-adaptive, twelve guests overflow") << all[1].Name << all[1].Slug << 12 << 2 << false;
    QTest::addRow("half-fixed, twelve guests overflow") << all[2].Name << all[2].Slug << 12 << 2 << false;
    // Too long for their boxes: shrunk, wrapped and cut, never over the next field.
    QTest::addRow("third-fixed, long texts")
        << all[0].Name << all[0].Slug + QStringLiteral("-long") << 3 << 1 << true;
    QTest::addRow("a4-adaptive, long texts")
        << all[5].Name << all[5].Slug + QStringLiteral("-long") << 3 << 1 << true;
}

void TestReportGolden::shippedTemplates()
{
    QFETCH(QString, name);
    QFETCH(QString, slug);
    QFETCH(int, guests);
    QFETCH(int, pages);
    QFETCH(bool, longTexts);

    PreparedReport report;
    QVERIFY(ReceiptFixture::PrepareShipped(name, guests, report, longTexts));
    QCOMPARE(report.Pages().size(), pages);

    for (int page = 0; page < pages; ++page) {
        const QImage actual = ReportRenderer::PageImage(report.Pages()[page], Resolution);
        const QString fileName = QStringLiteral("%1-%2g-p%3.png").arg(slug).arg(guests).arg(page + 1);
        const QString goldenPath = SourcePath(QStringLiteral("tests/report/golden/") + fileName);
        if (Updating()) {
            QVERIFY(actual.save(goldenPath));
            if (guests == 3 && page == 0) {
                const QString screenshot
                    = SourcePath(QStringLiteral("docs/screenshots/template-%1.png").arg(slug));
                QVERIFY(actual.save(screenshot));
            }
            continue;
        }
        Compare(actual, fileName);
    }
}

// The shift report's own template, over the sample shift with a missing number.
void TestReportGolden::shiftReportTemplate()
{
    const QString path = SourcePath(QStringLiteral("Data/Template/交班/交班报表.tpl"));
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray original = file.readAll();
    const TemplateReadResult read = ReadTemplate(original, path);
    QVERIFY2(read, qPrintable(read.Error));
    // Kept in the form the designer writes, so saving it unchanged changes nothing.
    if (Updating() && WriteTemplate(*read.Template) != original) {
        QFile canonical(path);
        QVERIFY(canonical.open(QIODevice::WriteOnly | QIODevice::Truncate));
        canonical.write(WriteTemplate(*read.Template));
    } else {
        QCOMPARE(WriteTemplate(*read.Template), original);
    }

    const PreparedShiftReport prepared = PrepareShiftReport(
        *read.Template, ShiftReportSample(), QDateTime(QDate(2026, 3, 14), QTime(16, 0, 5)));
    QVERIFY2(prepared.Problem.isEmpty(), qPrintable(prepared.Problem));
    QCOMPARE(prepared.Report.Pages().size(), 1);
    const QImage actual = ReportRenderer::PageImage(prepared.Report.Pages()[0], Resolution);
    if (Updating())
        QVERIFY(actual.save(SourcePath(QStringLiteral("docs/screenshots/template-shift-report.png"))));
    Compare(actual, QStringLiteral("shift-report-p1.png"));
}

void TestReportGolden::Compare(const QImage &actual, const QString &fileName)
{
    const QString goldenPath = SourcePath(QStringLiteral("tests/report/golden/") + fileName);
    if (Updating()) {
        QVERIFY(actual.save(goldenPath));
        return;
    }
    const QImage expected(goldenPath);
    QVERIFY2(!expected.isNull(), qPrintable(QStringLiteral("no reference picture %1").arg(goldenPath)));
    const qint64 differing = DifferingPixels(actual, expected);
    const qint64 allowed = qint64(DifferingFraction * actual.width() * actual.height());
    if (differing < 0 || differing > allowed) {
        const QString folder = QDir::temp().filePath(QStringLiteral("piaofang-golden"));
        QDir().mkpath(folder);
        const QString got = folder + QLatin1Char('/') + fileName;
        actual.save(got);
        QFAIL(qPrintable(QStringLiteral("%1 differs from its reference in %2 pixels (at most %3 allowed); "
                                        "the picture rendered is %4")
                             .arg(fileName)
                             .arg(differing)
                             .arg(allowed)
                             .arg(got)));
    }
}

QTEST_MAIN(TestReportGolden)
#include "tst_reportgolden.moc"
