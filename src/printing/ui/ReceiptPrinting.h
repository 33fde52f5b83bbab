#pragma once

#include "report/PreparedReport.h"

#include <QString>

#include <memory>

class QPrinter;
class QPrintPreviewDialog;
class QWidget;
class ReportTemplate;

// Prints or previews the stored receipt through the template of that name (a file in
// Data/Template), with the print settings and copy labels read anew. Returns the text for
// the status bar: empty when the receipt was shown or printed (or the operator cancelled
// the printer choice), otherwise what went wrong, such as the template file that is
// missing. A template that cannot be read shows and prints nothing.
QString PrintReceipt(const QString &receiptNumber, const QString &templateName, bool preview,
                     QWidget *parent);

// The preview of printing, over a made-up receipt with three guests and the hotel's own
// print settings, for the designer and the template list. A template that cannot be read
// is reported in an error box.
// Asks where to save the receipt as a PDF (its number as the name, in the folder of the
// last export or the documents) and writes it; says done, or why not. Nothing happens
// without a receipt number or when the operator cancels.
void SaveReceiptAsPdf(const QString &receiptNumber, const QString &templateName, const QString &title,
                      QWidget *parent);

void PreviewTemplate(const QString &templatePath, QWidget *parent);
void PreviewTemplate(const ReportTemplate &report, QWidget *parent);

// Draws the pages once on the printer at the printer's resolution, each on paper of its
// own size; only the pages of a page range chosen in the print dialog. This is what the
// preview shows and what a printer that makes its own copies receives. False when the
// printer cannot be painted on.
bool PaintReceiptPages(const PreparedReport &report, QPrinter &printer, int repeat = 1);
// Prints with the printer's copy count: a printer that makes copies itself is asked for
// them, a device that cannot (a PDF file) gets the pages that many times.
bool PrintReceiptPages(const PreparedReport &report, QPrinter &printer);

// The preview window over its own high-resolution printer (freed with the window), a
// large share of the screen, the page as wide as the window; its print button prints the
// pages with the report's copy count. Not yet shown.
QPrintPreviewDialog *NewReceiptPreviewDialog(const PreparedReport &report, QWidget *parent);

// The two modal windows of printing. Tests install their own, so no test waits on a
// dialog while everything before it runs as it does for the operator.
class ReceiptPrintDialogs
{
public:
    virtual ~ReceiptPrintDialogs() = default;
    // Shows the pages; the operator may print from there. A problem text, or empty.
    virtual QString Preview(const PreparedReport &report, QWidget *parent) = 0;
    // Lets the operator choose the printer, then prints. A problem text, or empty when
    // printed or cancelled.
    virtual QString Print(const PreparedReport &report, QWidget *parent) = 0;
};

// Other prepared pages (a shift report) through the same preview and printer dialogs: a
// problem text, or empty.
QString ShowPreparedReport(const PreparedReport &report, bool preview, QWidget *parent);

// Takes ownership; nullptr puts back the real dialogs.
void SetReceiptPrintDialogs(std::unique_ptr<ReceiptPrintDialogs> dialogs);
