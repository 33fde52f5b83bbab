/*
 * Gives the VIP column an editable drop-down. createEditor builds it from the fixed Choices,
 * setEditorData picks the matching choice or puts the cell's text in the edit line, and
 * setModelData writes what the combo shows back as the edit value. An editor of any other type
 * falls through to the base delegate in both directions.
 */
#include "VipDelegate.h"

#include <QComboBox>
#include <QLineEdit>

QStringList VipDelegate::Choices()
{
    return {QStringLiteral("是"), QStringLiteral("否")};
}

QWidget *VipDelegate::createEditor(QWidget *parent, const QStyleOptionViewItem &, const QModelIndex &) const
{
    auto *combo = new QComboBox(parent);
    combo->setObjectName(QStringLiteral("cbbVipEditor"));
    combo->setEditable(true);
    // Typed text is the cell's value, not a new choice for the next guest.
    combo->setInsertPolicy(QComboBox::NoInsert);
    combo->addItems(Choices());
    combo->lineEdit()->setAlignment(Qt::AlignCenter);
    return combo;
}

void VipDelegate::setEditorData(QWidget *editor, const QModelIndex &index) const
{
    auto *combo = qobject_cast<QComboBox *>(editor);
    if (combo == nullptr)
        return QStyledItemDelegate::setEditorData(editor, index);
    const QString text = index.data(Qt::EditRole).toString();
    // Matching is exact and case sensitive, so text that only resembles a choice is kept as typed
    // instead of being replaced by that choice.
    const int found = combo->findText(text, Qt::MatchExactly | Qt::MatchCaseSensitive);
    if (found >= 0)
        combo->setCurrentIndex(found);
    else
        combo->setEditText(text);
}

void VipDelegate::setModelData(QWidget *editor, QAbstractItemModel *model, const QModelIndex &index) const
{
    auto *combo = qobject_cast<QComboBox *>(editor);
    if (combo == nullptr)
        return QStyledItemDelegate::setModelData(editor, model, index);
    // For an editable combo currentText is the edit line's text, so a typed value is written even
    // though NoInsert keeps it out of the list.
    model->setData(index, combo->currentText(), Qt::EditRole);
}
