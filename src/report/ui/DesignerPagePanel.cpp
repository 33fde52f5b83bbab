/*
 * Edits the page setup and the bands of the document's template, turning each edit into a command
 * pushed on the document. The constructor builds the paper, margin, offset and band groups and
 * wires them. Page fields go through ChangePage, which refuses margins that leave no paper. Band
 * toggles, band heights and rows per page push their own commands, and only when the value
 * differs. Refresh is connected to the document's Changed signal and rewrites every widget with
 * signals blocked, so pushed commands come back as shown values without firing the handlers again.
 */
#include "DesignerPagePanel.h"

#include "common/MessageBoxes.h"
#include "report/DesignerCommands.h"
#include "report/DesignerDocument.h"
#include "report/DesignerLayout.h"
#include "report/TemplateXml.h"
#include "report/ui/DesignerWidgets.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QVBoxLayout>

#include <array>
#include <vector>

namespace {
// Describes one preset paper: a title for the list, plus width and height in hundredths of a
// millimetre, so 21000 is 210 mm.
struct PaperSize
{
    const char *Title;
    int Width;
    int Height;
};
// The receipt papers sold for this: A4 and A4 cut into three or two.
constexpr std::array<PaperSize, 3> PaperSizes{{
    {"A4（210 × 297 mm）", 21000, 29700},
    {"A4 的三分之一（210 × 99 mm）", 21000, 9900},
    {"A4 的二分之一（210 × 148.5 mm）", 21000, 14850},
}};
// Item data of the last paper entry; the presets use their index, 0 to 2, as data.
constexpr int CustomPaper = -1;

// Sets the order of the band rows in the grid, from top to bottom.
constexpr std::array<BandKind, 5> AllBands{BandKind::ReportHeader, BandKind::PageHeader, BandKind::Detail,
                                           BandKind::PageFooter, BandKind::ReportFooter};

// Gives the suffix of the band widgets' object names, as in chkDetail and edtDetailHeight.
const char *BandObjectName(BandKind kind)
{
    switch (kind) {
    case BandKind::ReportHeader:
        return "ReportHeader";
    case BandKind::PageHeader:
        return "PageHeader";
    case BandKind::Detail:
        return "Detail";
    case BandKind::PageFooter:
        return "PageFooter";
    case BandKind::ReportFooter:
        return "ReportFooter";
    }
    return "";
}
} // namespace

DesignerPagePanel::DesignerPagePanel(DesignerDocument *document, const LanguageTable &language,
                                     QWidget *parent)
    : QWidget(parent)
    , FDocument(document)
    , FLanguage(language)
{
    setObjectName(QStringLiteral("pnlPage"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);

    auto *paper = new QGroupBox(QStringLiteral("纸张"), this);
    paper->setObjectName(QStringLiteral("grpPaper"));
    auto *paperForm = new QFormLayout(paper);
    cbbPaper = new QComboBox(paper);
    cbbPaper->setObjectName(QStringLiteral("cbbPaper"));
    for (int index = 0; index < int(PaperSizes.size()); ++index)
        cbbPaper->addItem(language.Translate(QString::fromUtf8(PaperSizes[index].Title)), index);
    cbbPaper->addItem(language.Translate(QStringLiteral("自定义")), CustomPaper);
    // Page size boxes start at 1 mm and are enabled only while the custom paper is chosen.
    edtPageWidth = new MillimetreBox("edtPageWidth", 1, MaxPageLength / 100.0, paper);
    edtPageHeight = new MillimetreBox("edtPageHeight", 1, MaxPageLength / 100.0, paper);
    cbbOrientation = new QComboBox(paper);
    cbbOrientation->setObjectName(QStringLiteral("cbbOrientation"));
    cbbOrientation->addItem(language.Translate(QStringLiteral("纵向")), false);
    cbbOrientation->addItem(language.Translate(QStringLiteral("横向")), true);
    paperForm->addRow(QStringLiteral("大小"), cbbPaper);
    paperForm->addRow(QStringLiteral("宽"), edtPageWidth);
    paperForm->addRow(QStringLiteral("高"), edtPageHeight);
    paperForm->addRow(QStringLiteral("方向"), cbbOrientation);
    layout->addWidget(paper);

    auto *margins = new QGroupBox(QStringLiteral("页边距"), this);
    margins->setObjectName(QStringLiteral("grpMargins"));
    auto *marginForm = new QFormLayout(margins);
    edtMarginLeft = new MillimetreBox("edtMarginLeft", 0, 1000, margins);
    edtMarginTop = new MillimetreBox("edtMarginTop", 0, 1000, margins);
    edtMarginRight = new MillimetreBox("edtMarginRight", 0, 1000, margins);
    edtMarginBottom = new MillimetreBox("edtMarginBottom", 0, 1000, margins);
    marginForm->addRow(QStringLiteral("左"), edtMarginLeft);
    marginForm->addRow(QStringLiteral("上"), edtMarginTop);
    marginForm->addRow(QStringLiteral("右"), edtMarginRight);
    marginForm->addRow(QStringLiteral("下"), edtMarginBottom);
    layout->addWidget(margins);

    auto *offset = new QGroupBox(QStringLiteral("打印偏移"), this);
    offset->setObjectName(QStringLiteral("grpOffset"));
    offset->setToolTip(
        language.Translate(QStringLiteral("套打预印的收据纸时，把所有内容整体移动；负数向左、向上")));
    auto *offsetForm = new QFormLayout(offset);
    // The print offset may range from -100 to 100 mm on each axis.
    edtOffsetX = new MillimetreBox("edtOffsetX", -100, 100, offset);
    edtOffsetY = new MillimetreBox("edtOffsetY", -100, 100, offset);
    offsetForm->addRow(QStringLiteral("向右"), edtOffsetX);
    offsetForm->addRow(QStringLiteral("向下"), edtOffsetY);
    layout->addWidget(offset);

    auto *bands = new QGroupBox(QStringLiteral("区域"), this);
    bands->setObjectName(QStringLiteral("grpBands"));
    auto *bandGrid = new QGridLayout(bands);
    int row = 0;
    // Each band gets a check box and a height box, stored by kind in BandChecks and BandHeights
    // for Refresh. The height handler pushes a command only when the band exists and the value
    // differs, so entering the same height adds no undo step.
    for (BandKind kind : AllBands) {
        auto *check = new QCheckBox(BandTitle(kind), bands);
        check->setObjectName(QStringLiteral("chk") + QLatin1String(BandObjectName(kind)));
        auto *height = new MillimetreBox("", 0, MaxPageLength / 100.0, bands);
        height->setObjectName(QStringLiteral("edt") + QLatin1String(BandObjectName(kind))
                              + QStringLiteral("Height"));
        bandGrid->addWidget(check, row, 0);
        bandGrid->addWidget(height, row, 1);
        BandChecks.insert(kind, check);
        BandHeights.insert(kind, height);
        connect(check, &QCheckBox::toggled, this, [this, kind](bool on) { SetBandPresent(kind, on); });
        connect(height, &MillimetreBox::HundredthsEntered, this, [this, kind](int value) {
            if (const ReportBand *band = FDocument->Template().Band(kind); band && band->Height != value)
                FDocument->Push(new BandHeightCommand(FDocument, kind, band->Height, value));
        });
        ++row;
    }
    edtRowsPerPage = new QSpinBox(bands);
    edtRowsPerPage->setObjectName(QStringLiteral("edtRowsPerPage"));
    edtRowsPerPage->setRange(0, 1000); // what a template file may hold
    edtRowsPerPage->setKeyboardTracking(false);
    // A value of 0 shows as this special text instead of a number.
    edtRowsPerPage->setSpecialValueText(language.Translate(QStringLiteral("按客人数")));
    edtRowsPerPage->setToolTip(
        language.Translate(QStringLiteral("每页固定打印的明细行数，不足时补空行；0 表示有几位客人打印几行")));
    bandGrid->addWidget(new QLabel(QStringLiteral("明细每页行数"), bands), row, 0);
    bandGrid->addWidget(edtRowsPerPage, row, 1);
    // With keyboard tracking off, valueChanged fires when input is finished or a step is taken. A
    // command is pushed only when the detail band exists and the count differs.
    connect(edtRowsPerPage, &QSpinBox::valueChanged, this, [this](int rows) {
        if (const ReportBand *detail = FDocument->Template().Band(BandKind::Detail);
            detail && detail->RowsPerPage != rows)
            FDocument->Push(new RowsPerPageCommand(FDocument, detail->RowsPerPage, rows));
    });
    layout->addWidget(bands);
    layout->addStretch(1);

    connect(cbbPaper, &QComboBox::activated, this, &DesignerPagePanel::PaperChosen);
    connect(edtPageWidth, &MillimetreBox::HundredthsEntered, this,
            [this](int value) { ChangePage([value](PageSetup &page) { page.Width = value; }); });
    connect(edtPageHeight, &MillimetreBox::HundredthsEntered, this,
            [this](int value) { ChangePage([value](PageSetup &page) { page.Height = value; }); });
    connect(cbbOrientation, &QComboBox::activated, this, [this] {
        const bool landscape = cbbOrientation->currentData().toBool();
        ChangePage([landscape](PageSetup &page) { page.Landscape = landscape; });
    });
    // length binds a box to one int member of PageSetup, so all four margins and both offsets
    // share one handler form.
    auto length = [this](MillimetreBox *box, int PageSetup::*member) {
        connect(box, &MillimetreBox::HundredthsEntered, this, [this, member](int value) {
            ChangePage([member, value](PageSetup &page) { page.*member = value; });
        });
    };
    length(edtMarginLeft, &PageSetup::MarginLeft);
    length(edtMarginTop, &PageSetup::MarginTop);
    length(edtMarginRight, &PageSetup::MarginRight);
    length(edtMarginBottom, &PageSetup::MarginBottom);
    length(edtOffsetX, &PageSetup::OffsetX);
    length(edtOffsetY, &PageSetup::OffsetY);

    connect(document, &DesignerDocument::Changed, this, &DesignerPagePanel::Refresh);
    Refresh();
}

// Applies the change to a copy of the current page and pushes a before/after command only when the
// copy differs. For example, on A4 at 21000 wide, a left margin of 10000 plus a right margin of
// 11000 sums to 21000, which is not less than the width, so the edit is refused. Refresh first
// puts the stored values back in the boxes, then the error is shown.
void DesignerPagePanel::ChangePage(const std::function<void(PageSetup &)> &change)
{
    const PageSetup before = FDocument->Template().Page();
    PageSetup after = before;
    change(after);
    // A template whose margins leave no paper could not be read again.
    if (after.MarginLeft + after.MarginRight >= after.PaperWidth()
        || after.MarginTop + after.MarginBottom >= after.PaperHeight()) {
        Refresh();
        ShowErrorBox(FLanguage.Translate(QStringLiteral("页边距比纸张还大")));
        return;
    }
    if (after != before)
        FDocument->Push(new PageSetupCommand(FDocument, before, after));
}

// Choosing custom only unlocks the size boxes and pushes nothing. A preset clears the custom flag
// and writes only width and height through ChangePage, so the orientation already set is kept.
void DesignerPagePanel::PaperChosen()
{
    const int index = cbbPaper->currentData().toInt();
    FCustomChosen = index == CustomPaper;
    if (FCustomChosen) {
        edtPageWidth->setEnabled(true);
        edtPageHeight->setEnabled(true);
        return;
    }
    const PaperSize &size = PaperSizes[index];
    ChangePage([&size](PageSetup &page) {
        page.Width = size.Width;
        page.Height = size.Height;
    });
}

// Does nothing when the band is already in the wanted state. A new band starts empty, at 5 mm for
// the detail band and 10 mm otherwise. Removing a band that holds items asks first; on refusal,
// Refresh checks its box again.
void DesignerPagePanel::SetBandPresent(BandKind kind, bool present)
{
    const ReportTemplate &report = FDocument->Template();
    const ReportBand *band = report.Band(kind);
    if (present == (band != nullptr))
        return;
    if (present) {
        ReportBand added;
        added.Kind = kind;
        added.Height = kind == BandKind::Detail ? Mm(5) : Mm(10);
        FDocument->Push(
            new BandPresenceCommand(FDocument, QStringLiteral("添加区域"), BandPresenceCommand::Add, added));
        return;
    }
    if (!band->Items.isEmpty()
        && !ConfirmBox(FLanguage.Translate(QStringLiteral("删除区域“%1”和其中的 %2 个对象吗？"))
                           .arg(FLanguage.Translate(BandTitle(kind)))
                           .arg(band->Items.size()))) {
        Refresh();
        return;
    }
    FDocument->Push(
        new BandPresenceCommand(FDocument, QStringLiteral("删除区域"), BandPresenceCommand::Remove, *band));
}

void DesignerPagePanel::Refresh()
{
    const ReportTemplate &report = FDocument->Template();
    const PageSetup &page = report.Page();
    std::vector<QSignalBlocker> blockers;
    const QList<QWidget *> all = findChildren<QWidget *>();
    blockers.reserve(all.size());
    for (QWidget *widget : all)
        blockers.emplace_back(widget);

    // The paper list shows the preset whose width and height both equal the page's. For example,
    // 21000 × 9900 matches the second preset, while 20000 × 9900 matches none and shows as custom
    // with the size boxes enabled.
    int paper = CustomPaper;
    for (int index = 0; index < int(PaperSizes.size()); ++index)
        if (PaperSizes[index].Width == page.Width && PaperSizes[index].Height == page.Height)
            paper = index;
    // "Custom" stays chosen while the operator types a size of his own, even one that
    // happens to be a standard size on the way.
    cbbPaper->setCurrentIndex(cbbPaper->findData(FCustomChosen ? CustomPaper : paper));
    const bool custom = cbbPaper->currentData().toInt() == CustomPaper;
    edtPageWidth->setEnabled(custom);
    edtPageHeight->setEnabled(custom);
    edtPageWidth->SetHundredths(page.Width);
    edtPageHeight->SetHundredths(page.Height);
    cbbOrientation->setCurrentIndex(page.Landscape ? 1 : 0);
    edtMarginLeft->SetHundredths(page.MarginLeft);
    edtMarginTop->SetHundredths(page.MarginTop);
    edtMarginRight->SetHundredths(page.MarginRight);
    edtMarginBottom->SetHundredths(page.MarginBottom);
    edtOffsetX->SetHundredths(page.OffsetX);
    edtOffsetY->SetHundredths(page.OffsetY);

    // A missing band shows unchecked, with a disabled height box reading 0.
    for (BandKind kind : AllBands) {
        const ReportBand *band = report.Band(kind);
        BandChecks[kind]->setChecked(band != nullptr);
        BandHeights[kind]->setEnabled(band != nullptr);
        BandHeights[kind]->SetHundredths(band ? band->Height : 0);
    }
    // Rows per page belongs to the detail band, so it is disabled and reads 0 when that band is
    // absent.
    const ReportBand *detail = report.Band(BandKind::Detail);
    edtRowsPerPage->setEnabled(detail != nullptr);
    edtRowsPerPage->setValue(detail ? detail->RowsPerPage : 0);
}
