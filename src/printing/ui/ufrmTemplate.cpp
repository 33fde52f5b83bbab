/*
 * Lists the receipt templates in a three-column read-only table, and turns a double click, or
 * Enter on a row, into a TemplateOpenRequested signal carrying that template's file path. The grid
 * is filled by the free LoadTemplateGrid when the window is built and again on Refresh; the member
 * of the same name only forwards to it. An event filter on the table keeps the name column fitted
 * to the table width and catches Enter. showEvent centres the window on its owner on the first
 * show only.
 */
#include "ufrmTemplate.h"

#include "core/StringGridModel.h"
#include "core/ui/ControlBuilder.h"
#include "core/ui/WindowConventions.h"
#include "localisation/ui/FormTranslator.h"
#include "report/TemplateList.h"

#include <QDesktopServices>
#include <QDir>
#include <QEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QTableView>
#include <QUrl>
#include <QVBoxLayout>

namespace {

// Pixel widths: the name column gets what is left of the table width after the other two columns
// and this spare.
constexpr int NumberColumnWidth = 60;
constexpr int NameColumnSpare = 30;
constexpr int PartsColumnWidth = 90;

} // namespace

TfrmTemplate::TfrmTemplate(QWidget *parent)
    : QWidget(parent, Qt::Window)
{
    setObjectName(QStringLiteral("frmTemplate"));
    setWindowTitle(QStringLiteral("设计打印模板"));

    lbl4 = Named(new QLabel(QStringLiteral("双击下面需要修改的收据模板，即可打开模板设计器。\n"
                                           "移动模块：选择模块，然后按住Ctrl + 上/下/左/右4个箭头\n"
                                           "修改模块：双击模块，弹出编辑框"),
                            this),
                 "lbl4");
    lbl4->setWordWrap(true);
    lbl4->setTextInteractionFlags(Qt::TextSelectableByMouse);

    btnOpenFolder = Named(new QPushButton(QStringLiteral("打开模板目录"), this), "btnOpenFolder");
    btnRefresh = Named(new QPushButton(QStringLiteral("刷新模板列表"), this), "btnRefresh");

    // sgDblClick reads the template name from column 1, the middle one.
    sgModel = new StringGridModel(
        {QStringLiteral("序号"), QStringLiteral("模板名称"), QStringLiteral("打印方式")}, this);
    sgModel->setObjectName(QStringLiteral("sgModel"));
    sgModel->SetColumnAlignment(0, Qt::AlignHCenter);
    sgModel->SetColumnAlignment(2, Qt::AlignHCenter);
    sg = Named(new QTableView(this), "sg");
    sg->setModel(sgModel);
    sg->setToolTip(QStringLiteral("双击修改"));
    sg->setAccessibleName(QStringLiteral("模板列表"));
    // A list, not a sheet: Tab goes on to the next control, the arrows move in the rows.
    sg->setTabKeyNavigation(false);
    sg->setSelectionBehavior(QAbstractItemView::SelectRows);
    sg->setSelectionMode(QAbstractItemView::SingleSelection);
    // Read-only, so a double click opens the template instead of editing the cell.
    sg->setEditTriggers(QAbstractItemView::NoEditTriggers);
    sg->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    sg->verticalHeader()->hide();
    sg->verticalHeader()->setDefaultSectionSize(28);
    // Sections are fixed; sgResize sets every width itself.
    sg->horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    sg->horizontalHeader()->setHighlightSections(false);
    // The filter receives the table's resize and key events; see eventFilter.
    sg->installEventFilter(this);

    auto *buttons = new QVBoxLayout;
    buttons->setSpacing(8);
    buttons->addWidget(btnOpenFolder);
    buttons->addWidget(btnRefresh);
    buttons->addStretch(1);

    auto *top = new QHBoxLayout;
    top->setSpacing(16);
    top->addWidget(lbl4, 1);
    top->addLayout(buttons);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(12, 12, 12, 12);
    layout->setSpacing(10);
    layout->addLayout(top);
    layout->addWidget(sg, 1);

    connect(sg, &QTableView::doubleClicked, this, &TfrmTemplate::sgDblClick);
    connect(btnOpenFolder, &QPushButton::clicked, this, &TfrmTemplate::btnOpenFolderClick);
    connect(btnRefresh, &QPushButton::clicked, this, &TfrmTemplate::btnRefreshClick);
    InstallEscapeCloses(this);

    LoadTemplateGrid();
    TranslateForm(this);
    resize(640, 440);
    // Sized once here; each later resize of the table reaches sgResize through the event filter.
    sgResize();
}

// Forwards to the free function; the :: in the body is what keeps this member from calling itself.
void TfrmTemplate::LoadTemplateGrid()
{
    ::LoadTemplateGrid(sgModel);
}

void TfrmTemplate::sgDblClick(const QModelIndex &index)
{
    // An invalid index, such as Enter with no current row, does nothing.
    if (!index.isValid())
        return;
    const QString name = sgModel->Cell(index.row(), 1);
    // A row whose name cell is empty emits nothing.
    if (name.isEmpty())
        return;
    // The path is built from the name; whether the file exists is not checked here.
    Q_EMIT TemplateOpenRequested(TemplateFilePath(name));
}

void TfrmTemplate::btnOpenFolderClick()
{
    const QString folder = TemplateFolder();
    // Opens the folder in the desktop's file manager only when it exists; otherwise the click does
    // nothing.
    if (QDir(folder).exists())
        QDesktopServices::openUrl(QUrl::fromLocalFile(folder));
}

void TfrmTemplate::btnRefreshClick()
{
    LoadTemplateGrid();
}

bool TfrmTemplate::eventFilter(QObject *watched, QEvent *event)
{
    // A resize does not return early, so the table still handles the event as usual.
    if (watched == sg && event->type() == QEvent::Resize)
        sgResize();
    if (watched == sg && event->type() == QEvent::KeyPress) {
        // Enter on a template opens it, as a double click does.
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            sgDblClick(sg->currentIndex());
            // Consumed, so the table does not also act on the key.
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void TfrmTemplate::showEvent(QShowEvent *event)
{
    // Opened over the main window the first time; later where the operator left it.
    if (!FPlaced && parentWidget() != nullptr) {
        // Centred on the parent's top-level window. For an owner frame at (100,100) sized 800x600
        // the centre is (499,399); a 640x440 rect has centre (319,219), so the window moves to
        // (180,180).
        const QRect owner = parentWidget()->window()->frameGeometry();
        move(owner.center() - rect().center());
    }
    // Set on every show, including a show without a parent, so only the first show can centre the
    // window.
    FPlaced = true;
    QWidget::showEvent(event);
}

void TfrmTemplate::sgResize()
{
    // For a 640-wide table the widths are 60, 640-60-90-30 = 460 and 90; below a width of 240 the
    // name column stays at 60.
    sg->setColumnWidth(0, NumberColumnWidth);
    sg->setColumnWidth(
        1, qMax(NumberColumnWidth, sg->width() - NumberColumnWidth - PartsColumnWidth - NameColumnSpare));
    sg->setColumnWidth(2, PartsColumnWidth);
}
