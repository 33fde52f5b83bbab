/*
 * Lists the fields a template may reference as a tree: a title row for each data set, with its
 * fields below, showing the name in the first column and the translated description in the second.
 * Each field row stores its full reference, such as "d.mRoomNo", under FieldRole. Double-clicking
 * emits FieldActivated with it, and dragging packs it as custom MIME data plus bracketed text. The
 * first column is sized once in the constructor to the widest field name. updateGeometries hands
 * the second column whatever width is left, and WrappingDelegate makes each row tall enough for
 * its wrapped description. A resize of that column triggers a new item layout.
 */
#include "DesignerFieldList.h"

#include "localisation/LanguageHelper.h"

#include <QDrag>
#include <QHeaderView>
#include <QMimeData>
#include <QScrollBar>
#include <QStyle>
#include <QStyledItemDelegate>

#include <algorithm>

namespace {
// Set title rows never store this role, so reading it from them gives an empty string; the code
// uses that to tell fields from titles.
constexpr int FieldRole = Qt::UserRole + 1;

// Rows as high as their description needs when it wraps in the width its column has: the
// descriptions are longer in some languages than the panel is wide.
class WrappingDelegate : public QStyledItemDelegate
{
public:
    // Keeps the view in order to read the description column's current width.
    explicit WrappingDelegate(QTreeView *view)
        : QStyledItemDelegate(view)
        , FView(view)
    {}

    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        QSize size = QStyledItemDelegate::sizeHint(option, index);
        // Only the description column wraps; other columns keep the default hint.
        if (index.column() != 1)
            return size;
        QStyleOptionViewItem wrapped = option;
        initStyleOption(&wrapped, index);
        wrapped.features |= QStyleOptionViewItem::WrapText;
        // The style wraps only within a valid rectangle; its height does not matter.
        wrapped.rect = QRect(0, 0, FView->header()->sectionSize(1), 1);
        const QSize needed = FView->style()->sizeFromContents(QStyle::CT_ItemViewItem, &wrapped, QSize(), FView);
        // The default width is kept, and the row takes the taller of the two heights.
        return size.expandedTo(QSize(size.width(), needed.height()));
    }

private:
    QTreeView *FView;
};

QList<DesignerFieldList::Field> Fields(const QString &set,
                                       const QList<QPair<const char *, const char *>> &list)
{
    QList<DesignerFieldList::Field> fields;
    for (const auto &[name, description] : list)
        fields.append({set + QLatin1Char('.') + QLatin1String(name), QString::fromUtf8(description)});
    return fields;
}
} // namespace

QList<DesignerFieldList::Field> DesignerFieldList::ReceiptFields()
{
    // Fields of set "d", whose descriptions are the source strings passed to the language table.
    return Fields(QStringLiteral("d"), {
                                           {"mReceiptNO", "收据编号"},
                                           {"mReceiptDate", "开票日期和时间"},
                                           {"mRoomNo", "房号"},
                                           {"mDeposit", "押金"},
                                           {"mDepositBig", "押金大写"},
                                           {"mPrice", "房价（每晚）"},
                                           {"mDays", "天数"},
                                           {"mCharge", "房费（房价 × 天数）"},
                                           {"mCheckIn", "入住时间"},
                                           {"mCheckOut", "退房时间"},
                                           {"mPayee", "收款人"},
                                           {"mTotal", "合计"},
                                           {"mTotalBig", "合计大写"},
                                           {"mTotalBig9", "合计大写：佰万位"},
                                           {"mTotalBig8", "合计大写：拾万位"},
                                           {"mTotalBig7", "合计大写：万位"},
                                           {"mTotalBig6", "合计大写：仟位"},
                                           {"mTotalBig5", "合计大写：佰位"},
                                           {"mTotalBig4", "合计大写：拾位"},
                                           {"mTotalBig3", "合计大写：元位"},
                                           {"mTotalBig2", "合计大写：角位"},
                                           {"mTotalBig1", "合计大写：分位"},
                                           {"mRemark", "收据备注"},
                                           {"dIndex", "客人序号"},
                                           {"dReceiptNO", "客人行的收据编号"},
                                           {"dName", "客人姓名"},
                                           {"dPhone", "联系电话"},
                                           {"dIDCard", "身份证号"},
                                           {"dPlateNo", "车牌号码"},
                                           {"dAddress", "常住地址"},
                                           {"dVIP", "VIP 标记"},
                                       });
}

QList<DesignerFieldList::Field> DesignerFieldList::SettingsFields()
{
    // Fields of set "s", listed the same way as ReceiptFields.
    return Fields(QStringLiteral("s"), {
                                           {"ReceiptTitle", "收据标题"},
                                           {"BottomRemark", "底部备注"},
                                           {"RightRemark", "右侧备注"},
                                           {"Logo", "Logo 图片文件"},
                                           {"QRCode", "二维码图片文件"},
                                       });
}

DesignerFieldList::DesignerFieldList(const LanguageTable &language, QWidget *parent)
    : QTreeWidget(parent)
{
    setObjectName(QStringLiteral("tvFields"));
    setColumnCount(2);
    setHeaderLabels({language.Translate(QStringLiteral("字段")), language.Translate(QStringLiteral("说明"))});
    // As wide as the longest field name, not as the set titles, which span both columns:
    // measured on them the names took the whole panel and pushed the descriptions out.
    header()->setSectionResizeMode(0, QHeaderView::Interactive);
    // The 40-pixel floor also bounds the description column in updateGeometries.
    header()->setMinimumSectionSize(40);
    // No stretching: updateGeometries sets the last column's width itself.
    header()->setStretchLastSection(false);
    setRootIsDecorated(true);
    setWordWrap(true);
    // The view is the delegate's parent and deletes it.
    setItemDelegate(new WrappingDelegate(this));
    // No horizontal scroll bar; the two columns are sized to fill the width.
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // A narrower or wider column wraps the descriptions anew.
    connect(header(), &QHeaderView::sectionResized, this, [this](int section) {
        if (section == 1)
            scheduleDelayedItemsLayout();
    });
    setAlternatingRowColors(true);
    setDragEnabled(true);
    setDragDropMode(QAbstractItemView::DragOnly);
    setSelectionMode(QAbstractItemView::SingleSelection);

    auto addSet = [&](const QString &title, const QList<Field> &fields) {
        auto *set = new QTreeWidgetItem(this, {title});
        // A title is enabled but neither selectable nor draggable, so only field rows can be
        // picked or dragged.
        set->setFlags(Qt::ItemIsEnabled);
        QFont bold = set->font(0);
        bold.setBold(true);
        set->setFont(0, bold);
        set->setFirstColumnSpanned(true);
        for (const Field &field : fields) {
            const QString description = language.Translate(field.Description);
            // The first column shows the part after the dot, so "d.mRoomNo" reads "mRoomNo".
            auto *item = new QTreeWidgetItem(set, {field.Name.section(QLatin1Char('.'), 1), description});
            item->setData(0, FieldRole, field.Name);
            // The tooltip shows the reference as a template writes it, followed by its
            // description.
            item->setToolTip(0, QLatin1Char('[') + field.Name + QStringLiteral("]  ") + description);
            item->setToolTip(1, item->toolTip(0));
            item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsDragEnabled);
        }
        set->setExpanded(true);
    };
    addSet(language.Translate(QStringLiteral("d：收据（每位客人一行）")), ReceiptFields());
    addSet(language.Translate(QStringLiteral("s：打印设置")), SettingsFields());
    // Measured over field rows only; titles span both columns and are left out.
    int widest = 0;
    for (int set = 0; set < topLevelItemCount(); ++set)
        for (int index = 0; index < topLevelItem(set)->childCount(); ++index)
            widest = std::max(widest, fontMetrics().horizontalAdvance(topLevelItem(set)->child(index)->text(0)));
    // A field sits two steps in: its set's branch mark, then its own; and the item's margins.
    const int margins = 2 * (style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, this) + 1) + 4;
    // With names 90 pixels wide, an indentation of 20 and a focus margin of 2, the width is 90 +
    // 40 + 10 = 140, unless the header's caption needs more.
    setColumnWidth(0, std::max(widest + 2 * indentation() + margins, header()->sectionSizeHint(0)));
    // Never so narrow that the descriptions' column cuts its own caption.
    setMinimumWidth(columnWidth(0) + header()->sectionSizeHint(1) + verticalScrollBar()->sizeHint().width()
                    + 2 * frameWidth());

    // Title rows carry no reference, so double-clicking one emits nothing.
    connect(this, &QTreeWidget::itemDoubleClicked, this, [this](QTreeWidgetItem *item) {
        const QString field = item->data(0, FieldRole).toString();
        if (!field.isEmpty())
            Q_EMIT FieldActivated(field);
    });
}

void DesignerFieldList::updateGeometries()
{
    QTreeWidget::updateGeometries();
    // The descriptions take what the names leave of the list's width, whatever the
    // vertical scroll bar takes, and wrap there; nothing hides past the right edge.
    const int rest = std::max(header()->minimumSectionSize(), viewport()->width() - columnWidth(0));
    // The width is set only when it differs, so an unchanged width does not fire sectionResized
    // and its relayout again.
    if (columnWidth(1) != rest)
        setColumnWidth(1, rest);
}

QString DesignerFieldList::CurrentField() const
{
    // Gives an empty string when nothing is current or when a title row is current.
    return currentItem() ? currentItem()->data(0, FieldRole).toString() : QString();
}

bool DesignerFieldList::SelectField(const QString &field)
{
    for (int set = 0; set < topLevelItemCount(); ++set)
        for (int index = 0; index < topLevelItem(set)->childCount(); ++index) {
            QTreeWidgetItem *item = topLevelItem(set)->child(index);
            // The match is exact and case-sensitive. When nothing matches, the current item stays
            // as it was.
            if (item->data(0, FieldRole).toString() == field) {
                setCurrentItem(item);
                return true;
            }
        }
    return false;
}

QStringList DesignerFieldList::mimeTypes() const
{
    // The custom type comes first, then plain text for targets that accept only text.
    return {FieldMimeType, QStringLiteral("text/plain")};
}

QMimeData *DesignerFieldList::mimeData(const QList<QTreeWidgetItem *> &items) const
{
    // Only the first item counts. A title or an empty list yields no data, which cancels the drag.
    const QString field = items.isEmpty() ? QString() : items.first()->data(0, FieldRole).toString();
    if (field.isEmpty())
        return nullptr;
    auto *data = new QMimeData;
    data->setData(FieldMimeType, field.toUtf8());
    // The bracketed form is what TextFormatter::Expand resolves, so dropping it into a text gives
    // a working reference.
    data->setText(QLatin1Char('[') + field + QLatin1Char(']'));
    return data;
}

void DesignerFieldList::startDrag(Qt::DropActions)
{
    // The actions Qt offers are ignored; the drag always runs as a copy.
    QMimeData *data = mimeData(selectedItems());
    if (!data)
        return;
    // Parented to the list, which owns it.
    auto *drag = new QDrag(this);
    drag->setMimeData(data);
    // A field is copied onto the page or into a text, never taken out of the list.
    drag->exec(Qt::CopyAction, Qt::CopyAction);
}
