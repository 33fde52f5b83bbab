#pragma once

// Checks of what the operator sees of a window's texts; for window tests only.

#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QStringList>
#include <QStyle>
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

// The labels, buttons, check boxes and radio buttons shown in a window that are narrower
// than their text, stick out of their parent, or lie under a field or another text:
// "name: what is wrong", empty when every text is seen whole.
inline QStringList CutTexts(QWidget *window)
{
    QStringList cut;
    auto describe = [](const QWidget *widget, const QString &text) {
        return (widget->objectName().isEmpty() ? QString(widget->metaObject()->className())
                                               : widget->objectName())
               + " \"" + text + "\"";
    };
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
        if (!widget->isVisibleTo(window) || !isText(widget))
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
                needed = button->fontMetrics().horizontalAdvance(shown) + 8;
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
