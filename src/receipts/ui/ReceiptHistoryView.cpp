#include "ReceiptHistoryView.h"

#include "common/MessageBoxes.h"
#include "core/IniHelper.h"
#include "core/StringGridModel.h"
#include "core/ui/SGridHelper.h"
#include "core/ui/WindowWait.h"
#include "localisation/LanguageHelper.h"
#include "masterdata/CurrentUser.h"
#include "receipts/ReceiptHistory.h"
#include "receipts/ReceiptListModel.h"
#include "receipts/ReceiptStore.h"
#include "receipts/ui/DeskButton.h"
#include "receipts/ui/GridLook.h"
#include "receipts/ui/RefreshPicture.h"

#include <QAction>
#include <QComboBox>
#include <QDate>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSortFilterProxyModel>
#include <QTableView>
#include <QVBoxLayout>

namespace {

QAction *NewEntry(QMenu *menu, const char *name, const QString &caption)
{
    auto *action = new QAction(caption, menu);
    action->setObjectName(QLatin1String(name));
    return action;
}

} // namespace

ReceiptHistoryView::ReceiptHistoryView(QWidget *parent)
    : QGroupBox(QStringLiteral("【收据记录：0】"), parent)
{
    setObjectName(QStringLiteral("grpHistory"));
    auto *content = new QWidget(this);
    content->setObjectName(QStringLiteral("HistoryArea"));

    QFont captionFont = font();
    captionFont.setPixelSize(15);
    lbl4 = new QLabel(QStringLiteral("打印模板"), content);
    lbl4->setObjectName(QStringLiteral("lbl4"));
    lbl4->setFont(captionFont);
    cbbTemplate = new QComboBox(content);
    cbbTemplate->setObjectName(QStringLiteral("cbbTemplate"));
    cbbTemplate->setMinimumWidth(255);
    imgRefreshTemplate = new RefreshPicture(content);
    imgRefreshTemplate->setObjectName(QStringLiteral("imgRefreshTemplate"));
    imgRefreshTemplate->setToolTip(QStringLiteral("刷新"));
    imgRefreshTemplate->setAccessibleName(QStringLiteral("刷新模板列表"));
    lbl4->setBuddy(cbbTemplate);
    lbl16 = new QLabel(QStringLiteral("显示范围"), content);
    lbl16->setObjectName(QStringLiteral("lbl16"));
    lbl16->setFont(captionFont);
    cbbListFilter = new QComboBox(content);
    cbbListFilter->setObjectName(QStringLiteral("cbbListFilter"));
    for (const QString &period :
         {QStringLiteral("全部单据"), QStringLiteral("当天单据"), QStringLiteral("当月单据")})
        cbbListFilter->addItem(TranslateText(period));
    cbbListFilter->setCurrentIndex(0);
    lbl16->setBuddy(cbbListFilter);
    cbbListFilter->setMinimumWidth(100);

    auto newButton = [content](const QString &text, const char *name) {
        QPushButton *button = new DeskButton(text, QSize(100, 26), content);
        button->setObjectName(QLatin1String(name));
        return button;
    };
    btnExportExcel = newButton(QStringLiteral("导出收据"), "btnExportExcel");
    btnPreviewReceipt = newButton(QStringLiteral("预览收据"), "btnPreviewReceipt");
    btnPrintReceipt = newButton(QStringLiteral("打印收据"), "btnPrintReceipt");
    btnPrintReceipt->setDefault(true);
    for (QWidget *field : std::initializer_list<QWidget *>{cbbTemplate, cbbListFilter})
        field->setMinimumHeight(26);

    HistoryModel = new ReceiptListModel(this);
    HistoryModel->setObjectName(QStringLiteral("sgHistoryModel"));
    HistorySortProxy = new ReceiptListSortProxy(this);
    HistorySortProxy->setSourceModel(HistoryModel);

    sgHistory = new QTableView(content);
    sgHistory->setObjectName(QStringLiteral("sgHistory"));
    sgHistory->setModel(HistorySortProxy);
    sgHistory->setToolTip(QStringLiteral("双击修改收据"));
    sgHistory->setAccessibleName(QStringLiteral("收据记录"));
    // A list, not a sheet: Tab goes on to the next control, the arrows move in the rows.
    sgHistory->setTabKeyNavigation(false);
    sgHistory->setSelectionBehavior(QAbstractItemView::SelectRows);
    sgHistory->setSelectionMode(QAbstractItemView::SingleSelection);
    sgHistory->setEditTriggers(QAbstractItemView::NoEditTriggers);
    sgHistory->setWordWrap(false);
    sgHistory->verticalHeader()->hide();
    sgHistory->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    sgHistory->horizontalHeader()->setDefaultAlignment(Qt::AlignCenter);
    sgHistory->horizontalHeader()->setStretchLastSection(true);
    // The list keeps the order it was read in until the operator clicks a header.
    sgHistory->horizontalHeader()->setSortIndicator(-1, Qt::AscendingOrder);
    sgHistory->setSortingEnabled(true);
    ApplyGridLook(sgHistory, 13, 30);

    sgHistory->setContextMenuPolicy(Qt::CustomContextMenu);
    pmList = new QMenu(this);
    pmList->setObjectName(QStringLiteral("pmList"));
    mniSaveReceiptPdf = NewEntry(pmList, "mniSaveReceiptPdf", QStringLiteral("另存为PDF"));
    pmList->addAction(mniSaveReceiptPdf);
    pmList->addSeparator();
    mniDeleteSelectReceipt = NewEntry(pmList, "mniDeleteSelectReceipt", QStringLiteral("删除所选收据"));
    mniDeleteAllReceipt = NewEntry(pmList, "mniDeleteAllReceipt", QStringLiteral("删除全部收据"));
    pmList->addAction(mniDeleteSelectReceipt);
    pmList->addSeparator();
    pmList->addAction(mniDeleteAllReceipt);
    connect(sgHistory, &QWidget::customContextMenuRequested, this,
            [this](const QPoint &at) { pmList->popup(sgHistory->viewport()->mapToGlobal(at)); });
    connect(mniDeleteSelectReceipt, &QAction::triggered, this,
            &ReceiptHistoryView::mniDeleteSelectReceiptClick);
    connect(mniDeleteAllReceipt, &QAction::triggered, this, &ReceiptHistoryView::mniDeleteAllReceiptClick);
    connect(cbbListFilter, &QComboBox::currentIndexChanged, this, &ReceiptHistoryView::cbbListFilterChange);
    connect(cbbTemplate, &QComboBox::activated, this, &ReceiptHistoryView::cbbTemplateChange);

    auto *tools = new QHBoxLayout;
    tools->setSpacing(8);
    tools->addWidget(lbl4);
    tools->addWidget(cbbTemplate, 2);
    tools->addWidget(imgRefreshTemplate);
    tools->addSpacing(24);
    tools->addWidget(lbl16);
    tools->addWidget(cbbListFilter, 1);
    tools->addStretch(1);
    tools->addWidget(btnExportExcel);
    tools->addWidget(btnPreviewReceipt);
    tools->addWidget(btnPrintReceipt);

    auto *layout = new QVBoxLayout(content);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(8);
    layout->addLayout(tools);
    layout->addWidget(sgHistory, 1);

    auto *frame = new QVBoxLayout(this);
    frame->setContentsMargins(10, 8, 10, 8);
    frame->addWidget(content);
}

void ReceiptHistoryView::SetupGrid()
{
    HistoryModel->SetHeaderLabels(ReceiptHistoryHeaders());
    AutoSizeGridColumns(sgHistory);
}

void ReceiptHistoryView::AutoSizeColumns()
{
    AutoSizeGridColumns(sgHistory);
}

void ReceiptHistoryView::RestoreStoredChoices()
{
    const QSignalBlocker filterBlocker(cbbListFilter);
    const QSignalBlocker templateBlocker(cbbTemplate);
    cbbListFilter->setCurrentIndex(ReadSetting(Settings::ReceiptListFilter));
    cbbTemplate->setCurrentIndex(ReadSetting(Settings::ReceiptTemplateIndex));
}

void ReceiptHistoryView::LoadReceiptList()
{
    const QDate today = QDate::currentDate();
    if (!::LoadReceiptList(ReceiptListFilterFromIndex(cbbListFilter->currentIndex()), today, HistoryModel))
        return;
    FListedDay = today;
    ShowSummary();
}

void ReceiptHistoryView::ShowSummary()
{
    setTitle(ReceiptListCaption(HistoryModel->Summary()));
    AutoSizeGridColumns(sgHistory);
}

bool ReceiptHistoryView::ListIsOfToday() const
{
    return FListedDay == QDate::currentDate()
           || ReceiptListFilterFromIndex(cbbListFilter->currentIndex()) == ReceiptListFilter::All;
}

void ReceiptHistoryView::ReceiptAdded(const QString &number)
{
    if (!ListIsOfToday()) {
        LoadReceiptList();
        return;
    }
    if (InsertListedReceipt(ReceiptListFilterFromIndex(cbbListFilter->currentIndex()), FListedDay, number,
                            HistoryModel))
        ShowSummary();
}

void ReceiptHistoryView::ReceiptChanged(const QString &oldNumber, const QString &newNumber)
{
    if (!ListIsOfToday()) {
        LoadReceiptList();
        return;
    }
    HistoryModel->RemoveReceipt(oldNumber);
    InsertListedReceipt(ReceiptListFilterFromIndex(cbbListFilter->currentIndex()), FListedDay, newNumber,
                        HistoryModel);
    ShowSummary();
}

void ReceiptHistoryView::ReceiptDeleted(const QString &number)
{
    if (HistoryModel->RemoveReceipt(number))
        ShowSummary();
}

void ReceiptHistoryView::cbbListFilterChange()
{
    LoadReceiptList();
    WriteSetting(Settings::ReceiptListFilter, cbbListFilter->currentIndex());
}

void ReceiptHistoryView::cbbTemplateChange()
{
    WriteSetting(Settings::ReceiptTemplateIndex, cbbTemplate->currentIndex());
}

QString ReceiptHistoryView::SelectedReceiptNumber() const
{
    const QModelIndex current = sgHistory->currentIndex();
    if (!current.isValid())
        return QString();
    return HistoryModel->Cell(HistorySortProxy->mapToSource(current).row(), ReceiptListColumnReceiptNO);
}

QStringList ReceiptHistoryView::ListedRow(const QModelIndex &index) const
{
    return HistoryModel->Row(HistorySortProxy->mapToSource(index).row());
}

bool ReceiptHistoryView::SelectReceipt(const QString &number)
{
    const int row = HistoryModel->RowOfReceipt(number);
    if (row < 0)
        return false;
    const QModelIndex shown = HistorySortProxy->mapFromSource(HistoryModel->index(row, 0));
    if (!shown.isValid())
        return false;
    sgHistory->selectRow(shown.row());
    sgHistory->scrollTo(shown);
    return true;
}

void ReceiptHistoryView::mniDeleteSelectReceiptClick()
{
    if (!CurrentUser().IsAdministrator()) {
        ShowInfoBox(DeleteRefusedText);
        return;
    }
    const QString number = SelectedReceiptNumber();
    if (number.isEmpty() || WindowWait::IsWaiting(this))
        return;
    WindowWait wait(this, {mniDeleteSelectReceipt, mniDeleteAllReceipt});
    if (wait.Run([user = CurrentUser(), number] { return DeleteReceiptAs(user, number); }).Stored)
        ReceiptDeleted(number);
    else
        LoadReceiptList();
}

void ReceiptHistoryView::mniDeleteAllReceiptClick()
{
    if (!CurrentUser().IsAdministrator()) {
        ShowInfoBox(DeleteRefusedText);
        return;
    }
    if (WindowWait::IsWaiting(this)
        || !ConfirmBox(QStringLiteral("将删除全部收据，删除后不能恢复！\r\r选【是】继续删除，选【否】取消操作")))
        return;
    WindowWait wait(this, {mniDeleteSelectReceipt, mniDeleteAllReceipt});
    wait.Run([user = CurrentUser()] { return DeleteAllReceiptsAs(user); });
    LoadReceiptList();
    Q_EMIT AllReceiptsDeleted();
}
