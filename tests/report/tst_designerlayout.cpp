// The designer read by the operator in either language and at any screen scale: the
// property panel whole in its column, the field descriptions whole, the names of empty
// items readable on the page, the status bar's hint legible on its background.
#include "app/ui/Skin.h"
#include "report/ui/DesignerFieldList.h"
#include "report/ui/DesignerItemGraphic.h"
#include "report/ui/DesignerItemPanel.h"
#include "report/ui/DesignerPagePanel.h"
#include "report/ui/DesignerScene.h"
#include "report/ui/ufrmReportDesigner.h"
#include "support/TestSupport.h"

#include <QFontMetrics>
#include <QFontMetricsF>
#include <QHeaderView>
#include <QLabel>
#include <QScrollArea>
#include <QStackedWidget>
#include <QStatusBar>
#include <QStyle>
#include <QTest>
#include <QTreeWidget>

#include <cmath>

#include "DesignerFixture.h"

using namespace DesignerTest;

namespace {
// WCAG 2: the relative luminance of a colour of sRGB, and the contrast of two of them.
double Luminance(const QColor &color)
{
    auto channel = [](double value) {
        return value <= 0.03928 ? value / 12.92 : std::pow((value + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * channel(color.redF()) + 0.7152 * channel(color.greenF()) + 0.0722 * channel(color.blueF());
}

double Contrast(const QColor &text, const QColor &background)
{
    const double a = Luminance(text);
    const double b = Luminance(background);
    return (std::max(a, b) + 0.05) / (std::min(a, b) + 0.05);
}

void Languages()
{
    QTest::addColumn<QString>("language");
    QTest::newRow("Chinese") << QStringLiteral("简体中文");
    QTest::newRow("English") << QStringLiteral("English");
}

// The language is read when the designer is made; the fixture's designer is made after.
struct LanguageFor
{
    explicit LanguageFor(const QString &language) { SetCurrentLanguageName(language); }
    ~LanguageFor() { SetCurrentLanguageName(QStringLiteral("简体中文")); }
};
} // namespace

class TestDesignerLayout : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Whatever is selected (nothing, a text, a picture, a line), every field of the panel
    // lies inside the panel's column: a long panel scrolls down, it never hides a field
    // behind its right edge, and the column itself stays inside the window.
    void propertyPanelFitsItsColumn_data() { Languages(); }
    void propertyPanelFitsItsColumn()
    {
        QFETCH(QString, language);
        LanguageFor chosen(language);
        DesignerFixture fixture;
        QVERIFY(fixture.Opened);
        TfrmReportDesigner &designer = *fixture.Designer;
        QVERIFY(QTest::qWaitForWindowExposed(&designer));
        QScrollArea *scroll = designer.findChild<QScrollArea *>(QStringLiteral("scrProperties"));
        QVERIFY(scroll);
        for (const QStringList &selection :
             {QStringList{}, QStringList{"txtTitle1"}, QStringList{"picQRCode1"}, QStringList{"lnTitleA1"}}) {
            fixture.Select(selection);
            QApplication::processEvents();
            const QString what = selection.isEmpty() ? QStringLiteral("page") : selection.first();
            const QWidget *viewport = scroll->viewport();
            QVERIFY2(scroll->mapTo(&designer, QPoint(scroll->width(), 0)).x() <= designer.width(),
                     qPrintable(what));
            for (const QWidget *field : designer.stkProperties->currentWidget()->findChildren<QWidget *>()) {
                if (!field->isVisibleTo(&designer))
                    continue;
                const int right = field->mapTo(viewport, QPoint(field->width(), 0)).x();
                QVERIFY2(right <= viewport->width(),
                         qPrintable(QString("%1: %2 ends at %3 of %4")
                                        .arg(what, field->objectName())
                                        .arg(right)
                                        .arg(viewport->width())));
            }
        }
    }

    // Each description of the field list is seen whole: it wraps within its column, and
    // its row is as high as the wrapped lines.
    void fieldDescriptionsAreWhole_data() { Languages(); }
    void fieldDescriptionsAreWhole()
    {
        QFETCH(QString, language);
        LanguageFor chosen(language);
        DesignerFixture fixture;
        QTreeWidget *fields = fixture.Designer->tvFields;
        QVERIFY(QTest::qWaitForWindowExposed(fixture.Designer.get()));
        QApplication::processEvents();
        const QFontMetrics metrics(fields->font());
        int seen = 0;
        for (int set = 0; set < fields->topLevelItemCount(); ++set) {
            for (int index = 0; index < fields->topLevelItem(set)->childCount(); ++index) {
                QTreeWidgetItem *item = fields->topLevelItem(set)->child(index);
                // The field's name, in the first column, is never shortened.
                const QModelIndex name = fields->model()->index(index, 0, fields->model()->index(set, 0));
                const int nameRoom = fields->visualRect(name).width()
                                     - 2 * (fields->style()->pixelMetric(QStyle::PM_FocusFrameHMargin) + 1);
                QVERIFY2(metrics.horizontalAdvance(item->text(0)) <= nameRoom, qPrintable(item->text(0)));
                const QString text = item->text(1);
                const QRect cell = fields->visualItemRect(item).intersected(
                    QRect(fields->header()->sectionViewportPosition(1), -1000000, fields->header()->sectionSize(1),
                          2000000));
                // The style keeps a few pixels either side of the text.
                const int room = cell.width() - 2 * (fields->style()->pixelMetric(QStyle::PM_FocusFrameHMargin) + 1);
                const QRect wrapped = metrics.boundingRect(QRect(0, 0, room, 100000), Qt::TextWordWrap, text);
                QVERIFY2(wrapped.height() <= cell.height(),
                         qPrintable(QString("\"%1\": %2 high, needs %3").arg(text).arg(cell.height()).arg(wrapped.height())));
                // A Latin word cannot be broken; Chinese wraps between any two characters.
                for (const QString &word : text.split(QLatin1Char(' '), Qt::SkipEmptyParts))
                    QVERIFY2(HasChinese(word) || metrics.horizontalAdvance(word) <= room, qPrintable(word));
                QVERIFY2(cell.right() < fields->viewport()->width(),
                         qPrintable(QString("%1: ends at %2 of %3").arg(text).arg(cell.right()).arg(fields->viewport()->width())));
                ++seen;
            }
        }
        QVERIFY(seen > 0);
    }

    // The name of an empty picture or text is never broken inside the box: each line of it
    // stays one line, smaller where the box is small, shortened with "…" only where even
    // the smallest size does not fit.
    void placeholderNamesStayOnOneLine_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QSizeF>("box");
        QTest::addColumn<bool>("whole");
        // Hundredths of a millimetre, at a zoom where a pixel is 26 of them (11 px: 286).
        QTest::newRow("logo, wide box") << "PicLogo1" << QSizeF(2400, 1300) << true;
        QTest::newRow("QR code, small square") << "picQRCode1" << QSizeF(1350, 1350) << true;
        QTest::newRow("name and field") << "picQRCode1\ns.QRCode" << QSizeF(1350, 1350) << true;
        QTest::newRow("long name, tiny box") << "picAVeryLongPictureNameIndeed" << QSizeF(600, 600) << false;
    }

    void placeholderNamesStayOnOneLine()
    {
        QFETCH(QString, text);
        QFETCH(QSizeF, box);
        QFETCH(bool, whole);
        QFont font(QStringLiteral("Noto Sans CJK SC"));
        const int largest = 11 * 26;
        const int smallest = 7 * 26;
        const DesignerItemGraphic::Placeholder fitted
            = DesignerItemGraphic::FitPlaceholder(text, font, box, largest, smallest);
        QCOMPARE(fitted.Lines.size(), text.split('\n').size());
        QVERIFY(fitted.PixelSize <= largest);
        QVERIFY(fitted.PixelSize >= smallest);
        font.setPixelSize(fitted.PixelSize);
        const QFontMetricsF metrics(font);
        for (int line = 0; line < fitted.Lines.size(); ++line) {
            QVERIFY2(metrics.horizontalAdvance(fitted.Lines[line]) <= box.width(), qPrintable(fitted.Lines[line]));
            if (whole)
                QCOMPARE(fitted.Lines[line], text.split('\n')[line]);
            else
                QVERIFY(fitted.Lines[line].endsWith(QChar(0x2026)));
        }
        if (whole)
            QVERIFY(metrics.height() * fitted.Lines.size() <= box.height());
    }

    // The hint and the other texts of the status bar reach WCAG AA (4.5:1) against the
    // bar's background, with the skin and without it.
    void statusBarTextsAreLegible_data()
    {
        QTest::addColumn<bool>("skin");
        QTest::newRow("skin") << true;
        QTest::newRow("no skin") << false;
    }

    void statusBarTextsAreLegible()
    {
        QFETCH(bool, skin);
        TestAppDir app(TestAppDir::WithShippedFiles);
        ApplySkin(skin);
        TfrmReportDesigner designer;
        designer.show();
        QVERIFY(QTest::qWaitForWindowExposed(&designer));
        QStatusBar *bar = designer.findChild<QStatusBar *>(QStringLiteral("stbMain"));
        QVERIFY(bar);
        designer.lblPosition->setText(QStringLiteral("X 1.00   Y 2.00 mm"));
        const QColor background = bar->palette().color(bar->backgroundRole());
        QStringList faint;
        for (QLabel *label : bar->findChildren<QLabel *>()) {
            label->ensurePolished();
            const QColor text = label->palette().color(label->foregroundRole());
            const double contrast = Contrast(text, background);
            if (contrast < 4.5)
                faint.append(QString("%1 %2 on %3: %4:1")
                                 .arg(label->objectName(), text.name(), background.name())
                                 .arg(contrast, 0, 'f', 2));
        }
        ApplySkin(false);
        QVERIFY2(faint.isEmpty(), qPrintable(faint.join('\n')));
        QVERIFY(designer.findChild<QLabel *>(QStringLiteral("lblHint")));
    }
};

QTEST_MAIN(TestDesignerLayout)
#include "tst_designerlayout.moc"
