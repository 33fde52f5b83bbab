#include "ReportRenderer.h"

#include <QFontMetricsF>
#include <QPageLayout>
#include <QPageSize>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QPdfWriter>
#include <QTextBoundaryFinder>

#include <algorithm>
#include <cmath>

namespace {

// Text shrunk to fit never goes below this: smaller than 5 pt is not legible on a receipt.
constexpr double SmallestShrunkPoints = 5.0;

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

int AlignmentFlags(const ReportItem &item)
{
    int flags = item.Align == HorizontalAlignment::Center  ? Qt::AlignHCenter
                : item.Align == HorizontalAlignment::Right ? Qt::AlignRight
                                                           : Qt::AlignLeft;
    flags |= item.VAlign == VerticalAlignment::Middle   ? Qt::AlignVCenter
             : item.VAlign == VerticalAlignment::Bottom ? Qt::AlignBottom
                                                        : Qt::AlignTop;
    if (item.Vertical)
        flags = (flags & Qt::AlignVertical_Mask) | Qt::AlignHCenter;
    if (item.WordWrap)
        flags |= Qt::TextWordWrap;
    return flags | Qt::TextDontClip;
}

} // namespace

QFont ReportRenderer::DeviceFont(const ReportFont &font, QPaintDevice *device)
{
    const QString key = QStringLiteral("%1|%2|%3%4%5|%6")
                            .arg(font.Family)
                            .arg(font.Size)
                            .arg(int(font.Bold))
                            .arg(int(font.Italic))
                            .arg(int(font.Underline))
                            .arg(device->logicalDpiY());
    if (const auto found = FFonts.constFind(key); found != FFonts.cend())
        return found.value();
    QFont result(font.Family);
    result.setPointSizeF(font.Size / 100.0);
    result.setBold(font.Bold);
    result.setItalic(font.Italic);
    result.setUnderline(font.Underline);
    // Unhinted outlines have the same proportions at every resolution, so a line breaks
    // at the same character on paper, in a PDF and in a preview.
    result.setHintingPreference(QFont::PreferNoHinting);
    result = QFont(result, device);
    FFonts.insert(key, result);
    return result;
}

void ReportRenderer::DrawText(const PreparedItem &prepared, const QRectF &box, QPainter &painter,
                              double dotsPerInch)
{
    const ReportItem &item = prepared.Item;
    if (item.Text.isEmpty())
        return;
    const double padding = HundredthsToDevice(item.Padding, dotsPerInch);
    const QRectF area = box.adjusted(padding, padding, -padding, -padding);
    const QString text = item.Vertical ? Stacked(item.Text) : item.Text;
    const int flags = AlignmentFlags(item);
    QFont font = DeviceFont(item.Font, painter.device());
    if (item.ShrinkToFit) {
        // Width decides for a single line; a wrapped or stacked text must also fit in height.
        const bool checkHeight = item.WordWrap || item.Vertical || text.contains(u'\n');
        for (double points = item.Font.Size / 100.0; points > SmallestShrunkPoints; points -= 0.5) {
            font.setPointSizeF(points);
            // A line box of CJK type is nearly one and a half times its size, most of it
            // empty, so the height may take the padding too.
            const QRectF needed = QFontMetricsF(font, painter.device()).boundingRect(area, flags, text);
            if (needed.width() <= area.width() + 0.5
                && (!checkHeight || needed.height() <= box.height() + 0.5))
                break;
        }
    }
    painter.setFont(font);
    painter.setPen(item.Color);
    painter.drawText(area, flags, text);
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
