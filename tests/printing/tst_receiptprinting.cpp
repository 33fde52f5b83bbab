/*
 * Drives receipt printing end to end against a scratch application folder: a receipt is stored,
 * print settings are written, then PrintReceipt, PreviewTemplate or PrintReceiptPages is called.
 * DialogsRecorded installs RecordedDialogs for the life of a test, so the prepared report that
 * would reach the preview or printer dialog is captured instead of shown. Texts and PdfPageCount
 * read back what was prepared or written. The last two tests build the real preview dialog and
 * check its pages, zoom, size and toolbar pictures.
 */
#include "PrintingFixture.h"
#include "printing/PrintSettings.h"
#include "printing/ReceiptPrintData.h"
#include "printing/ui/ReceiptPrinting.h"
#include "report/TemplateList.h"
#include "support/FileModes.h"

#include <QAction>
#include <QComboBox>
#include <QGuiApplication>
#include <QLineEdit>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QRegularExpression>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>
#include <QToolBar>

#include <memory>

namespace {

// Name of the template most tests print with; previewDialog reads this same name from the source
// tree's Data/Template folder.
const QString FixedRows = QStringLiteral("三等分（固定行数）");

// Stands in for the preview and the printer dialog: remembers what would have been shown.
class RecordedDialogs : public ReceiptPrintDialogs
{
public:
    struct Shown
    {
        QString Kind;
        PreparedReport Report;
    };
    // Not owned; points at DialogsRecorded::Shown, which must outlive this object.
    QList<Shown> *Log;

    explicit RecordedDialogs(QList<Shown> *log)
        : Log(log)
    {}
    QString Preview(const PreparedReport &report, QWidget *) override
    {
        Log->append({"preview", report});
        // Returning an empty string reports no problem back to the caller, which is why the tests
        // expect PrintReceipt itself to return an empty status.
        return QString();
    }
    QString Print(const PreparedReport &report, QWidget *) override
    {
        Log->append({"print", report});
        return QString();
    }
};

struct DialogsRecorded
{
    QList<RecordedDialogs::Shown> Shown;
    // The recorder is installed on construction and reset to null in the destructor body, so it
    // never writes into Shown after Shown is gone, since members are destroyed only after the body
    // runs.
    DialogsRecorded() { SetReceiptPrintDialogs(std::make_unique<RecordedDialogs>(&Shown)); }
    ~DialogsRecorded() { SetReceiptPrintDialogs(nullptr); }
};

// Collects the non-empty texts of every prepared item with the given name, in page order; a name
// repeated per row, such as the guest name, yields one entry per row.
QStringList Texts(const PreparedPage &page, const QString &itemName)
{
    QStringList texts;
    for (const PreparedItem &item : page.Items)
        if (item.Item.Name == itemName && !item.Item.Text.isEmpty())
            texts.append(item.Item.Text);
    return texts;
}

int PdfPageCount(const QString &fileName)
{
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        return -1;
    // Counts page objects in the raw PDF bytes; the [^s] keeps the /Pages tree node out of the
    // count. Returns -1 when the file cannot be opened, which fails any page-count comparison.
    return int(QString::fromLatin1(file.readAll()).count(QRegularExpression("/Type\\s*/Page[^s]")));
}

} // namespace

class TestReceiptPrinting : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void printReceipt_data()
    {
        QTest::addColumn<bool>("preview");
        QTest::addColumn<QString>("shown");
        QTest::newRow("preview") << true << "preview";
        QTest::newRow("print") << false << "print";
    }

    // The stored receipt reaches the dialog prepared once per copy label, with its copies.
    void printReceipt()
    {
        QFETCH(bool, preview);
        QFETCH(QString, shown);
        PrintingAppDir folder;
        RecordedMessages messages;
        DialogsRecorded dialogs;
        QVERIFY(StorePrintingReceipt("0000001", {PrintingGuest(1, "张三"), PrintingGuest(2, "李四")}));
        // With label two off and label three on, two labels remain, so two pages are expected, the
        // second carrying the third label's caption; PrintCopies becomes the report's copy count
        // rather than extra pages.
        WritePrintIni({{"isLian2", "0"}, {"isLian3", "1"}, {"PrintCopies", "2"}});

        QCOMPARE(PrintReceipt("0000001", FixedRows, preview, nullptr), QString());
        QCOMPARE(dialogs.Shown.size(), 1);
        QCOMPARE(dialogs.Shown.first().Kind, shown);
        const PreparedReport &report = dialogs.Shown.first().Report;
        QCOMPARE(report.Pages().size(), 2);
        QCOMPARE(report.CopyCount(), 2);
        QCOMPARE(Texts(report.Pages().at(1), "mmLian1"), QStringList{"③ 财务联"});
        QCOMPARE(Texts(report.Pages().at(1), "txtGuestName"), QStringList({"张三", "李四"}));
        QVERIFY(messages->Messages.isEmpty());
    }

    // A hand-typed offset that is not a number is named, and the receipt prints unshifted.
    void printReceiptReportsABadOffset()
    {
        PrintingAppDir folder;
        RecordedMessages messages;
        DialogsRecorded dialogs;
        QVERIFY(StorePrintingReceipt("0000001", {PrintingGuest(1, "张三")}));
        // X carries a unit and is rejected, falling back to 0; Y uses a comma as the decimal point
        // and is accepted, arriving as 150, a hundred times the typed figure.
        WritePrintIni({{"PrintOffsetX", "-2.0mm"}, {"PrintOffsetY", "1,5"}});

        QCOMPARE(PrintReceipt("0000001", FixedRows, false, nullptr), QString());
        QCOMPARE(messages->Texts().size(), 1);
        // Only the rejected X yields a message, and it quotes the typed text in full.
        QVERIFY2(messages->Texts().first().contains("“-2.0mm”"), qPrintable(messages->Texts().first()));
        QCOMPARE(dialogs.Shown.size(), 1);
        const PreparedPage &page = dialogs.Shown.first().Report.Pages().first();
        QCOMPARE(page.OffsetX, 0);
        QCOMPARE(page.OffsetY, 150);
    }

    void printReceiptProblems_data()
    {
        QTest::addColumn<QString>("templateName");
        QTest::addColumn<QString>("status");
        // The status names the expected path under Data/Template, with the .tpl ending added to
        // the name.
        QTest::newRow("template file missing") << "已删除"
                                               << "找不到收据模板“Data/Template/已删除.tpl”";
        QTest::newRow("no template chosen") << ""
                                            << "没有选择收据模板，收据没有打印";
    }

    // The preview opens empty and nothing is printed; the status bar says why.
    void printReceiptProblems()
    {
        QFETCH(QString, templateName);
        QFETCH(QString, status);
        PrintingAppDir folder;
        RecordedMessages messages;
        {
            DialogsRecorded dialogs;
            QVERIFY(StorePrintingReceipt("0000001", {PrintingGuest(1, "张三")}));
            // Even with a problem, a preview still opens, on a report with no pages.
            QCOMPARE(PrintReceipt("0000001", templateName, true, nullptr), status);
            QCOMPARE(dialogs.Shown.size(), 1);
            QCOMPARE(dialogs.Shown.first().Report.Pages().size(), 0);
            // A print request with the same problem opens no dialog at all, so the count stays at
            // one.
            QCOMPARE(PrintReceipt("0000001", templateName, false, nullptr), status);
            QCOMPARE(dialogs.Shown.size(), 1);
        }
        // The real preview of no pages opens without trouble.
        std::unique_ptr<QPrintPreviewDialog> empty(NewReceiptPreviewDialog(PreparedReport(), nullptr));
        empty->show();
        QVERIFY(QTest::qWaitForWindowExposed(empty.get()));
        QVERIFY(messages->Messages.isEmpty());
    }

    // The designer's preview: the sample receipt under the hotel's own settings.
    void previewTemplate()
    {
        PrintingAppDir folder;
        RecordedMessages messages;
        DialogsRecorded dialogs;
        // The fourth field of the saved setting is expected in the title item of the sample
        // receipt.
        QVERIFY(SavePrintSetting({"1", "", "", "竹砾客栈", "", ""}));

        PreviewTemplate(TemplateFilePath(FixedRows), nullptr);
        QCOMPARE(dialogs.Shown.size(), 1);
        const PreparedPage &page = dialogs.Shown.first().Report.Pages().first();
        QCOMPARE(Texts(page, "txtTitle1"), QStringList{"竹砾客栈"});
        // The sample receipt carries three guests, one text per guest row.
        QCOMPARE(Texts(page, "txtGuestName"), QStringList({"张伟", "李娜", "张子涵"}));
        QVERIFY(messages->Messages.isEmpty());

        PreviewTemplate(TemplateFilePath("已删除"), nullptr);
        // A missing template opens no dialog and is reported as a message naming its path.
        QCOMPARE(dialogs.Shown.size(), 1);
        QCOMPARE(messages->Texts(), QStringList{"找不到收据模板“Data/Template/已删除.tpl”"});
    }

    void pdf_data()
    {
        QTest::addColumn<int>("copies");
        QTest::addColumn<QString>("range");
        QTest::addColumn<int>("pages");
        QTest::addColumn<int>("umask");
        QTest::addColumn<int>("bits");
        // Both extra labels are on, so one copy yields three pages and two copies six; a page
        // range of 2 keeps only the second page. Umask 022 leaves 0644, while 077 strips group and
        // other bits, leaving 0600.
        QTest::newRow("three labels") << 1 << "" << 3 << 022 << 0644;
        QTest::newRow("three labels, two copies") << 2 << "" << 6 << 022 << 0644;
        QTest::newRow("the second page only") << 1 << "2" << 1 << 022 << 0644;
        // A document to share: the bits the operator's umask gives.
        QTest::newRow("three labels, umask 077") << 1 << "" << 3 << 077 << 0600;
    }

    // A PDF file cannot make copies itself: it gets the document once per copy.
    void pdf()
    {
        QFETCH(int, copies);
        QFETCH(QString, range);
        QFETCH(int, pages);
        QFETCH(int, umask);
        QFETCH(int, bits);
        PrintingAppDir folder;
        QVERIFY(StorePrintingReceipt("0000001", {PrintingGuest(1, "张三")}));
        WritePrintIni({{"isLian2", "1"}, {"isLian3", "1"}});
        // Prepared outside PrintReceipt so the printer can be set up by hand; the read receipt is
        // dereferenced unchecked, so the store above must have succeeded.
        const PreparedReceipt prepared = PrepareReceiptReport(
            TemplateFilePath(FixedRows), *ReadReceiptPrintData("0000001"), ReadPrintOptions());
        QCOMPARE(prepared.Report.Pages().size(), 3);

        const QString fileName = folder.App.FilePath("receipt.pdf");
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(fileName);
        printer.setCopyCount(copies);
        if (!range.isEmpty()) {
            printer.setPrintRange(QPrinter::PageRange);
            // From and to are the same page, so exactly that one page is printed.
            printer.setFromTo(range.toInt(), range.toInt());
        }
        {
            // The mask holds only while the PDF is written and ends with the scope; masking with
            // 0777 keeps just the permission bits.
            ScopedUmask mask(mode_t(umask & 0777));
            QVERIFY(PrintReceiptPages(prepared.Report, printer));
        }
        QVERIFY(QFileInfo(fileName).size() > 0);
        QCOMPARE(FileBits(fileName), bits);
        QCOMPARE(PdfPageCount(fileName), pages);
    }

    // The real preview window draws the prepared pages, large and as wide as it is.
    void previewDialog()
    {
        TestAppDir app(TestAppDir::Empty);
        PreparedReceipt prepared = PrepareReceiptReport(SourcePath("Data/Template/" + FixedRows + ".tpl"),
                                                        SampleReceiptPrintData(3), PrintOptions());
        // A copy of the report with its first page appended, so the preview has two pages to show.
        PreparedReport twice = prepared.Report;
        twice.AppendPage(prepared.Report.Pages().first());

        std::unique_ptr<QPrintPreviewDialog> dialog(NewReceiptPreviewDialog(twice, nullptr));
        auto *view = dialog->findChild<QPrintPreviewWidget *>();
        QVERIFY(view);
        // updatePreview lays the pages out now, so pageCount is filled before the dialog is ever
        // shown.
        view->updatePreview();
        QCOMPARE(view->pageCount(), 2);
        QCOMPARE(view->zoomMode(), QPrintPreviewWidget::FitToWidth);
        auto *fitWidth = dialog->findChild<QAction *>("fitWidthAction");
        QVERIFY(fitWidth && fitWidth->isChecked());
        const QSize screen = QGuiApplication::primaryScreen()->availableGeometry().size();
        // The dialog must cover at least three quarters of the available screen in each direction,
        // without going beyond it.
        QVERIFY(dialog->width() >= screen.width() * 3 / 4 && dialog->width() <= screen.width());
        QVERIFY(dialog->height() >= screen.height() * 3 / 4 && dialog->height() <= screen.height());

        // The zoom box shows its whole figure, up to the largest zoom it takes.
        dialog->show();
        QVERIFY(QTest::qWaitForWindowExposed(dialog.get()));
        auto *zoom = dialog->findChild<QComboBox *>();
        QVERIFY(zoom && zoom->lineEdit());
        for (const QString &figure : {QString("114.4%"), QString("1000%")}) {
            zoom->setEditText(figure);
            const QLineEdit *edit = zoom->lineEdit();
            // Room the line edit needs: the figure's pixel width plus the left and right text
            // margins and 4 pixels of slack.
            const int needed = edit->fontMetrics().horizontalAdvance(figure) + edit->textMargins().left()
                               + edit->textMargins().right() + 4;
            QVERIFY2(edit->width() >= needed,
                     qPrintable(QString("%1 needs %2, has %3").arg(figure).arg(needed).arg(edit->width())));
        }
    }

    // Every picture of the preview's toolbar is drawn for the screen's scale: at 150 % and
    // 200 % it has as many pixels as it covers, not a small bitmap blown up.
    void previewToolbarPicturesAreSharpAtEveryScale()
    {
        TestAppDir app(TestAppDir::Empty);
        std::unique_ptr<QPrintPreviewDialog> dialog(NewReceiptPreviewDialog(PreparedReport(), nullptr));
        const QList<QToolBar *> bars = dialog->findChildren<QToolBar *>();
        QVERIFY(!bars.isEmpty());
        QStringList soft;
        int pictures = 0;
        for (const QToolBar *bar : bars) {
            const QSize size = bar->iconSize();
            for (QAction *action : bar->actions()) {
                if (action->isSeparator() || action->icon().isNull())
                    continue;
                ++pictures;
                for (const double scale : {1.0, 1.5, 2.0}) {
                    // pixmap(size, scale) asks for the icon at that device pixel ratio; a picture
                    // drawn for the scale has size times scale pixels, so a 24x24 icon size at 1.5
                    // must give 36x36.
                    const QPixmap pixmap = action->icon().pixmap(size, scale);
                    if (pixmap.size() != size * scale)
                        soft.append(QString("%1 at %2: %3x%4 pixels")
                                        .arg(action->text())
                                        .arg(scale)
                                        .arg(pixmap.width())
                                        .arg(pixmap.height()));
                }
            }
        }
        // Every soft picture is listed at once, one line each, instead of stopping at the first.
        QVERIFY2(soft.isEmpty(), qPrintable(soft.join('\n')));
        // Zoom, orientation, pages, views, page setup and print.
        QVERIFY2(pictures >= 15, qPrintable(QString::number(pictures)));
    }
};

// QTEST_MAIN creates a full QApplication, which the widget and preview tests need.
QTEST_MAIN(TestReceiptPrinting)
#include "tst_receiptprinting.moc"
