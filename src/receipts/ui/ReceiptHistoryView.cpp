/*
 * Builds the stored-receipts panel: a group box whose title shows the list's sums, with template
 * and period choosers, a search box, four buttons, and a table that shows ReceiptListModel through
 * a sort proxy. LoadReceiptList reads either the chosen period or, while FSearchText is not empty,
 * the search results. ReceiptAdded, ReceiptChanged and ReceiptDeleted patch single rows, and fall
 * back to a full read while a search is shown or once the list's day has passed. A search appends
 * its own entry to the period chooser and keeps in FPeriodIndex the period to return to;
 * ShowSearchEntry edits the chooser under a signal blocker, so cbbListFilterChange reacts only to
 * the operator. Deleting requires an administrator and runs through WindowWait, and a follower
 * keeps rows and title current as other desks write.
 */
#include "ReceiptHistoryView.h"

#include "common/MessageBoxes.h"
#include "core/IniHelper.h"
#include "core/StringGridModel.h"
#include "core/ui/SGridHelper.h"
#include "core/ui/WindowWait.h"
#include "localisation/LanguageHelper.h"
#include "masterdata/CurrentUser.h"
#include "receipts/ReceiptHistory.h"
#include "receipts/ReceiptListFollower.h"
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
#include <QLineEdit>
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

// The constructor only builds the panel. The title shows a count of 0 until the first
// LoadReceiptList replaces it through ShowSummary, and no list is read here.
ReceiptHistoryView::ReceiptHistoryView(QWidget *parent)
    : QGroupBox(QStringLiteral("【收据记录：0】"), parent)
{
    setObjectName(QStringLiteral("grpHistory"));
    // Everything sits on an inner widget, which the group box frames with 10 by 8 pixel margins at
    // the end of the constructor.
    auto *content = new QWidget(this);
    content->setObjectName(QStringLiteral("HistoryArea"));

    QFont captionFont = font();
    // Captions use a 15-pixel size on a copy of the box's font, whatever size that font has.
    captionFont.setPixelSize(15);
    lbl4 = new QLabel(QStringLiteral("打印模板"), content);
    lbl4->setObjectName(QStringLiteral("lbl4"));
    lbl4->setFont(captionFont);
    cbbTemplate = new QComboBox(content);
    cbbTemplate->setObjectName(QStringLiteral("cbbTemplate"));
    cbbTemplate->setMinimumWidth(220);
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
    // No fixed least width: its own least width holds the longest period in any language.
    // Wide enough for "搜索结果" while a search is shown, in every language.
    cbbListFilter->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    // This is connected after the three periods are added, so only a later insertion, the search
    // entry, raises the minimum width. The width is never lowered, so the box keeps it after the
    // entry is removed.
    connect(cbbListFilter->model(), &QAbstractItemModel::rowsInserted, this,
            [this] { cbbListFilter->setMinimumWidth(cbbListFilter->sizeHint().width()); });
    edtSearch = new QLineEdit(content);
    edtSearch->setObjectName(QStringLiteral("edtSearch"));
    edtSearch->setPlaceholderText(TranslateText(QStringLiteral("搜索：编号、房号、姓名、电话、证件、车牌")));
    edtSearch->setAccessibleName(QStringLiteral("搜索收据"));
    edtSearch->setToolTip(TranslateText(QStringLiteral("回车搜索全部收据，Esc 清除 (Ctrl+F)")));
    edtSearch->setClearButtonEnabled(true);
    edtSearch->setMinimumWidth(300);
    edtSearch->setMinimumHeight(26);
    auto *leaveSearch = new QAction(edtSearch);
    leaveSearch->setObjectName(QStringLiteral("actLeaveSearch"));
    leaveSearch->setShortcut(QKeySequence(Qt::Key_Escape));
    // With WidgetShortcut, Escape leaves the search only while the search box has focus, so it
    // does not take Escape away from the rest of the window.
    leaveSearch->setShortcutContext(Qt::WidgetShortcut);
    edtSearch->addAction(leaveSearch);
    connect(leaveSearch, &QAction::triggered, this, &ReceiptHistoryView::LeaveSearch);
    connect(edtSearch, &QLineEdit::returnPressed, this, &ReceiptHistoryView::edtSearchReturn);

    auto newButton = [content](const QString &text, const char *name) {
        QPushButton *button = new DeskButton(text, QSize(100, 26), content);
        button->setObjectName(QLatin1String(name));
        return button;
    };
    btnExportExcel = newButton(QStringLiteral("导出收据"), "btnExportExcel");
    btnPreviewReceipt = newButton(QStringLiteral("预览收据"), "btnPreviewReceipt");
    btnPrintReceipt = newButton(QStringLiteral("打印收据"), "btnPrintReceipt");
    btnPrintReceipt->setDefault(true);
    btnSaveReceiptPdf = newButton(QStringLiteral("另存为PDF"), "btnSaveReceiptPdf");
    for (QWidget *field : std::initializer_list<QWidget *>{cbbTemplate, cbbListFilter})
        field->setMinimumHeight(26);

    HistoryModel = new ReceiptListModel(this);
    HistoryModel->setObjectName(QStringLiteral("sgHistoryModel"));
    HistorySortProxy = new ReceiptListSortProxy(this);
    // The table shows the proxy, so its rows are sorted positions; every lookup in the model goes
    // through mapToSource or mapFromSource.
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
    // activated fires only when the operator makes a choice, not on setCurrentIndex, so an index
    // set in code does not write the setting.
    connect(cbbTemplate, &QComboBox::activated, this, &ReceiptHistoryView::cbbTemplateChange);

    auto *tools = new QHBoxLayout;
    tools->setSpacing(8);
    tools->addWidget(lbl4);
    // The template chooser takes twice the spare width of the period chooser, and the stretch
    // before the buttons keeps them together on the right.
    tools->addWidget(cbbTemplate, 2);
    tools->addWidget(imgRefreshTemplate);
    tools->addSpacing(24);
    tools->addWidget(lbl16);
    tools->addWidget(cbbListFilter, 1);
    tools->addStretch(1);
    tools->addWidget(btnExportExcel);
    tools->addWidget(btnPreviewReceipt);
    tools->addWidget(btnPrintReceipt);
    tools->addWidget(btnSaveReceiptPdf);

    auto *layout = new QVBoxLayout(content);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(8);
    layout->addLayout(tools);
    // A row of its own: the tools above leave no room for it at the desk's designed width.
    auto *search = new QHBoxLayout;
    search->addWidget(edtSearch, 1);
    // The box and the filler have equal stretch, so the search box takes about half the row but
    // never less than its 300 pixels.
    search->addStretch(1);
    layout->addLayout(search);
    layout->addWidget(sgHistory, 1);

    auto *frame = new QVBoxLayout(this);
    frame->setContentsMargins(10, 8, 10, 8);
    frame->addWidget(content);
}

void ReceiptHistoryView::SetupGrid()
{
    // The labels are set before sizing so that the sizing sees them.
    HistoryModel->SetHeaderLabels(ReceiptHistoryHeaders());
    AutoSizeGridColumns(sgHistory);
}

void ReceiptHistoryView::AutoSizeColumns()
{
    AutoSizeGridColumns(sgHistory);
}

void ReceiptHistoryView::RestoreStoredChoices()
{
    // Both blockers last until the function returns, and that is what keeps cbbListFilterChange
    // and cbbTemplateChange silent here.
    const QSignalBlocker filterBlocker(cbbListFilter);
    const QSignalBlocker templateBlocker(cbbTemplate);
    const int period = ReadSetting(Settings::ReceiptListFilter);
    // Only the three periods are accepted: a stored -1 or 3 gives 0, so the setting never selects
    // an entry the box does not hold yet.
    cbbListFilter->setCurrentIndex(period >= 0 && period <= 2 ? period : 0);
    cbbTemplate->setCurrentIndex(ReadSetting(Settings::ReceiptTemplateIndex));
}

void ReceiptHistoryView::LoadReceiptList()
{
    const QDate today = QDate::currentDate();
    if (IsSearching()) {
        // A search leaves FListedDay as it was, and the title changes only when the search read
        // succeeds.
        if (LoadReceiptSearch(FSearchText, HistoryModel))
            ShowSummary();
        return;
    }
    // The global function is named explicitly, because the unqualified name would mean this
    // member. A failed read leaves both the day and the title unchanged.
    if (!::LoadReceiptList(ReceiptListFilterFromIndex(cbbListFilter->currentIndex()), today, HistoryModel))
        return;
    FListedDay = today;
    ShowSummary();
}

void ReceiptHistoryView::ShowSummary()
{
    QString caption = ReceiptListCaption(HistoryModel->Summary());
    // The note is added as soon as the count reaches the limit, so exactly that many matches also
    // show it.
    if (IsSearching() && HistoryModel->Summary().Count >= ReceiptSearchLimit)
        caption += TranslateText(QStringLiteral("（只列出最新的%1张）")).arg(ReceiptSearchLimit);
    setTitle(caption);
    AutoSizeGridColumns(sgHistory);
}

bool ReceiptHistoryView::ListIsOfToday() const
{
    // The All period does not depend on the day, so its list stays current across midnight. Any
    // other period read before midnight gives false after it, and the next change then reads the
    // whole list again.
    return FListedDay == QDate::currentDate()
           || ReceiptListFilterFromIndex(cbbListFilter->currentIndex()) == ReceiptListFilter::All;
}

void ReceiptHistoryView::ReceiptAdded(const QString &number)
{
    // Whether a receipt belongs to a search is the index's to say: the search runs again.
    if (IsSearching() || !ListIsOfToday()) {
        LoadReceiptList();
        return;
    }
    // The sums are shown again only when InsertListedReceipt reports that it put the row in.
    if (InsertListedReceipt(ReceiptListFilterFromIndex(cbbListFilter->currentIndex()), FListedDay, number,
                            HistoryModel))
        ShowSummary();
}

void ReceiptHistoryView::ReceiptChanged(const QString &oldNumber, const QString &newNumber)
{
    if (IsSearching() || !ListIsOfToday()) {
        LoadReceiptList();
        return;
    }
    // Removing and then inserting covers a changed number as well as an unchanged one. The title
    // is refreshed even when nothing is inserted, because the removal alone changes the sums.
    HistoryModel->RemoveReceipt(oldNumber);
    InsertListedReceipt(ReceiptListFilterFromIndex(cbbListFilter->currentIndex()), FListedDay, newNumber,
                        HistoryModel);
    ShowSummary();
}

void ReceiptHistoryView::ReceiptDeleted(const QString &number)
{
    // A number that is not in the list, for example one from another period, changes nothing.
    if (HistoryModel->RemoveReceipt(number))
        ShowSummary();
}

void ReceiptHistoryView::FollowOtherDesks()
{
    // The follower is built once; later calls only start it again, so its connections are never
    // doubled.
    if (FFollower == nullptr) {
        FFollower = new ReceiptListFollower(
            HistoryModel,
            [this] {
                // Whether another desk's receipt belongs to a search is the index's to say: the
                // search runs again instead (below).
                return std::pair(ReceiptListFilterFromIndex(cbbListFilter->currentIndex()),
                                 IsSearching() ? QDate() : FListedDay);
            },
            this);
        connect(FFollower, &ReceiptListFollower::ListFollowed, this, &ReceiptHistoryView::ShowSummary);
        // This is connected before the re-emitting connection below, so the search has already
        // been read again when OtherDesksWrote reaches the owner.
        connect(FFollower, &ReceiptListFollower::OtherDesksWrote, this, [this] {
            if (IsSearching())
                LoadReceiptList();
        });
        connect(FFollower, &ReceiptListFollower::OtherDesksWrote, this, &ReceiptHistoryView::OtherDesksWrote);
    }
    FFollower->Start();
}

void ReceiptHistoryView::cbbListFilterChange()
{
    const int chosen = cbbListFilter->currentIndex();
    // Code that selects the search entry runs under a blocker; this return covers the operator
    // picking the entry from the list.
    if (ReceiptListFilterFromIndex(chosen) == ReceiptListFilter::Search)
        return; // shown by the search itself
    // Choosing a period leaves the search.
    FSearchText.clear();
    // The box is emptied as well, so a later Enter does not send an old search again.
    edtSearch->clear();
    ShowSearchEntry(false);
    LoadReceiptList();
    // The setting is written after the list is read, and only for a period, so it never holds the
    // search entry.
    WriteSetting(Settings::ReceiptListFilter, chosen);
}

void ReceiptHistoryView::ShowSearchEntry(bool shown)
{
    // Blocked so that adding, selecting or removing the entry never calls cbbListFilterChange,
    // which would leave the search.
    const QSignalBlocker blocker(cbbListFilter);
    const int entry = int(ReceiptListFilter::Search);
    if (shown) {
        // The entry is added only once, so a second search reuses it.
        if (cbbListFilter->count() <= entry)
            cbbListFilter->addItem(TranslateText(QStringLiteral("搜索结果")));
        cbbListFilter->setCurrentIndex(entry);
        return;
    }
    if (cbbListFilter->count() > entry) {
        // The period is restored before the entry is removed, so the box never ends up on an index
        // it would pick by itself.
        if (cbbListFilter->currentIndex() == entry)
            cbbListFilter->setCurrentIndex(FPeriodIndex);
        cbbListFilter->removeItem(entry);
    }
}

void ReceiptHistoryView::edtSearchReturn()
{
    // The text is trimmed, so a box holding only spaces counts as empty and leaves the search.
    const QString text = edtSearch->text().trimmed();
    if (text.isEmpty()) {
        LeaveSearch();
        return;
    }
    // FPeriodIndex is recorded only on the first search. During a search the current index is the
    // search entry itself, which must not become the period to return to.
    if (!IsSearching())
        FPeriodIndex = cbbListFilter->currentIndex();
    FSearchText = text;
    ShowSearchEntry(true);
    LoadReceiptList();
}

void ReceiptHistoryView::LeaveSearch()
{
    edtSearch->clear();
    // Escape with text typed but not yet searched only empties the box and keeps the listed
    // period.
    if (!IsSearching())
        return;
    FSearchText.clear();
    ShowSearchEntry(false);
    LoadReceiptList();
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
    // Maps the sorted row back to the model's row before reading the receipt-number column.
    return HistoryModel->Cell(HistorySortProxy->mapToSource(current).row(), ReceiptListColumnReceiptNO);
}

QStringList ReceiptHistoryView::ListedRow(const QModelIndex &index) const
{
    // The index must come from sgHistory, which means from the proxy; a model index would give the
    // wrong row once the list is sorted.
    return HistoryModel->Row(HistorySortProxy->mapToSource(index).row());
}

bool ReceiptHistoryView::SelectReceipt(const QString &number)
{
    const int row = HistoryModel->RowOfReceipt(number);
    if (row < 0)
        return false;
    // mapFromSource turns the model row into its sorted position; an invalid result returns false
    // instead of selecting some other row.
    const QModelIndex shown = HistorySortProxy->mapFromSource(HistoryModel->index(row, 0));
    if (!shown.isValid())
        return false;
    sgHistory->selectRow(shown.row());
    sgHistory->scrollTo(shown);
    return true;
}

void ReceiptHistoryView::mniDeleteSelectReceiptClick()
{
    // The administrator check comes first, so other users get the refusal even when no row is
    // chosen.
    if (!CurrentUser().IsAdministrator()) {
        ShowInfoBox(DeleteRefusedText);
        return;
    }
    const QString number = SelectedReceiptNumber();
    // With no current row, or with a wait already running in this view, the function returns
    // without a message.
    if (number.isEmpty() || WindowWait::IsWaiting(this))
        return;
    WindowWait wait(this, {mniDeleteSelectReceipt, mniDeleteAllReceipt});
    // The closure carries its own copies of the user and the number, so the work does not read the
    // view. On success only that row is removed; otherwise the list is read again to show what the
    // store holds.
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
    // The result of Run is not checked: the list is read again either way, and the signal is
    // emitted after the read.
    wait.Run([user = CurrentUser()] { return DeleteAllReceiptsAs(user); });
    LoadReceiptList();
    Q_EMIT AllReceiptsDeleted();
}
