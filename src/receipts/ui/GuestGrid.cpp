#include "GuestGrid.h"

#include "core/StringGridModel.h"
#include "receipts/GuestRows.h"
#include "receipts/ui/GridLook.h"
#include "receipts/ui/VipDelegate.h"

#include <QEvent>
#include <QGuiApplication>
#include <QHeaderView>
#include <QKeyEvent>

namespace {
// Narrower than the address column is laid out, so a desk at its design size shows every
// guest column without scrolling.
const int MinimumAddressWidth = 200;
} // namespace

GuestGrid::GuestGrid(QWidget *parent)
    : QTableView(parent)
{
    setObjectName(QStringLiteral("sgGuest"));
    FModel = new StringGridModel(this);
    FModel->setObjectName(QStringLiteral("sgGuestModel"));
    FModel->SetDefaultAlignment(Qt::AlignHCenter);
    for (int column = GuestColumnName; column < GuestColumnCount; ++column)
        FModel->SetColumnEditable(column);

    setModel(FModel);
    setItemDelegateForColumn(GuestColumnVIP, new VipDelegate(this));
    verticalHeader()->hide();
    setSelectionMode(QAbstractItemView::SingleSelection);
    setSelectionBehavior(QAbstractItemView::SelectItems);
    setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::SelectedClicked
                    | QAbstractItemView::EditKeyPressed | QAbstractItemView::AnyKeyPressed);
    setTabKeyNavigation(true);
    setWordWrap(false);
    horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    horizontalHeader()->setDefaultAlignment(Qt::AlignCenter);
    setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    ApplyGridLook(this, 15, RowHeight);
    // The header and all six guest rows, without a scroll bar; the grid's own style gives
    // it a one-pixel frame.
    setFixedHeight(RowHeight * (GuestRowCount + 1) + 2);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    viewport()->installEventFilter(this);
}

void GuestGrid::Setup()
{
    SetupGuestRows(*FModel);
    const QList<int> widths = GuestGridColumnWidths();
    for (int column = 0; column < widths.size(); ++column)
        setColumnWidth(column, widths[column]);
    FitAddressColumn();
}

void GuestGrid::FitAddressColumn()
{
    // The address takes what the window has to spare, so a maximised desk shows no
    // empty band at the right of the grid.
    int others = 0;
    for (int column = 0; column < GuestColumnCount; ++column) {
        if (column != GuestColumnAddress)
            others += columnWidth(column);
    }
    const int spare = viewport()->width() - others;
    setColumnWidth(GuestColumnAddress, qMax(MinimumAddressWidth, spare));
}

void GuestGrid::Clear()
{
    ClearGuestCells(*FModel);
    setCurrentIndex(FModel->index(0, GuestColumnName));
}

QList<GuestRow> GuestGrid::Rows() const
{
    return ReadGuestRows(*FModel);
}

void GuestGrid::SetGuests(const QList<TGuest> &guests)
{
    WriteGuests(*FModel, guests);
}

bool GuestGrid::edit(const QModelIndex &index, EditTrigger trigger, QEvent *event)
{
    // A click on the current cell would open its editor only after the double-click time,
    // and the view drops every key typed while it waits: a clerk who clicks and types at
    // once lost the first letters of the name. The editor opens on the click instead.
    if (trigger == SelectedClicked)
        return QTableView::edit(index, EditKeyPressed, nullptr);
    return QTableView::edit(index, trigger, event);
}

bool GuestGrid::AtEdge(bool next) const
{
    const QModelIndex at = currentIndex();
    if (!at.isValid())
        return true;
    if (next)
        return at.row() == FModel->rowCount() - 1 && at.column() == FModel->columnCount() - 1;
    return at.row() == 0 && at.column() <= GuestColumnName;
}

bool GuestGrid::focusNextPrevChild(bool next)
{
    // The view would wrap round to the first cell and keep the focus for ever.
    if (AtEdge(next))
        return QWidget::focusNextPrevChild(next);
    return QTableView::focusNextPrevChild(next);
}

void GuestGrid::focusInEvent(QFocusEvent *event)
{
    // Tab brings the clerk to the first name to type, Shift+Tab to the last cell; never
    // to the row numbers, which take no typing.
    const QModelIndex at = currentIndex();
    if (event->reason() == Qt::TabFocusReason && (!at.isValid() || at.column() < GuestColumnName))
        setCurrentIndex(FModel->index(0, GuestColumnName));
    else if (event->reason() == Qt::BacktabFocusReason && (!at.isValid() || at.column() < GuestColumnName))
        setCurrentIndex(FModel->index(FModel->rowCount() - 1, FModel->columnCount() - 1));
    QTableView::focusInEvent(event);
}

void GuestGrid::keyPressEvent(QKeyEvent *event)
{
    const bool tab = event->key() == Qt::Key_Tab || event->key() == Qt::Key_Backtab;
    if (tab && (event->modifiers() & Qt::ControlModifier)) {
        const bool back = event->key() == Qt::Key_Backtab || (event->modifiers() & Qt::ShiftModifier);
        QWidget::focusNextPrevChild(!back);
        event->accept();
        return;
    }
    QTableView::keyPressEvent(event);
}

void GuestGrid::closeEditor(QWidget *editor, QAbstractItemDelegate::EndEditHint hint)
{
    // Tab in an open cell reaches the view only as a hint to edit the next cell.
    const bool onward = hint == QAbstractItemDelegate::EditNextItem;
    if (onward || hint == QAbstractItemDelegate::EditPreviousItem) {
        const bool control = QGuiApplication::keyboardModifiers() & Qt::ControlModifier;
        if (control || AtEdge(onward)) {
            QTableView::closeEditor(editor, QAbstractItemDelegate::NoHint);
            QWidget::focusNextPrevChild(onward);
            return;
        }
    }
    QTableView::closeEditor(editor, hint);
}

bool GuestGrid::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == viewport() && event->type() == QEvent::Resize)
        FitAddressColumn();
    return QTableView::eventFilter(watched, event);
}
