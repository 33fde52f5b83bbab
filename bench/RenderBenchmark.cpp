// Printing one receipt: a third-of-A4 template with three guests, prepared once per copy
// label (three labels) and written to a PDF, as the print path does it. Measured against
// the same texts, pictures and rules drawn straight into a PDF with QPainter, in the same
// run, the two in turn (A B A B ...), with the median and minimum of their per-pair ratio
// (goal: under 3x). The first render in a process (fonts loaded, caches filled) is shown
// apart.
//
//   bench_render [pairs]     (default 30, at least 9)
#include "BenchFigures.h"
#include "report/DataSet.h"
#include "report/ReportPreparer.h"
#include "report/ReportRenderer.h"
#include "report/TemplateXml.h"

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

namespace {

// Built from the compile-time source folder, so the benchmark always reads the template from the
// source tree; RenderWithEngine reads and parses it again on every call, so each timed engine run
// includes that parse.
const QString TemplatePath = QStringLiteral(PIAOFANG_SOURCE_DIR "/Data/Template/三等分（固定行数）.tpl");
// RenderWithEngine prepares once per entry, and the first entry alone selects Clear mode, so
// reordering the list changes which copy starts the report.
const QStringList Labels
    = {QStringLiteral("① 存根联"), QStringLiteral("② 客户联"), QStringLiteral("③ 财务联")};

// Values are positional and must follow the 31 field names in order. The three rows repeat every m
// field and differ only in dIndex (1 to 3), dName and dVIP, which gives one receipt with three
// guests.
DataSet Receipt()
{
    DataSet set(QStringLiteral("d"),
                {"mReceiptNO", "mReceiptDate", "mRoomNo",    "mDeposit",   "mDepositBig", "mPrice",
                 "mDays",      "mCharge",      "mCheckIn",   "mCheckOut",  "mPayee",      "mTotal",
                 "mTotalBig",  "mTotalBig9",   "mTotalBig8", "mTotalBig7", "mTotalBig6",  "mTotalBig5",
                 "mTotalBig4", "mTotalBig3",   "mTotalBig2", "mTotalBig1", "mRemark",     "dIndex",
                 "dReceiptNO", "dName",        "dPhone",     "dIDCard",    "dPlateNo",    "dAddress",
                 "dVIP"});
    // Indexed by the loop counter 0..2, so it needs at least three names.
    const QStringList names = {"张伟", "李娜", "欧阳晓明"};
    for (int i = 0; i < 3; ++i)
        set.AddRow({"ZL2403150007",
                    "2024-03-15 14:32:08",
                    "A1208",
                    500.0,
                    "伍佰零拾零元零角零分",
                    288.0,
                    2.0,
                    576.0,
                    "2024-03-15 14:30:00",
                    "2024-03-17 12:00:00",
                    "王晓燕",
                    1076.0,
                    "壹仟零佰柒拾陆元零角零分",
                    "",
                    "",
                    "",
                    "壹",
                    "零",
                    "柒",
                    "陆",
                    "零",
                    "零",
                    "含双早，延迟退房至下午两点",
                    i + 1,
                    "ZL2403150007",
                    names[i],
                    "13812345678",
                    "330106198803152417",
                    "浙A·8K2M6",
                    "浙江省杭州市西湖区文三路 478 号",
                    i == 0 ? "是" : "否"});
    return set;
}

// One row whose Logo and QRCode fields carry the picture paths handed in by the caller.
DataSet Settings(const QString &logo, const QString &code)
{
    DataSet set(QStringLiteral("s"), {"id", "Logo", "QRCode", "ReceiptTitle", "RightRemark", "BottomRemark"});
    set.AddRow({1, logo, code, "竹砾山居酒店 收款收据", "",
                "地址：杭州市西湖区龙井路 88 号　　前台电话：0571-8765 4321\n退房时间为中午 12:00。"});
    return set;
}

// Draws a checkerboard of 12-pixel squares: each 12-row band starts at x 0 or 12 in turn and steps
// by 24. For example, row 0 fills x = 0, 24, 48 and row 12 fills x = 12, 36, 60. Returns the path
// inside the temporary folder.
QString SavePicture(const QTemporaryDir &folder, const QString &name, const QSize &size)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    for (int y = 0; y < size.height(); y += 12)
        for (int x = (y / 12) % 2 * 12; x < size.width(); x += 24)
            painter.fillRect(x, y, 12, 12, Qt::darkGreen);
    const QString path = folder.filePath(name);
    image.save(path);
    return path;
}

// The print path: read the template, hand over the data and pictures, prepare once per
// label, write the PDF.
bool RenderWithEngine(const QString &logo, const QString &code, const QString &pdf,
                      PreparedReport *keep = nullptr)
{
    // A failed read returns false, which Milliseconds turns into exit code 1.
    const TemplateReadResult read = ReadTemplateFile(TemplatePath);
    if (!read)
        return false;
    ReportPreparer preparer(*read.Template);
    preparer.SetDataSet(Receipt());
    preparer.SetDataSet(Settings(logo, code));
    // Items PicLogo1..3 and picQRCode1..3 all get the same two files.
    for (const char *suffix : {"1", "2", "3"}) {
        preparer.LoadPicture(QStringLiteral("PicLogo") + QLatin1String(suffix), logo);
        preparer.LoadPicture(QStringLiteral("picQRCode") + QLatin1String(suffix), code);
    }
    PreparedReport report;
    for (const QString &label : Labels) {
        // The label is set before each Prepare so each copy carries its own. Clear empties the
        // report for the first copy and Append adds the next two, so the report ends with the
        // pages of all three.
        preparer.SetText(QStringLiteral("mmLian1"), label);
        preparer.Prepare(report, label == Labels.first() ? ReportPreparer::Mode::Clear
                                                         : ReportPreparer::Mode::Append);
    }
    // Lets main build the direct drawing from exactly the pages this run produced.
    if (keep)
        *keep = report;
    // Writing the PDF is inside the timed span, as it is for RenderDirectly.
    return ReportRenderer::WritePdf(report, pdf);
}

// The same drawing without the engine: what a program would do that placed every text,
// picture and rule of this receipt by hand.
struct DirectPage
{
    // main divides the prepared page's Width and Height by 100, e.g. 21000 becomes 210 mm.
    QSizeF Paper; // millimetres
    QList<PreparedItem> Items;
};

// Both images are decoded on every call so that, like the engine, each timed run pays for loading
// pictures. Each page's layout is set before begin or newPage so the page that opens gets that
// size; FullPageMode with zero margins puts item coordinates at the paper edge.
bool RenderDirectly(const QList<DirectPage> &pages, const QString &logoPath, const QString &codePath,
                    const QString &pdf)
{
    const QImage logo(logoPath);
    const QImage code(codePath);
    QPdfWriter writer(pdf);
    QPainter painter;
    for (const DirectPage &page : pages) {
        QPageLayout layout(QPageSize(page.Paper, QPageSize::Millimeter), QPageLayout::Portrait, QMarginsF());
        layout.setMode(QPageLayout::FullPageMode);
        writer.setPageLayout(layout);
        // The first page starts the painter on the writer; later pages call newPage instead.
        // Either failing ends the run with false.
        if (!painter.isActive() ? !painter.begin(&writer) : !writer.newPage())
            return false;
        // Items are in hundredths of a millimetre and an inch is 2540 of them. At QPdfWriter's
        // default 1200 dpi the scale is about 0.472, so a 5000-wide item (50 mm) spans about 2362
        // dots.
        const double scale = writer.logicalDpiX() / 2540.0;
        for (const PreparedItem &prepared : page.Items) {
            const ReportItem &item = prepared.Item;
            const QRectF box(item.X * scale, item.Y * scale, item.Width * scale, item.Height * scale);
            QPen pen(item.LineColor);
            // At least one device unit wide, so a rule of width zero is still drawn.
            pen.setWidthF(std::max(1.0, item.LineWidth * scale));
            if (item.Kind == ItemKind::Text) {
                if (item.Fill.isValid())
                    painter.fillRect(box, item.Fill);
                QFont font(item.Font.Family);
                // Sizes are stored in hundredths of a point: 1050 becomes 10.5 pt.
                font.setPointSizeF(item.Font.Size / 100.0);
                font.setBold(item.Font.Bold);
                painter.setFont(font);
                painter.setPen(item.Color);
                // Every text is centred and word-wrapped, whatever the item itself specifies.
                painter.drawText(box, Qt::AlignCenter | Qt::TextWordWrap, item.Text);
                if (item.Borders != NoBorder) {
                    painter.setPen(pen);
                    painter.setBrush(Qt::NoBrush);
                    painter.drawRect(box);
                }
            } else if (item.Kind == ItemKind::Picture) {
                // The comparison is case-sensitive: PicLogo names start with 'P' and get the logo,
                // while picQRCode names start with 'p' and get the code.
                painter.drawImage(box, item.Name.startsWith(u'P') ? logo : code);
            } else {
                // A Line goes corner to corner, so a horizontal rule is a box of zero height.
                // Every other kind is drawn as an outline rectangle.
                painter.setPen(pen);
                if (item.Kind == ItemKind::Line)
                    painter.drawLine(box.topLeft(), box.bottomRight());
                else
                    painter.drawRect(box);
            }
        }
    }
    // Ending the painter finishes the PDF; its result is the run's success.
    return painter.end();
}

// Wall time in milliseconds with nanosecond resolution. A failed run exits the process with 1, so
// no time is ever printed for a render that failed.
double Milliseconds(const std::function<bool()> &run)
{
    QElapsedTimer timer;
    timer.start();
    if (!run()) {
        std::fprintf(stderr, "rendering failed\n");
        std::exit(1);
    }
    return double(timer.nsecsElapsed()) / 1e6;
}

} // namespace

int main(int argc, char **argv)
{
    // Falls back to offscreen only when the variable is unset, so a display still runs when one is
    // asked for.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    // A non-number or a value below 1 becomes 1 before PairsAtLeast applies its floor.
    const int repetitions = PairsAtLeast(argc > 1 ? std::max(1, QString::fromLocal8Bit(argv[1]).toInt()) : 30);

    // Removed at the end of main, together with the pictures and both PDFs.
    QTemporaryDir folder;
    const QString logo = SavePicture(folder, QStringLiteral("logo.png"), QSize(440, 240));
    const QString code = SavePicture(folder, QStringLiteral("qrcode.png"), QSize(330, 330));
    const QString enginePdf = folder.filePath(QStringLiteral("engine.pdf"));
    const QString directPdf = folder.filePath(QStringLiteral("direct.pdf"));

    // Timed apart from the pairs; it also keeps the report that the direct pages are built from.
    PreparedReport prepared;
    const double first = Milliseconds([&] { return RenderWithEngine(logo, code, enginePdf, &prepared); });
    QList<DirectPage> pages;
    // Width and Height are in hundredths of a millimetre, so dividing by 100 gives the millimetres
    // DirectPage expects.
    for (const PreparedPage &page : prepared.Pages()) {
        DirectPage direct{QSizeF(page.Width / 100.0, page.Height / 100.0), page.Items};
        for (PreparedItem &item : direct.Items)
            item.Picture = QImage(); // loaded again by the direct drawing, as the engine does
        pages.append(direct);
    }
    // The time is discarded so both sides enter the pairs with their caches filled.
    Milliseconds([&] { return RenderDirectly(pages, logo, code, directPdf); }); // its own first run

    // Engine and direct runs alternate, each pair giving one ratio; later engine runs keep no
    // report.
    const PairTimes times = Interleave(
        repetitions, [&] { return Milliseconds([&] { return RenderWithEngine(logo, code, enginePdf); }); },
        [&] { return Milliseconds([&] { return RenderDirectly(pages, logo, code, directPdf); }); });
    // The page count comes from the first engine run.
    std::printf("render_pages %lld pages\n", static_cast<long long>(prepared.Pages().size()));
    PrintFigure("render_first_in_process", {first}, "ms", "");
    PrintPairs(-1, "render_with_engine", "direct_qpainter_same_drawing", "ratio_render_to_direct", times, "ms",
               "goal", 3);
    // Exit 0 means the goal is met, 2 means it is missed, and 1 means a render failed.
    return times.Meets(3) ? 0 : 2;
}
