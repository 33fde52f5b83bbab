/*
 * Builds and runs the template designer window. The constructor creates the document, then the
 * scene over it, then actions, menus, toolbar, the three-pane centre and the status bar, and wires
 * document, scene, view and field list signals to the title, the selection state and the zoom box.
 * The view and cbbZoom mirror each other's zoom through UpdateZoomBox and ZoomChosen. Saves go
 * through the document and set FSavedAnything; closing goes through reject and MayClose, which can
 * save, discard or keep the window open.
 */
#include "ufrmReportDesigner.h"

#include "common/MessageBoxes.h"
#include "core/ui/FileDialogs.h"
#include "localisation/ui/FormTranslator.h"
#include "report/DesignerDocument.h"
#include "report/TemplateList.h"
#include "report/ui/DesignerFieldList.h"
#include "report/ui/DesignerItemPanel.h"
#include "report/ui/DesignerPagePanel.h"
#include "report/ui/DesignerRuler.h"
#include "report/ui/DesignerScene.h"
#include "report/ui/DesignerView.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QMenuBar>
#include <QMessageBox>
#include <QMimeData>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QSplitter>
#include <QStackedWidget>
#include <QStatusBar>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QToolBar>
#include <QVBoxLayout>

#include <array>
#include <cmath>

namespace {
// The fixed entries of the zoom box; zooms reached by ZoomBy, such as 156.25, match none of them.
constexpr std::array<int, 8> ZoomSteps{50, 75, 100, 125, 150, 200, 300, 400};
// Item data of the fit-width entry; no zoom percent can be -1, since the view clamps to 50 and
// above.
constexpr int FitWidthEntry = -1;

// Asks about unsaved changes with Save, Don't save and Cancel buttons; Enter saves, and Esc or any
// other way out counts as Cancel.
TfrmReportDesigner::UnsavedAnswer AskWithBox(QWidget *parent, const QString &question,
                                             const LanguageTable &language)
{
    QMessageBox box(QMessageBox::Question, ProgramTitle, question, QMessageBox::NoButton, parent);
    QPushButton *save = box.addButton(language.Translate(QStringLiteral("保存")), QMessageBox::AcceptRole);
    QPushButton *discard
        = box.addButton(language.Translate(QStringLiteral("不保存")), QMessageBox::DestructiveRole);
    QPushButton *cancel = box.addButton(language.Translate(QStringLiteral("取消")), QMessageBox::RejectRole);
    box.setDefaultButton(save);
    box.setEscapeButton(cancel);
    box.exec();
    if (box.clickedButton() == save)
        return TfrmReportDesigner::UnsavedAnswer::Save;
    if (box.clickedButton() == discard)
        return TfrmReportDesigner::UnsavedAnswer::Discard;
    return TfrmReportDesigner::UnsavedAnswer::Cancel;
}
} // namespace

TfrmReportDesigner::TfrmReportDesigner(QWidget *parent)
    : QDialog(parent)
    , FLanguage(LanguageTable::Load(CurrentLanguageName()))
{
    setObjectName(QStringLiteral("frmReportDesigner"));
    setWindowTitle(QStringLiteral("模板设计器"));
    setWindowFlag(Qt::WindowMaximizeButtonHint, true);
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    setSizeGripEnabled(true);

    // Document and scene are children of the dialog; the destructor controls the order in which
    // they go.
    FDocument = new DesignerDocument(this);
    FScene = new DesignerScene(FDocument, this);
    FScene->SetLanguage(FLanguage);

    // The actions come first: the menus, the view's context menu in CreateCentre and the zoom
    // connections in CreateStatusBar all use them.
    CreateActions();
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    CreateMenus();
    layout->setMenuBar(mnuMain);
    CreateToolBar();
    layout->addWidget(tbMain);
    // Stretch 1 gives all spare height to the centre.
    layout->addWidget(CreateCentre(), 1);
    layout->addWidget(CreateStatusBar());

    connect(FDocument, &DesignerDocument::ModifiedChanged, this, &TfrmReportDesigner::UpdateTitle);
    connect(FDocument, &DesignerDocument::FilePathChanged, this, &TfrmReportDesigner::UpdateTitle);
    connect(FScene, &DesignerScene::SelectionOrderChanged, this, &TfrmReportDesigner::UpdateSelectionState);
    connect(FScene, &DesignerScene::EditRequested, this, &TfrmReportDesigner::EditItem);
    // The pointer position arrives in hundredths and is rounded to whole hundredths before being
    // shown in millimetres.
    connect(FScene, &DesignerScene::PointerMoved, this, [this](QPointF position) {
        lblPosition->setText(QStringLiteral("X %1   Y %2 mm")
                                 .arg(HundredthsToText(int(std::lround(position.x()))),
                                      HundredthsToText(int(std::lround(position.y())))));
    });
    // The selection label shows the band title and its previewed height until the next
    // UpdateSelectionState rewrites it.
    connect(FScene, &DesignerScene::BandHeightPreviewed, this, [this](BandKind kind, int height) {
        lblSelection->setText(Tr(BandTitle(kind)) + QStringLiteral("  ") + HundredthsToText(height)
                              + QStringLiteral(" mm"));
    });
    connect(gvPage, &DesignerView::NudgeRequested, this, &TfrmReportDesigner::NudgeSelection);
    connect(gvPage, &DesignerView::ZoomChanged, this, &TfrmReportDesigner::UpdateZoomBox);
    // Activating a field in the list inserts a text item carrying that field.
    connect(tvFields, &DesignerFieldList::FieldActivated, this,
            [this](const QString &field) { InsertItem(ItemKind::Text, field); });
    // Clipboard changes from any program re-check whether Paste is enabled.
    connect(QApplication::clipboard(), &QClipboard::dataChanged, this,
            &TfrmReportDesigner::UpdateSelectionState);

    // Enter in an edit box of the panels ends the entry; it must not press a button.
    for (QPushButton *button : findChildren<QPushButton *>())
        button->setAutoDefault(false);

    TranslateForm(this, FLanguage);
    // FTitle is taken after TranslateForm has gone over the form, so later titles start from the
    // title it leaves.
    FTitle = windowTitle();
    UpdateTitle();
    // The first call, with nothing selected, disables the selection actions and shows the page
    // panel.
    UpdateSelectionState();
    KeepPropertiesWhole();

    // Without a screen, 1280 × 800 is assumed. Example: 1366 × 728 available gives min(1320, 1297)
    // by min(860, 669), so 1297 × 669.
    const QSize screen = this->screen() ? this->screen()->availableSize() : QSize(1280, 800);
    resize(std::min(1320, screen.width() * 95 / 100), std::min(860, screen.height() * 92 / 100));
    // Focus on the view lets Ctrl + arrow nudge at once.
    gvPage->setFocus();
}

TfrmReportDesigner::~TfrmReportDesigner()
{
    // The scene's graphics refer to the document; let them go first.
    delete gvPage;
    delete FScene;
    FScene = nullptr;
}

QWidget *TfrmReportDesigner::CreateCentre()
{
    auto *splitter = new QSplitter(Qt::Horizontal, this);
    splitter->setObjectName(QStringLiteral("splMain"));
    splitter->setChildrenCollapsible(false);

    auto *fields = new QWidget(splitter);
    auto *fieldLayout = new QVBoxLayout(fields);
    fieldLayout->setContentsMargins(6, 6, 0, 6);
    auto *fieldTitle = new QLabel(QStringLiteral("数据字段"), fields);
    fieldTitle->setObjectName(QStringLiteral("lblFields"));
    QFont bold = fieldTitle->font();
    bold.setBold(true);
    fieldTitle->setFont(bold);
    auto *fieldHint = new QLabel(QStringLiteral("双击或拖到页面上放入字段"), fields);
    fieldHint->setObjectName(QStringLiteral("lblFieldsHint"));
    fieldHint->setWordWrap(true);
    fieldHint->setStyleSheet(QStringLiteral("color: #5f6b7a;"));
    tvFields = new DesignerFieldList(FLanguage, fields);
    fieldTitle->setBuddy(tvFields);
    fieldLayout->addWidget(fieldTitle);
    fieldLayout->addWidget(fieldHint);
    fieldLayout->addWidget(tvFields, 1);

    auto *page = new QWidget(splitter);
    auto *grid = new QGridLayout(page);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setSpacing(0);
    gvPage = new DesignerView(FScene, page);
    gvPage->setAccessibleName(QStringLiteral("模板页面"));
    rulHorizontal = new DesignerRuler(Qt::Horizontal, gvPage, page);
    rulVertical = new DesignerRuler(Qt::Vertical, gvPage, page);
    auto *corner = new QLabel(QStringLiteral("mm"), page);
    corner->setObjectName(QStringLiteral("lblRulerCorner"));
    corner->setAlignment(Qt::AlignCenter);
    // The corner is as big as a ruler is thick, so both rulers line up with the view's edges.
    corner->setFixedSize(DesignerRuler::Thickness, DesignerRuler::Thickness);
    corner->setStyleSheet(QStringLiteral("background: #dde1e7; color: #5f6b7a; font-size: 9px;"));
    grid->addWidget(corner, 0, 0);
    grid->addWidget(rulHorizontal, 0, 1);
    grid->addWidget(rulVertical, 1, 0);
    grid->addWidget(gvPage, 1, 1);
    // The edit actions double as the page's right-click menu, which is why they must exist before
    // this.
    for (QAction *action : {mniCut, mniCopy, mniPaste, mniDelete, mniSelectAll})
        gvPage->addAction(action);
    gvPage->setContextMenuPolicy(Qt::ActionsContextMenu);

    auto *scroll = new QScrollArea(splitter);
    scrProperties = scroll;
    scroll->setObjectName(QStringLiteral("scrProperties"));
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    // As wide as the panels need in the language in use (KeepPropertiesWhole): a long
    // panel scrolls down, never sideways, where a field would hide behind the edge.
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    scroll->setAccessibleName(QStringLiteral("属性"));
    stkProperties = new QStackedWidget(scroll);
    stkProperties->setObjectName(QStringLiteral("stkProperties"));
    stkProperties->setContentsMargins(6, 6, 8, 6);
    // The page panel works on the document; the item panel works through the scene and its
    // selection.
    pnlPage = new DesignerPagePanel(FDocument, FLanguage, stkProperties);
    pnlItem = new DesignerItemPanel(FScene, FLanguage, stkProperties);
    stkProperties->addWidget(pnlPage);
    stkProperties->addWidget(pnlItem);
    scroll->setWidget(stkProperties);
    // The panel's text button opens the same editor as a double click on the page.
    connect(pnlItem, &DesignerItemPanel::EditTextRequested, this, &TfrmReportDesigner::EditItem);

    splitter->addWidget(fields);
    splitter->addWidget(page);
    splitter->addWidget(scroll);
    // Only the page pane grows when the window grows; the field list and the properties keep their
    // widths.
    splitter->setStretchFactor(1, 1);
    splitter->setSizes({230, 800, 300});
    return splitter;
}

QWidget *TfrmReportDesigner::CreateStatusBar()
{
    auto *bar = new QStatusBar(this);
    bar->setObjectName(QStringLiteral("stbMain"));
    // The dialog already has a size grip of its own.
    bar->setSizeGripEnabled(false);
    lblPosition = new QLabel(bar);
    lblPosition->setObjectName(QStringLiteral("lblPosition"));
    lblPosition->setMinimumWidth(160);
    lblSelection = new QLabel(bar);
    lblSelection->setObjectName(QStringLiteral("lblSelection"));
    auto *hint = new QLabel(
        QStringLiteral(
            "拖动时按住 Alt 不对齐 0.5 mm 网格；Ctrl + 方向键移动 0.5 mm，再按住 Shift 移动 0.1 mm"),
        bar);
    hint->setObjectName(QStringLiteral("lblHint"));
    // In the status bar's own colour: a grey of its own read badly on the skin's green.
    cbbZoom = new QComboBox(bar);
    cbbZoom->setObjectName(QStringLiteral("cbbZoom"));
    cbbZoom->setAccessibleName(QStringLiteral("显示比例"));
    // "适合宽度" gains the zoom it chose, "(50 %)": the box has room for the widest it can
    // show from the start, so it neither cuts it nor makes the status bar jump.
    cbbZoom->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    {
        // Measures the widest text the box can show, the translated fit-width label plus " (400
        // %)", and asks the style for the combo box size around it, frame and arrow included.
        QStyleOptionComboBox option;
        option.initFrom(cbbZoom);
        const QFontMetrics metrics = cbbZoom->fontMetrics();
        const QString widest = Tr(QStringLiteral("适合宽度")) + QStringLiteral(" (400 %)");
        const QSize text(metrics.boundingRect(widest).right() + 4, metrics.height());
        cbbZoom->setMinimumWidth(style()->sizeFromContents(QStyle::CT_ComboBox, &option, text, cbbZoom).width());
    }
    // Index 0 is the fit-width entry; UpdateZoomBox relies on that position.
    cbbZoom->addItem(Tr(QStringLiteral("适合宽度")), FitWidthEntry);
    for (int percent : ZoomSteps)
        cbbZoom->addItem(QStringLiteral("%1 %").arg(percent), percent);
    bar->addWidget(lblPosition);
    bar->addWidget(lblSelection, 1);
    bar->addPermanentWidget(hint);
    bar->addPermanentWidget(cbbZoom);

    // activated comes only from the operator, not from setCurrentIndex, so syncing the box never
    // zooms again.
    connect(cbbZoom, &QComboBox::activated, this, &TfrmReportDesigner::ZoomChosen);
    connect(mniZoomIn, &QAction::triggered, gvPage, [this] { gvPage->ZoomBy(1.25); });
    connect(mniZoomOut, &QAction::triggered, gvPage, [this] { gvPage->ZoomBy(0.8); });
    connect(mniActualSize, &QAction::triggered, gvPage, [this] { gvPage->SetZoomPercent(100); });
    connect(mniFitWidth, &QAction::triggered, gvPage, [this] { gvPage->FitWidth(); });
    // Brings the box in line with the view's starting zoom of 100 %.
    UpdateZoomBox(gvPage->ZoomPercent());
    return bar;
}

void TfrmReportDesigner::ZoomChosen(int index)
{
    // Example: the entry "150 %" holds 150; the fit-width entry holds -1.
    const int percent = cbbZoom->itemData(index).toInt();
    if (percent == FitWidthEntry)
        gvPage->FitWidth();
    else
        gvPage->SetZoomPercent(percent);
}

void TfrmReportDesigner::UpdateZoomBox(double percent)
{
    // Does nothing until the status bar has built the box.
    if (!cbbZoom)
        return;
    const QSignalBlocker blocker(cbbZoom);
    // In fit-width mode entry 0 stays current and shows the zoom it chose, such as "(87 %)".
    if (gvPage->IsFitWidth()) {
        cbbZoom->setCurrentIndex(0);
        cbbZoom->setItemText(0, Tr(QStringLiteral("适合宽度"))
                                    + QStringLiteral(" (%1 %)").arg(std::lround(percent)));
        return;
    }
    cbbZoom->setItemText(0, Tr(QStringLiteral("适合宽度")));
    // Rounded to a whole percent: 125 finds its entry; 156.25 becomes 156, finds none, so no entry
    // is current and the placeholder shows "156 %".
    const int index = cbbZoom->findData(int(std::lround(percent)));
    if (index >= 0) {
        cbbZoom->setCurrentIndex(index);
    } else {
        cbbZoom->setCurrentIndex(-1);
        cbbZoom->setPlaceholderText(QStringLiteral("%1 %").arg(std::lround(percent)));
    }
}

void TfrmReportDesigner::UpdateTitle()
{
    const QString name = FDocument->TemplateName();
    // Qt replaces "[*]" with an asterisk while windowModified is true and hides it otherwise; a
    // template without a name shows the bare title.
    setWindowTitle(name.isEmpty() ? FTitle : QStringLiteral("%1[*] - %2").arg(name, FTitle));
    setWindowModified(FDocument->IsModified());
}

void TfrmReportDesigner::UpdateSelectionState()
{
    const QStringList names = FScene->SelectedNames();
    const bool any = !names.isEmpty();
    mniCut->setEnabled(any);
    mniCopy->setEnabled(any);
    mniDelete->setEnabled(any);
    for (QAction *action : AlignActions + SizeActions)
        action->setEnabled(names.size() >= 2);
    const QMimeData *clipboard = QApplication::clipboard()->mimeData();
    // Paste needs the designer's own items format on the clipboard; plain text does not enable it.
    mniPaste->setEnabled(clipboard && clipboard->hasFormat(DesignerItemsMimeType));
    if (names.size() == 1)
        lblSelection->setText(names.first());
    else if (any)
        lblSelection->setText(Tr(QStringLiteral("已选择 %1 个对象")).arg(names.size()));
    else
        lblSelection->clear();
    // Any selection shows the item panel; none shows the page panel.
    stkProperties->setCurrentWidget(any ? static_cast<QWidget *>(pnlItem) : static_cast<QWidget *>(pnlPage));
    if (any) {
        pnlItem->Refresh();
        KeepPropertiesWhole(); // the rows of a picture or a line differ from a text's
    }
}

void TfrmReportDesigner::KeepPropertiesWhole()
{
    // Only ever wider: a panel that jumps narrower at each selection would move the page.
    const int needed = stkProperties->minimumSizeHint().width()
                       + scrProperties->verticalScrollBar()->sizeHint().width()
                       + 2 * scrProperties->frameWidth();
    if (scrProperties->minimumWidth() < needed)
        scrProperties->setMinimumWidth(needed);
}

bool TfrmReportDesigner::OpenTemplate(const QString &path)
{
    QString error;
    if (!FDocument->Open(path, &error)) {
        ShowErrorBox(error);
        return false;
    }
    return true;
}

bool TfrmReportDesigner::SaveTemplate()
{
    QString error;
    if (!FDocument->Save(&error)) {
        ShowErrorBox(error);
        return false;
    }
    // Set only after a successful save, so a failed save does not make the session report a
    // change.
    FSavedAnything = true;
    return true;
}

bool TfrmReportDesigner::SaveTemplateAs()
{
    // Proposes the template folder with the current name, so saving at once writes beside the
    // other templates.
    const QString proposed
        = TemplateFolder() + QLatin1Char('/') + FDocument->TemplateName() + TemplateExtension;
    QString path
        = ChooseSaveFile(this, Tr(QStringLiteral("另存为")), proposed,
                         Tr(QStringLiteral("收据模板")) + QStringLiteral(" (*.tpl)"), QStringLiteral("tpl"));
    if (path.isEmpty())
        return false;
    // The template lists take only names that end in ".tpl" exactly.
    if (!path.endsWith(TemplateExtension)) {
        // Example: "Shop.TPL" loses its last four characters and becomes "Shop.tpl"; "shop.txt"
        // becomes "shop.txt.tpl".
        if (path.endsWith(TemplateExtension, Qt::CaseInsensitive))
            path.chop(TemplateExtension.size());
        path += TemplateExtension;
    }
    QString error;
    if (!FDocument->SaveAs(path, &error)) {
        ShowErrorBox(error);
        return false;
    }
    FSavedAnything = true;
    return true;
}

bool TfrmReportDesigner::MayClose()
{
    if (!FDocument->IsModified())
        return true;
    const QString question = Tr(QStringLiteral("模板“%1”已修改，是否保存？")).arg(FDocument->TemplateName());
    // A question handed in through SetUnsavedQuestion answers instead of the message box.
    const UnsavedAnswer answer = FUnsavedQuestion ? FUnsavedQuestion(this, FDocument->TemplateName())
                                                  : AskWithBox(this, question, FLanguage);
    switch (answer) {
    case UnsavedAnswer::Save:
        // A failed save returns false, so the window stays open with the changes still there.
        return SaveTemplate();
    case UnsavedAnswer::Discard:
        return true;
    case UnsavedAnswer::Cancel:
        break;
    }
    return false;
}

void TfrmReportDesigner::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Only on the first show, so hiding and showing again keeps the operator's zoom and scroll.
    if (!FShown) {
        FShown = true;
        // The whole width of the receipt in sight from its top; the operator zooms in
        // from there.
        gvPage->FitWidth();
        // After fitting, the scroll goes to the top, where the page begins.
        gvPage->verticalScrollBar()->setValue(gvPage->verticalScrollBar()->minimum());
    }
}

void TfrmReportDesigner::reject()
{
    // When MayClose answers false, the window stays open and the base reject is not called.
    if (MayClose())
        QDialog::reject();
}
