#include "ReportRenderer.h"

#include <QFont>
#include <QFontDatabase>
#include <QFontMetricsF>
#include <QGlyphRun>
#include <QHash>
#include <QMutex>
#include <QPageLayout>
#include <QPageSize>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QPainterPath>
#include <QPdfWriter>
#include <QRawFont>
#include <QTextBoundaryFinder>
#include <QTextLayout>

#include <algorithm>
#include <cmath>

namespace {

// Text shrunk to fit never goes below this: smaller than 5 pt is not legible on a receipt.
constexpr double SmallestShrunkPoints = 5.0;
constexpr double ShrinkStepPoints = 0.5;

// Every text is laid out at this resolution, whatever the device: sizes in points then
// become exact pixel sizes, an advance is known to a 1200th of an inch (0.02 mm), and a
// line breaks at the same character in a 96-dpi preview and on a 600-dpi printer.
constexpr double LayoutDpi = 1200.0;
// A 100th of a millimetre in layout units: what a measured width may exceed its box by.
constexpr double LayoutSlack = LayoutDpi / 2540.0;

const QString Ellipsis = QStringLiteral("…");

QPaintDevice *LayoutDevice()
{
    static QImage device = [] {
        QImage image(1, 1, QImage::Format_RGB32);
        const int dotsPerMetre = qRound(LayoutDpi / 0.0254);
        image.setDotsPerMeterX(dotsPerMetre);
        image.setDotsPerMeterY(dotsPerMetre);
        return image;
    }();
    return &device;
}

// The Noto CJK fonts draw well but map back badly in a PDF written by Qt: a glyph shared by
// 日 and the Kangxi radical ⽇ reads as the radical, and digits shaped after Latin letters
// read as nothing, so an archived receipt could not be found by its number. Templates that
// still name them (older copies of the shipped ones) print with the fonts that map.
QString PrintedFamily(const QString &family)
{
    if (family.startsWith(QStringLiteral("Noto Sans CJK"), Qt::CaseInsensitive))
        return SansFamily;
    if (family.startsWith(QStringLiteral("Noto Serif CJK"), Qt::CaseInsensitive))
        return SerifFamily;
    return family;
}

// Whether the family has a bold face of its own. The CJK fonts that map back well in a
// PDF have none, and Qt makes up the bold of such a font by drawing every glyph a second
// time a little to the right: a PDF reader that copies both gives each text twice, and a
// centred title sits off centre. Those fonts print regular and are thickened by
// DrawEmboldened instead.
bool HasBoldFace(const QString &family)
{
    static QMutex lock;
    static QHash<QString, bool> known;
    const QMutexLocker locker(&lock);
    const auto found = known.constFind(family);
    if (found != known.constEnd())
        return *found;
    bool bold = false;
    for (const QString &style : QFontDatabase::styles(family))
        bold = bold || QFontDatabase::weight(family, style) >= QFont::DemiBold;
    known.insert(family, bold);
    return bold;
}

bool Emboldened(const ReportFont &font)
{
    return font.Bold && !HasBoldFace(PrintedFamily(font.Family));
}

// How much a made-up bold widens each stroke: a 24th of the size, as FreeType thickens
// outlines for a bold it has no face for.
constexpr double EmboldenedStrokeOfSize = 1.0 / 24.0;

QFont LayoutFont(const ReportFont &font, double points)
{
    QFont result(PrintedFamily(font.Family));
    result.setPointSizeF(points);
    result.setBold(font.Bold && !Emboldened(font));
    result.setItalic(font.Italic);
    result.setUnderline(font.Underline);
    // Hinted outlines snap to the pixel grid of one resolution; unhinted ones scale.
    result.setHintingPreference(QFont::PreferNoHinting);
    return QFont(result, LayoutDevice());
}

// One line shaped at the layout resolution, with design metrics: no advance is rounded.
class ShapedLine
{
public:
    ShapedLine(const QString &text, const QFont &font)
        : FLayout(text, font, LayoutDevice())
    {
        QTextOption option;
        option.setWrapMode(QTextOption::NoWrap);
        option.setUseDesignMetrics(true);
        FLayout.setTextOption(option);
        FLayout.beginLayout();
        FLine = FLayout.createLine();
        if (FLine.isValid()) {
            FLine.setLineWidth(1e9);
            FLine.setPosition(QPointF());
        }
        FLayout.endLayout();
    }
    double Width() const { return FLine.isValid() ? FLine.naturalTextWidth() : 0.0; }
    void Draw(QPainter &painter, const QPointF &topLeft) const { FLayout.draw(&painter, topLeft); }
    // Draws the text once, then strokes the outlines of its glyphs with a pen of the given
    // width: a bold of even weight on both sides of every stem, so the text keeps its
    // place, and a PDF's text layer holds each character once (the stroke is a drawing,
    // not text).
    void DrawEmboldened(QPainter &painter, const QPointF &topLeft, double strokeWidth) const
    {
        FLayout.draw(&painter, topLeft);
        QPainterPath outlines;
        for (const QGlyphRun &run : FLayout.glyphRuns()) {
            const QRawFont font = run.rawFont();
            const QList<quint32> glyphs = run.glyphIndexes();
            const QList<QPointF> positions = run.positions();
            for (qsizetype i = 0; i < glyphs.size() && i < positions.size(); ++i)
                outlines.addPath(font.pathForGlyph(glyphs[i]).translated(positions[i]));
        }
        if (outlines.isEmpty())
            return;
        QPen pen(painter.pen().color(), strokeWidth, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
        painter.save();
        painter.setRenderHint(QPainter::Antialiasing, true);
        painter.strokePath(outlines.translated(topLeft), pen);
        painter.restore();
    }

private:
    QTextLayout FLayout;
    QTextLine FLine;
};

// The lines of a text: its own line breaks, and with wrap also breaks at the width
// (between words, or between any two characters where a word is wider than the box).
QStringList BreakLines(const QString &text, const QFont &font, double width, bool wrap)
{
    QStringList lines;
    for (const QString &paragraph : text.split(u'\n')) {
        if (!wrap || paragraph.isEmpty()) {
            lines.append(paragraph);
            continue;
        }
        QTextLayout layout(paragraph, font, LayoutDevice());
        QTextOption option;
        option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
        option.setUseDesignMetrics(true);
        layout.setTextOption(option);
        layout.beginLayout();
        for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
            line.setLineWidth(std::max(width, 1.0));
            QString part = paragraph.mid(line.textStart(), line.textLength());
            while (part.size() > 1 && part.back() == u' ')
                part.chop(1);
            lines.append(part);
        }
        layout.endLayout();
    }
    return lines;
}

double LineHeight(const QFont &font)
{
    const QFontMetricsF metrics(font, LayoutDevice());
    return metrics.ascent() + metrics.descent();
}

// A copy label runs down the edge of a receipt one character under the other, as
// receipt books print it; a blank ("① 存根联") would leave a whole empty line there.
QString Stacked(const QString &text)
{
    QString stacked;
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    qsizetype start = 0;
    for (qsizetype end = finder.toNextBoundary(); end >= 0; end = finder.toNextBoundary()) {
        const QStringView character = QStringView(text).mid(start, end - start);
        start = end;
        if (character.trimmed().isEmpty())
            continue;
        if (!stacked.isEmpty())
            stacked += u'\n';
        stacked += character;
    }
    return stacked;
}

// The longest start of text that fits with "…" after it, cut between graphemes.
QString Elided(const QString &text, const QFont &font, double width)
{
    QList<qsizetype> boundaries;
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    for (qsizetype end = finder.toNextBoundary(); end >= 0; end = finder.toNextBoundary())
        boundaries.append(end);
    qsizetype low = 0; // boundaries[low - 1] fits; 0: nothing but the ellipsis
    qsizetype high = boundaries.size();
    while (low < high) {
        const qsizetype middle = (low + high + 1) / 2;
        if (ShapedLine(text.left(boundaries[middle - 1]) + Ellipsis, font).Width() <= width + LayoutSlack)
            low = middle;
        else
            high = middle - 1;
    }
    QString kept = low == 0 ? QString() : text.left(boundaries[low - 1]);
    while (kept.endsWith(u' '))
        kept.chop(1);
    return kept + Ellipsis;
}

QPen StrokePen(const ReportItem &item, double dotsPerInch)
{
    // Whole device pixels: a rule of 1.2 pixels would come out one pixel wide in one cell
    // and two in the next, and a ruled table would look patchy.
    QPen pen(item.LineColor);
    pen.setWidthF(std::max(std::round(HundredthsToDevice(item.LineWidth, dotsPerInch)), 1.0));
    pen.setStyle(item.Style == LineStyle::Dash  ? Qt::DashLine
                 : item.Style == LineStyle::Dot ? Qt::DotLine
                                                : Qt::SolidLine);
    pen.setCapStyle(Qt::SquareCap);
    pen.setJoinStyle(Qt::MiterJoin);
    return pen;
}

} // namespace

ReportRenderer::TextFit ReportRenderer::FitText(const ReportItem &item)
{
    TextFit fit;
    if (item.Text.isEmpty())
        return fit;
    const QString text = item.Vertical ? Stacked(item.Text) : item.Text;
    const double width = HundredthsToDevice(item.Width - 2 * item.Padding, LayoutDpi);
    const double height = HundredthsToDevice(item.Height, LayoutDpi);

    QList<double> sizes{item.Font.Size / 100.0};
    if (item.ShrinkToFit) {
        for (double points = sizes.first() - ShrinkStepPoints; points > SmallestShrunkPoints;
             points -= ShrinkStepPoints)
            sizes.append(points);
        if (sizes.last() > SmallestShrunkPoints)
            sizes.append(SmallestShrunkPoints);
    }
    // A single line may be taller than its box (the line box of CJK type is nearly one
    // and a half times its size, most of it empty); more lines must fit in the box.
    auto fits = [&](const QStringList &lines, const QFont &font) {
        if (lines.size() > 1 && lines.size() * LineHeight(font) > height + LayoutSlack)
            return false;
        for (const QString &line : lines)
            if (ShapedLine(line, font).Width() > width + LayoutSlack)
                return false;
        return true;
    };
    QFont font;
    for (const double points : sizes) {
        font = LayoutFont(item.Font, points);
        fit.Points = points;
        fit.Lines = BreakLines(text, font, width, item.WordWrap);
        if (fits(fit.Lines, font))
            return fit;
    }

    // Still too large at the smallest size: wrap within the box, then cut what is left.
    fit.Lines = BreakLines(text, font, width, true);
    const int room = std::max(1, int((height + LayoutSlack) / LineHeight(font)));
    if (fit.Lines.size() > room) {
        fit.Lines = fit.Lines.first(room);
        fit.Lines.last() = Elided(fit.Lines.last(), font, width);
        fit.Cut = true;
    }
    return fit;
}

void ReportRenderer::DrawText(const PreparedItem &prepared, const QRectF &box, QPainter &painter,
                              double dotsPerInch)
{
    const ReportItem &item = prepared.Item;
    const TextFit fit = FitText(item);
    if (fit.Lines.isEmpty())
        return;
    const QFont font = LayoutFont(item.Font, fit.Points);
    const double lineHeight = LineHeight(font);
    const bool emboldened = Emboldened(item.Font);
    const double strokeWidth = fit.Points * LayoutDpi / 72.0 * EmboldenedStrokeOfSize;
    const double scale = dotsPerInch / LayoutDpi;
    const double padding = HundredthsToDevice(item.Padding, LayoutDpi);
    const QRectF area = QRectF(0, 0, box.width() / scale, box.height() / scale)
                            .adjusted(padding, padding, -padding, -padding);
    const double block = fit.Lines.size() * lineHeight;
    double top = item.VAlign == VerticalAlignment::Middle   ? area.top() + (area.height() - block) / 2
                 : item.VAlign == VerticalAlignment::Bottom ? area.bottom() - block
                                                            : area.top();
    const HorizontalAlignment align = item.Vertical ? HorizontalAlignment::Center : item.Align;

    painter.save();
    painter.setClipRect(box, Qt::IntersectClip);
    painter.translate(box.topLeft());
    painter.scale(scale, scale);
    painter.setPen(item.Color);
    for (const QString &text : fit.Lines) {
        const ShapedLine line(text, font);
        const double left = align == HorizontalAlignment::Center
                                ? area.left() + (area.width() - line.Width()) / 2
                            : align == HorizontalAlignment::Right ? area.right() - line.Width()
                                                                  : area.left();
        if (emboldened)
            line.DrawEmboldened(painter, QPointF(left, top), strokeWidth);
        else
            line.Draw(painter, QPointF(left, top));
        top += lineHeight;
    }
    painter.restore();
}

void ReportRenderer::DrawBorders(const ReportItem &item, const QRectF &box, QPainter &painter,
                                 double dotsPerInch)
{
    if (item.Borders == NoBorder)
        return;
    painter.setPen(StrokePen(item, dotsPerInch));
    if (item.Borders == AllBorders) {
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(box);
        return;
    }
    if (item.Borders & LeftBorder)
        painter.drawLine(box.topLeft(), box.bottomLeft());
    if (item.Borders & TopBorder)
        painter.drawLine(box.topLeft(), box.topRight());
    if (item.Borders & RightBorder)
        painter.drawLine(box.topRight(), box.bottomRight());
    if (item.Borders & BottomBorder)
        painter.drawLine(box.bottomLeft(), box.bottomRight());
}

void ReportRenderer::DrawPage(const PreparedPage &page, QPainter &painter)
{
    if (!painter.isActive())
        return;
    const double dotsPerInch = painter.device()->logicalDpiX();
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setRenderHint(QPainter::TextAntialiasing, true);
    painter.setRenderHint(QPainter::SmoothPixmapTransform, true);
    auto device = [&](int hundredths) {
        return HundredthsToDevice(hundredths, dotsPerInch);
    };

    for (const PreparedItem &prepared : page.Items) {
        const ReportItem &item = prepared.Item;
        const QRectF box(device(item.X + page.OffsetX), device(item.Y + page.OffsetY), device(item.Width),
                         device(item.Height));
        switch (item.Kind) {
        case ItemKind::Text:
            if (item.Fill.isValid())
                painter.fillRect(box, item.Fill);
            DrawText(prepared, box, painter, dotsPerInch);
            DrawBorders(item, box, painter, dotsPerInch);
            break;
        case ItemKind::Picture:
            if (item.Fill.isValid())
                painter.fillRect(box, item.Fill);
            if (!prepared.Picture.isNull() && !box.isEmpty()) {
                QRectF target = box;
                if (item.Fit == PictureFit::KeepAspect) {
                    const QSizeF size
                        = QSizeF(prepared.Picture.size()).scaled(box.size(), Qt::KeepAspectRatio);
                    target = QRectF(QPointF(), size);
                    target.moveCenter(box.center());
                }
                painter.drawImage(target, prepared.Picture);
            }
            DrawBorders(item, box, painter, dotsPerInch);
            break;
        case ItemKind::Line:
            painter.setPen(StrokePen(item, dotsPerInch));
            painter.drawLine(box.topLeft(), box.bottomRight());
            break;
        case ItemKind::Rectangle:
            painter.setPen(StrokePen(item, dotsPerInch));
            painter.setBrush(item.Fill.isValid() ? QBrush(item.Fill) : QBrush(Qt::NoBrush));
            painter.drawRect(box);
            break;
        }
    }
    painter.restore();
}

QImage ReportRenderer::PageImage(const PreparedPage &page, int dotsPerInch)
{
    const int width = qRound(HundredthsToDevice(page.Width, dotsPerInch));
    const int height = qRound(HundredthsToDevice(page.Height, dotsPerInch));
    QImage image(std::max(width, 1), std::max(height, 1), QImage::Format_RGB32);
    const int dotsPerMetre = qRound(dotsPerInch / 0.0254);
    image.setDotsPerMeterX(dotsPerMetre);
    image.setDotsPerMeterY(dotsPerMetre);
    image.fill(Qt::white);
    QPainter painter(&image);
    ReportRenderer().DrawPage(page, painter);
    return image;
}

bool ReportRenderer::Print(const PreparedReport &report, QPagedPaintDevice &device, int repeat)
{
    ReportRenderer renderer;
    QPainter painter;
    for (int copy = 0; copy < std::max(repeat, 1); ++copy) {
        for (const PreparedPage &page : report.Pages()) {
            const QPageSize size(QSizeF(page.Width / 100.0, page.Height / 100.0), QPageSize::Millimeter,
                                 QString(), QPageSize::ExactMatch);
            QPageLayout layout(size, QPageLayout::Portrait, QMarginsF());
            layout.setMode(QPageLayout::FullPageMode);
            // A print preview refuses a new layout once painting has begun; the pages of
            // one receipt share their paper, so only a change of paper is passed on.
            if (!painter.isActive() || !device.pageLayout().isEquivalentTo(layout))
                device.setPageLayout(layout);
            if (!painter.isActive()) {
                if (!painter.begin(&device))
                    return false;
            } else if (!device.newPage()) {
                return false;
            }
            renderer.DrawPage(page, painter);
        }
    }
    return !painter.isActive() || painter.end();
}

bool ReportRenderer::WritePdf(const PreparedReport &report, const QString &fileName, QString *error)
{
    QPdfWriter writer(fileName);
    writer.setCreator(QStringLiteral("竹砾票坊"));
    if (Print(report, writer, 1))
        return true;
    if (error)
        *error = QStringLiteral("无法写入 PDF 文件“%1”").arg(fileName);
    return false;
}
