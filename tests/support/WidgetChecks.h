#pragma once

// Checks of what the operator sees of a window's texts; for window tests only.

#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QAbstractItemView>
#include <QCheckBox>
#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QStringList>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QStyleOptionFrame>
#include <QToolButton>

// The width a line edit has for its text, inside its frame and margins.
inline int TextRoom(const QLineEdit *edit)
{
    QStyleOptionFrame option;
    option.initFrom(edit);
    option.lineWidth
        = edit->hasFrame() ? edit->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, edit) : 0;
    const QRect contents = edit->style()->subElementRect(QStyle::SE_LineEditContents, &option, edit);
    const QMargins margins = edit->textMargins();
    // The edit keeps two pixels free on either side of its text.
    return contents.width() - margins.left() - margins.right() - 4;
}

inline bool ShowsWholeText(const QLineEdit *edit)
{
    return TextRoom(edit) >= edit->fontMetrics().horizontalAdvance(edit->text());
}

inline QString DescribeWidget(const QWidget *widget, const QString &text)
{
    return (widget->objectName().isEmpty() ? QString(widget->metaObject()->className()) : widget->objectName())
           + " \"" + text + "\"";
}

// The column captions of a list that its sections cut ("ceipt num" for "Receipt number"):
// every section the operator can scroll to, not only those in sight, and the header's
// height for its font.
inline QStringList CutHeaderSections(const QHeaderView *header)
{
    QStringList cut;
    const QAbstractItemModel *model = header->model();
    if (model == nullptr)
        return cut;
    const QWidget *owner = header->parentWidget() ? header->parentWidget() : header;
    for (int section = 0; section < header->count(); ++section) {
        if (header->isSectionHidden(section))
            continue;
        const QString text = model->headerData(section, header->orientation(), Qt::DisplayRole).toString();
        if (text.isEmpty())
            continue;
        const int size = header->sectionSize(section);
        const int needed = header->sectionSizeHint(section);
        if (header->orientation() == Qt::Horizontal && size < needed)
            cut.append(DescribeWidget(owner, text)
                       + QString(": column %1 wide, its caption needs %2").arg(size).arg(needed));
    }
    if (header->orientation() == Qt::Horizontal && header->count() > 0) {
        const int needed = header->fontMetrics().height() + 2;
        if (header->height() < needed)
            cut.append(DescribeWidget(owner, QString())
                       + QString(": header %1 high, its captions need %2").arg(header->height()).arg(needed));
    }
    return cut;
}

// The entries of a combo box that it would show cut once chosen.
inline QStringList CutComboItems(const QComboBox *combo)
{
    QStringList cut;
    int room = 0;
    if (combo->isEditable() && combo->lineEdit() != nullptr) {
        room = TextRoom(combo->lineEdit());
    } else {
        QStyleOptionComboBox option;
        option.initFrom(combo);
        option.editable = false;
        option.frame = combo->hasFrame();
        // The label keeps one pixel free on either side of its text.
        room = combo->style()
                   ->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, combo)
                   .width()
               - 2;
    }
    for (int index = 0; index < combo->count(); ++index) {
        const QString text = combo->itemText(index);
        // Where its ink ends: a closing "）" is blank in its right half, which may be clipped.
        int needed = combo->fontMetrics().boundingRect(text).right() + 1;
        if (!combo->itemIcon(index).isNull())
            needed += combo->iconSize().width() + 4;
        if (room < needed)
            cut.append(DescribeWidget(combo, text) + QString(": %1 room, needs %2").arg(room).arg(needed));
    }
    return cut;
}

// The labels, buttons, check boxes and radio buttons shown in a window that are narrower
// than their text, stick out of their parent, or lie under a field or another text, the
// list captions their columns cut, and the combo box entries cut when chosen:
// "name: what is wrong", empty when every text is seen whole.
inline QStringList CutTexts(QWidget *window)
{
    QStringList cut;
    auto describe = DescribeWidget;
    auto isText = [](const QWidget *widget) {
        if (const auto *label = qobject_cast<const QLabel *>(widget))
            return !label->text().isEmpty();
        // A tool button that shows only its icon keeps its text for the reader.
        if (const auto *tool = qobject_cast<const QToolButton *>(widget);
            tool && tool->toolButtonStyle() == Qt::ToolButtonIconOnly && !tool->icon().isNull())
            return false;
        return qobject_cast<const QAbstractButton *>(widget) != nullptr
               && !static_cast<const QAbstractButton *>(widget)->text().isEmpty();
    };
    auto isField = [](const QWidget *widget) {
        return qobject_cast<const QLineEdit *>(widget) || qobject_cast<const QComboBox *>(widget)
               || qobject_cast<const QAbstractSpinBox *>(widget);
    };
    for (QWidget *widget : window->findChildren<QWidget *>()) {
        if (!widget->isVisibleTo(window))
            continue;
        if (auto *view = qobject_cast<QAbstractItemView *>(widget)) {
            for (const QHeaderView *header : view->findChildren<QHeaderView *>(Qt::FindDirectChildrenOnly)) {
                if (header->isVisibleTo(window))
                    cut.append(CutHeaderSections(header));
            }
        }
        if (auto *combo = qobject_cast<QComboBox *>(widget))
            cut.append(CutComboItems(combo));
        if (!isText(widget))
            continue;
        QString text;
        int needed = 0;
        if (auto *label = qobject_cast<QLabel *>(widget)) {
            if (label->wordWrap() || label->textFormat() == Qt::RichText
                || (label->textFormat() == Qt::AutoText && Qt::mightBeRichText(label->text())))
                continue;
            text = label->text();
            int widest = 0;
            for (const QString &line : text.split('\n'))
                widest = qMax(widest, label->fontMetrics().horizontalAdvance(line));
            needed = widest + 2 * label->margin() + label->width() - label->contentsRect().width();
        } else {
            auto *button = static_cast<QAbstractButton *>(widget);
            text = button->text();
            QString shown = text;
            shown.remove('&');
            if (qobject_cast<QCheckBox *>(button) || qobject_cast<QRadioButton *>(button))
                needed = button->sizeHint().width() - 2;
            else
                needed = button->fontMetrics().horizontalAdvance(shown) + 8
                         + (button->icon().isNull() ? 0 : button->iconSize().width() + 4);
        }
        if (widget->width() < needed)
            cut.append(describe(widget, text)
                       + QString(": %1 wide, needs %2").arg(widget->width()).arg(needed));
        QWidget *parent = widget->parentWidget();
        if (parent && !parent->rect().contains(widget->geometry()))
            cut.append(describe(widget, text) + ": sticks out of its parent");
        if (!parent)
            continue;
        for (QWidget *sibling : parent->findChildren<QWidget *>(Qt::FindDirectChildrenOnly)) {
            if (sibling == widget || !sibling->isVisibleTo(window) || !(isField(sibling) || isText(sibling)))
                continue;
            if (sibling->geometry().intersects(widget->geometry()))
                cut.append(describe(widget, text) + ": under " + describe(sibling, QString()));
        }
    }
    cut.removeDuplicates();
    return cut;
}
