#include "ReceiptPrinting.h"

#include "common/MessageBoxes.h"
#include "core/ui/FileDialogs.h"
#include "printing/PrintOptions.h"
#include "printing/ReceiptPdf.h"
#include "printing/ReceiptPrintData.h"
#include "report/ReportRenderer.h"
#include "report/ReportTemplate.h"
#include "report/TemplateList.h"

#include <QAction>
#include <QComboBox>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QIcon>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QScreen>
#include <QWidget>

#include <algorithm>

// The pictures sit in this static library, where nothing else would pull them in.
static void InitPreviewQrc()
{
    Q_INIT_RESOURCE(preview);
}

namespace {

const QString PrinterFailedText = QStringLiteral("打印机没有准备好，收据没有打印");
const QString NoTemplateText = QStringLiteral("没有选择收据模板，收据没有打印");
const QString NoDataText = QStringLiteral("无法读取收据或打印设置，收据没有打印");

// The dialog's own toolbar pictures are bitmaps of 24 and 32 pixels, soft on a screen scaled
// to 150 % or 200 %; ours are SVG drawings of the same things. Most of the dialog's actions
// have no object name, so each is known by its text, in the language Qt's own texts are in.
void UseSharpToolbarPictures(QPrintPreviewDialog *dialog)
{
    static const bool loaded = (InitPreviewQrc(), true);
    Q_UNUSED(loaded);
    static const QList<QPair<const char *, const char *>> pictures{
        {"Fit width", "fit-width"},
        {"Fit page", "fit-page"},
        {"Zoom in", "zoom-in"},
        {"Zoom out", "zoom-out"},
        {"Portrait", "layout-portrait"},
        {"Landscape", "layout-landscape"},
        {"First page", "go-first"},
        {"Previous page", "go-previous"},
        {"Next page", "go-next"},
        {"Last page", "go-last"},
        {"Show single page", "view-page-one"},
        {"Show facing pages", "view-page-sided"},
        {"Show overview of all pages", "view-page-multi"},
        {"Print", "print"},
        {"Page setup", "page-setup"},
    };
    const QList<QAction *> actions = dialog->findChildren<QAction *>();
    for (const auto &[text, picture] : pictures) {
        const QString shown = QCoreApplication::translate("QPrintPreviewDialog", text);
        for (QAction *action : actions) {
            if (action->text() == shown && !action->icon().isNull())
                action->setIcon(QIcon(QStringLiteral(":/preview/%1.svg").arg(QLatin1String(picture))));
        }
    }
}

// Comes first among the dialog's bases, so the printer exists before the dialog is built
// and outlives everything the dialog tears down.
struct PreviewPrinter
{
    QPrinter Printer{QPrinter::HighResolution};
};

// Previews on a printer of its own: the dialog's default one works at screen resolution,
// and the pages printed from it would be no finer than the screen.
class ReceiptPreviewDialog : private PreviewPrinter, public QPrintPreviewDialog
{
public:
    ReceiptPreviewDialog(const PreparedReport &report, QWidget *parent)
        : QPrintPreviewDialog(&Printer, parent)
        , FReport(report)
    {
        setObjectName(QStringLiteral("frmPrintPreview"));
        setWindowTitle(QStringLiteral("打印预览"));
        // The print button goes through the printer dialog, which starts from this count;
        // a printer that makes copies itself then receives the pages once.
        Printer.setCopyCount(FReport.CopyCount());
        Printer.setCollateCopies(true);
        connect(this, &QPrintPreviewDialog::paintRequested, this, [this](QPrinter *target) {
            if (!PaintReceiptPages(FReport, *target))
                FPrintFailed = true;
        });

        const QScreen *screen
            = parent && parent->screen() ? parent->screen() : QGuiApplication::primaryScreen();
        if (screen) {
            const QRect area = screen->availableGeometry();
            resize(area.size() * 0.8);
            move(area.center() - rect().center());
        }
        // Receipts are wide and short: as wide as the window, they read like paper. Through
        // the dialog's own action, so its toolbar shows the mode that is on.
        // The zoom box is sized for a few characters and cut "114.4%" to "14.4%"; it gets
        // room for the largest zoom it accepts ("1000.0%") and its drop-down arrow.
        if (auto *zoom = findChild<QComboBox *>()) {
            zoom->setMinimumContentsLength(9);
            zoom->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
        }
        UseSharpToolbarPictures(this);
        if (auto *fitWidth = findChild<QAction *>(QStringLiteral("fitWidthAction")))
            fitWidth->trigger();
        else if (auto *view = findChild<QPrintPreviewWidget *>())
            view->setZoomMode(QPrintPreviewWidget::FitToWidth);
    }

    bool PrintFailed() const { return FPrintFailed; }

private:
    PreparedReport FReport;
    bool FPrintFailed = false;
};

class QtReceiptPrintDialogs : public ReceiptPrintDialogs
{
public:
    QString Preview(const PreparedReport &report, QWidget *parent) override
    {
        ReceiptPreviewDialog dialog(report, parent);
        dialog.exec();
        return dialog.PrintFailed() ? PrinterFailedText : QString();
    }

    QString Print(const PreparedReport &report, QWidget *parent) override
    {
        QPrinter printer(QPrinter::HighResolution);
        printer.setCopyCount(report.CopyCount());
        printer.setCollateCopies(true);
        QPrintDialog dialog(&printer, parent);
        dialog.setMinMax(1, std::max(1, int(report.Pages().size())));
        if (dialog.exec() != QDialog::Accepted)
            return QString();
        return PrintReceiptPages(report, printer) ? QString() : PrinterFailedText;
    }
};

std::unique_ptr<ReceiptPrintDialogs> &InstalledDialogs()
{
    static std::unique_ptr<ReceiptPrintDialogs> dialogs;
    return dialogs;
}

ReceiptPrintDialogs &Dialogs()
{
    std::unique_ptr<ReceiptPrintDialogs> &dialogs = InstalledDialogs();
    if (!dialogs)
        dialogs = std::make_unique<QtReceiptPrintDialogs>();
    return *dialogs;
}

// The made-up receipt under the hotel's own title, pictures and bottom remark, so a
// template looks in the preview as it will on paper.
ReceiptPrintData TemplateSampleData()
{
    ReceiptPrintData data = SampleReceiptPrintData(3);
    if (std::optional<DataSet> stored = ReadPrintSettingsData(); stored && stored->RowCount() > 0)
        data.Settings = *std::move(stored);
    return data;
}

void ShowTemplatePreview(const PreparedReceipt &prepared, QWidget *parent)
{
    if (!prepared.Problem.isEmpty()) {
        ShowErrorBox(prepared.Problem);
        return;
    }
    const QString problem = Dialogs().Preview(prepared.Report, parent);
    if (!problem.isEmpty())
        ShowErrorBox(problem);
}

} // namespace

void SetReceiptPrintDialogs(std::unique_ptr<ReceiptPrintDialogs> dialogs)
{
    InstalledDialogs() = std::move(dialogs);
}

QString ShowPreparedReport(const PreparedReport &report, bool preview, QWidget *parent)
{
    return preview ? Dialogs().Preview(report, parent) : Dialogs().Print(report, parent);
}

QString PrintReceipt(const QString &receiptNumber, const QString &templateName, bool preview, QWidget *parent)
{
    // Without a usable template the preview opens empty, as it always has, and the status
    // bar names the reason; nothing goes to the printer.
    auto problem = [&](const QString &text, const PreparedReport &empty) {
        if (preview)
            Dialogs().Preview(empty, parent);
        return text;
    };
    if (templateName.trimmed().isEmpty())
        return problem(NoTemplateText, PreparedReport());
    const std::optional<ReceiptPrintData> data = ReadReceiptPrintData(receiptNumber);
    if (!data)
        return NoDataText;
    const PrintOptions options = ReadPrintOptions();
    // Printed all the same, unshifted: a receipt is needed now, but the desk must know
    // why it does not sit on the pre-printed form.
    if (!options.OffsetProblems.isEmpty())
        ShowErrorBox(options.OffsetProblems.join(u'\n'));
    const PreparedReceipt prepared = PrepareReceiptReport(TemplateFilePath(templateName), *data, options);
    if (!prepared.Problem.isEmpty())
        return problem(prepared.Problem, prepared.Report);
    return preview ? Dialogs().Preview(prepared.Report, parent) : Dialogs().Print(prepared.Report, parent);
}

void SaveReceiptAsPdf(const QString &receiptNumber, const QString &templateName, const QString &title,
                      QWidget *parent)
{
    if (receiptNumber.isEmpty())
        return;
    const QString path = ChooseSaveFile(parent, title, ProposedExportPath(ReceiptPdfFileName(receiptNumber)),
                                        QStringLiteral("PDF文件 (*.pdf)"), QStringLiteral("pdf"));
    if (path.isEmpty())
        return;
    const QString problem = WriteReceiptPdf(receiptNumber, templateName, path);
    if (!problem.isEmpty()) {
        ShowErrorBox(problem);
        return;
    }
    ShowDoneBox(QStringLiteral("导出成功！"));
}

void PreviewTemplate(const QString &templatePath, QWidget *parent)
{
    ShowTemplatePreview(PrepareReceiptReport(templatePath, TemplateSampleData(), ReadPrintOptions()), parent);
}

void PreviewTemplate(const ReportTemplate &report, QWidget *parent)
{
    ShowTemplatePreview(PrepareReceiptReport(report, TemplateSampleData(), ReadPrintOptions()), parent);
}

bool PaintReceiptPages(const PreparedReport &report, QPrinter &printer, int repeat)
{
    const QPageRanges ranges = printer.pageRanges();
    if (printer.printRange() != QPrinter::PageRange || ranges.isEmpty())
        return ReportRenderer::Print(report, printer, repeat);
    PreparedReport chosen;
    chosen.SetCopyCount(report.CopyCount());
    for (qsizetype index = 0; index < report.Pages().size(); ++index)
        if (ranges.contains(int(index + 1)))
            chosen.AppendPage(report.Pages().at(index));
    return ReportRenderer::Print(chosen, printer, repeat);
}

bool PrintReceiptPages(const PreparedReport &report, QPrinter &printer)
{
    const int repeat = printer.supportsMultipleCopies() ? 1 : std::max(1, printer.copyCount());
    return PaintReceiptPages(report, printer, repeat);
}

QPrintPreviewDialog *NewReceiptPreviewDialog(const PreparedReport &report, QWidget *parent)
{
    return new ReceiptPreviewDialog(report, parent);
}
