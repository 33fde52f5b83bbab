#pragma once

#include "report/PreparedReport.h"

#include <QFont>
#include <QHash>
#include <QImage>
#include <QString>

class QPagedPaintDevice;
class QPainter;
class QPaintDevice;

// Draws prepared pages with QPainter on any device, in that device's own resolution:
// millimetres become device units once, from the device's logical DPI, and fonts are
// sized in points for the device, so a receipt comes out the same on a printer, in a PDF
// and in a picture, whatever the screen. The page's print offset shifts everything.
//
// Preview: in QPrintPreviewDialog::paintRequested(QPrinter *printer), call
// ReportRenderer::Print(report, *printer). Printing: set printer.setCopyCount(
// report.CopyCount()) and call Print(report, printer); for a device that cannot make
// copies itself (a PDF file, a printer whose supportsMultipleCopies() is false), pass
// report.CopyCount() as repeat instead.
class ReportRenderer
{
public:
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
    QFont DeviceFont(const ReportFont &font, QPaintDevice *device);
    void DrawText(const PreparedItem &prepared, const QRectF &box, QPainter &painter, double dotsPerInch);
    void DrawBorders(const ReportItem &item, const QRectF &box, QPainter &painter, double dotsPerInch);

    QHash<QString, QFont> FFonts;
};
