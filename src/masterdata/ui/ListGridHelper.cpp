/*
 * Sets up the look and behaviour that the master-data lists share, and makes the icons and buttons
 * of their edit areas. SetupListGrid puts a sort proxy between the grid and its StringGridModel.
 * For that reason, CurrentSourceRow maps the current index back through every proxy before its row
 * may be used on the model. ListButtonIcon paints each icon on a transparent 32-pixel canvas,
 * which NewListButton shows at 16 pixels. PressDefaultButton sends Enter to the focused button or
 * the default one.
 */
#include "ListGridHelper.h"

#include "core/StringGridModel.h"
#include "core/ui/ControlBuilder.h"

#include <QAbstractProxyModel>
#include <QHeaderView>
#include <QKeyEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QPushButton>
#include <QSortFilterProxyModel>
#include <QStyledItemDelegate>
#include <QTableView>

namespace {

constexpr int RowHeight = 30;

// The cell the keyboard is on is drawn bold, so the operator sees where a click landed.
class CurrentCellDelegate : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;

protected:
    // The bold is set after the base class has filled the option, which would otherwise reset the
    // font; a cell counts as current only when it is drawn for a view.
    void initStyleOption(QStyleOptionViewItem *option, const QModelIndex &index) const override
    {
        QStyledItemDelegate::initStyleOption(option, index);
        const auto *view = qobject_cast<const QAbstractItemView *>(option->widget);
        if (view != nullptr && view->currentIndex() == index)
            option->font.setBold(true);
    }
};

// Transparent, so only the drawn shape shows on the button.
QPixmap NewIconCanvas()
{
    QPixmap pixmap(32, 32);
    pixmap.fill(Qt::transparent);
    return pixmap;
}

} // namespace

void SetupListGrid(QTableView *grid, StringGridModel *model)
{
    QSortFilterProxyModel *proxy = NewSortProxy(model, grid);
    grid->setModel(proxy);
    // The delegate gets the grid as its QObject parent, so it is deleted with the grid.
    grid->setItemDelegate(new CurrentCellDelegate(grid));
    grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid->setSelectionMode(QAbstractItemView::SingleSelection);
    // Cells are never edited in place; the grid only picks whole rows, one at a time.
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // A list, not a sheet: Tab goes on to the next control, the arrows move in the rows.
    grid->setTabKeyNavigation(false);
    grid->setShowGrid(true);
    grid->setWordWrap(false);
    grid->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    grid->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    // Mouse tracking and WA_Hover make the viewport follow the mouse, which the :hover rules of
    // the style sheet below need.
    grid->setMouseTracking(true);
    grid->viewport()->setAttribute(Qt::WA_Hover);
    // The second rule keeps a selected row dark under the mouse, so hovering does not hide the
    // selection.
    grid->setStyleSheet(
        QStringLiteral("QTableView::item:hover { background-color: #dbeafe; color: black; }"
                       "QTableView::item:selected:hover { background-color: #2f6fbf; color: white; }"));

    grid->verticalHeader()->hide();
    // Default and minimum size are both RowHeight, so rows cannot be shrunk below 30 pixels.
    grid->verticalHeader()->setDefaultSectionSize(RowHeight);
    grid->verticalHeader()->setMinimumSectionSize(RowHeight);

    QHeaderView *header = grid->horizontalHeader();
    header->setFixedHeight(RowHeight);
    header->setSectionResizeMode(QHeaderView::Interactive);
    header->setStretchLastSection(false);
    header->setHighlightSections(false);
    header->setSectionsClickable(true);
    // font() gives a copy, so the changed font must be set back on the header.
    QFont headerFont = header->font();
    headerFont.setPixelSize(13);
    headerFont.setBold(true);
    header->setFont(headerFont);
    // No sort column until the operator clicks a header: the list keeps the database order.
    header->setSortIndicator(-1, Qt::AscendingOrder);
    // Enabled only after the indicator is cleared, because turning sorting on sorts at once by the
    // indicator's column.
    grid->setSortingEnabled(true);
}

int CurrentSourceRow(const QTableView *grid)
{
    QModelIndex index = grid->currentIndex();
    if (!index.isValid())
        return -1;
    // Walks through every proxy in a chain until it reaches a model that is not a proxy; for
    // example, after a sort by price, proxy row 0 may map to source row 4.
    for (const QAbstractItemModel *model = index.model(); model != nullptr;) {
        const auto *proxy = qobject_cast<const QAbstractProxyModel *>(model);
        if (proxy == nullptr)
            break;
        index = proxy->mapToSource(index);
        model = proxy->sourceModel();
    }
    // A proxy row with no source row maps to an invalid index and gives -1.
    return index.isValid() ? index.row() : -1;
}

QIcon ListButtonIcon(ListButton button)
{
    QPixmap pixmap = NewIconCanvas();
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    // Each shape fits inside the 32 × 32 canvas; Update and Clean move the origin to the centre
    // (16, 16) and rotate it, so their shapes are drawn around 0, 0.
    switch (button) {
    case ListButton::Add: {
        painter.setPen(Qt::NoPen);
        painter.setBrush(QColor(0x2e, 0x9e, 0x4f));
        painter.drawEllipse(QRectF(2, 2, 28, 28));
        painter.setBrush(Qt::white);
        // The plus is two 4-pixel bars, each 16 pixels long, from 8 to 24, crossing at the centre.
        painter.drawRect(QRectF(8, 14, 16, 4));
        painter.drawRect(QRectF(14, 8, 4, 16));
        break;
    }
    case ListButton::Update: {
        // A pencil.
        painter.translate(16, 16);
        painter.rotate(45);
        painter.setPen(Qt::NoPen);
        painter.setBrush(QColor(0x1f, 0x6f, 0xc5));
        painter.drawRect(QRectF(-4, -14, 8, 20));
        painter.setBrush(QColor(0xf2, 0xc1, 0x6b));
        QPainterPath tip;
        tip.moveTo(-4, 6);
        tip.lineTo(4, 6);
        tip.lineTo(0, 14);
        tip.closeSubpath();
        painter.drawPath(tip);
        break;
    }
    case ListButton::Delete: {
        painter.setPen(Qt::NoPen);
        painter.setBrush(QColor(0xc6, 0x28, 0x28));
        painter.drawEllipse(QRectF(2, 2, 28, 28));
        // The round caps of the 4-pixel pen soften the ends of the cross.
        painter.setPen(QPen(Qt::white, 4, Qt::SolidLine, Qt::RoundCap));
        painter.drawLine(QPointF(10, 10), QPointF(22, 22));
        painter.drawLine(QPointF(22, 10), QPointF(10, 22));
        break;
    }
    case ListButton::Clean: {
        // An eraser.
        painter.translate(16, 16);
        painter.rotate(-35);
        painter.setPen(QPen(QColor(0x55, 0x55, 0x55), 1.5));
        painter.setBrush(QColor(0xf4, 0x8f, 0xb1));
        painter.drawRoundedRect(QRectF(-12, -6, 14, 12), 2, 2);
        painter.setBrush(QColor(0xe8, 0xe8, 0xe8));
        painter.drawRoundedRect(QRectF(2, -6, 10, 12), 2, 2);
        break;
    }
    }
    // The painter must end before the pixmap is copied into the icon.
    painter.end();
    return QIcon(pixmap);
}

bool PressDefaultButton(QWidget *window, QKeyEvent *event, QPushButton *defaultButton)
{
    // Other keys return false, so the caller can hand them on.
    if (event->key() != Qt::Key_Return && event->key() != Qt::Key_Enter)
        return false;
    auto *focused = qobject_cast<QPushButton *>(window->focusWidget());
    // A focused push button comes before the default one.
    QPushButton *button = focused != nullptr ? focused : defaultButton;
    if (button != nullptr && button->isEnabled())
        button->click();
    // Accepted and true even when no button was clicked, so a disabled default button still
    // swallows Enter.
    event->accept();
    return true;
}

QPushButton *NewListButton(const QString &text, ListButton icon, const char *name, QWidget *parent)
{
    auto *button = Named(new QPushButton(ListButtonIcon(icon), text, parent), name);
    // The icon is painted at 32 pixels and shown at 16 × 16.
    button->setFixedSize(90, 30);
    button->setIconSize(QSize(16, 16));
    return button;
}

// Works on a copy of base, so the caller's font stays as it was.
QFont PixelFont(const QFont &base, int pixels, bool bold)
{
    QFont font = base;
    font.setPixelSize(pixels);
    font.setBold(bold);
    return font;
}
