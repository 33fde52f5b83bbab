#pragma once

#include "report/PreparedReport.h"

#include <QImage>
#include <QString>
#include <QStringList>

class QPagedPaintDevice;
class QPainter;
class QPaintDevice;

// Draws prepared pages with QPainter on any device: millimetres become device units once,
// from the device's logical DPI. Text is laid out once at a fixed resolution, unhinted,
// and drawn scaled to the device, so a font size is exact and a text has the same width
// and the same line breaks in a preview, in a PDF and on a printer of any resolution.
// The page's print offset shifts everything.
//
// Preview: in QPrintPreviewDialog::paintRequested(QPrinter *printer), call
// ReportRenderer::Print(report, *printer). Printing: set printer.setCopyCount(
// report.CopyCount()) and call Print(report, printer); for a device that cannot make
// copies itself (a PDF file, a printer whose supportsMultipleCopies() is false), pass
// report.CopyCount() as repeat instead.
class ReportRenderer
{
public:
    // How a text item is printed. A text never leaves its box: a shrinking text gets
    // smaller, down to 5 pt; what is still too wide then wraps within the box; what does
    // not fit in the box's height is cut, its last line ending in "…".
    struct TextFit
    {
        double Points = 0;
        QStringList Lines;
        bool Cut = false;
    };
    static TextFit FitText(const ReportItem &item);

    // The painter's origin must be the paper's top-left corner (what Print and PageImage
    // arrange; for a QPrinter of your own, full-page mode). An inactive painter draws nothing.
    void DrawPage(const PreparedPage &page, QPainter &painter);

    // The page on a white picture of the given resolution.
    static QImage PageImage(const PreparedPage &page, int dotsPerInch);

    // Every page on the device, each with its own paper size and no margins, the whole
    // document repeat times. False when the device cannot be painted on (a PDF file that
    // cannot be written, a printer that is not ready).
    static bool Print(const PreparedReport &report, QPagedPaintDevice &device, int repeat = 1);
    static bool WritePdf(const PreparedReport &report, const QString &fileName, QString *error = nullptr);

private:
    void DrawText(const PreparedItem &prepared, const QRectF &box, QPainter &painter, double dotsPerInch);
    void DrawBorders(const ReportItem &item, const QRectF &box, QPainter &painter, double dotsPerInch);
};
