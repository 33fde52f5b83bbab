#include "DesignerCommands.h"

#include <algorithm>

ChangeItemsCommand::ChangeItemsCommand(DesignerDocument *document, const QString &text,
                                       const QList<ItemState> &before, const QList<ItemState> &after,
                                       int mergeId)
    : QUndoCommand(text)
    , FDocument(document)
    , FBefore(before)
    , FAfter(after)
    , FMergeId(mergeId)
{}

QStringList ChangeItemsCommand::Names(const QList<ItemState> &states)
{
    QStringList names;
    for (const ItemState &state : states)
        names.append(state.Item.Name);
    return names;
}

void ChangeItemsCommand::undo()
{
    ApplyStates(FDocument->MutableTemplate(), Names(FAfter), FBefore);
    FDocument->NotifyChanged(Names(FBefore));
}

void ChangeItemsCommand::redo()
{
    ApplyStates(FDocument->MutableTemplate(), Names(FBefore), FAfter);
    FDocument->NotifyChanged(Names(FAfter));
}

bool ChangeItemsCommand::mergeWith(const QUndoCommand *other)
{
    const auto *next = static_cast<const ChangeItemsCommand *>(other);
    if (next->FMergeId != FMergeId || Names(next->FBefore) != Names(FAfter))
        return false;
    FAfter = next->FAfter;
    // Nudged there and back again: no step at all.
    setObsolete(FAfter == FBefore);
    return true;
}

ItemsPresenceCommand::ItemsPresenceCommand(DesignerDocument *document, const QString &text, Action action,
                                           const QList<ItemState> &items)
    : QUndoCommand(text)
    , FDocument(document)
    , FAction(action)
    , FItems(items)
{
    std::stable_sort(FItems.begin(), FItems.end(),
                     [](const ItemState &a, const ItemState &b) { return a.Index < b.Index; });
}

void ItemsPresenceCommand::AddItems()
{
    ReportTemplate &report = FDocument->MutableTemplate();
    QStringList names;
    for (const ItemState &state : FItems) {
        report.AddItem(state.Band, state.Item);
        names.append(state.Item.Name);
    }
    for (const ItemState &state : FItems)
        report.SetItemOrder(state.Item.Name, state.Index);
    FDocument->NotifyChanged(names);
}

void ItemsPresenceCommand::RemoveItems()
{
    for (const ItemState &state : FItems)
        FDocument->MutableTemplate().RemoveItem(state.Item.Name);
    FDocument->NotifyChanged();
}

void ItemsPresenceCommand::undo()
{
    FAction == Add ? RemoveItems() : AddItems();
}

void ItemsPresenceCommand::redo()
{
    FAction == Add ? AddItems() : RemoveItems();
}

BandHeightCommand::BandHeightCommand(DesignerDocument *document, BandKind kind, int before, int after)
    : QUndoCommand(QStringLiteral("改变区域高度"))
    , FDocument(document)
    , FKind(kind)
    , FBefore(before)
    , FAfter(after)
{}

void BandHeightCommand::undo()
{
    FDocument->MutableTemplate().SetBandHeight(FKind, FBefore);
    FDocument->NotifyChanged();
}

void BandHeightCommand::redo()
{
    FDocument->MutableTemplate().SetBandHeight(FKind, FAfter);
    FDocument->NotifyChanged();
}

RowsPerPageCommand::RowsPerPageCommand(DesignerDocument *document, int before, int after)
    : QUndoCommand(QStringLiteral("改变每页行数"))
    , FDocument(document)
    , FBefore(before)
    , FAfter(after)
{}

void RowsPerPageCommand::undo()
{
    FDocument->MutableTemplate().SetRowsPerPage(FBefore);
    FDocument->NotifyChanged();
}

void RowsPerPageCommand::redo()
{
    FDocument->MutableTemplate().SetRowsPerPage(FAfter);
    FDocument->NotifyChanged();
}

PageSetupCommand::PageSetupCommand(DesignerDocument *document, const PageSetup &before,
                                   const PageSetup &after)
    : QUndoCommand(QStringLiteral("页面设置"))
    , FDocument(document)
    , FBefore(before)
    , FAfter(after)
{}

void PageSetupCommand::undo()
{
    FDocument->MutableTemplate().SetPage(FBefore);
    FDocument->NotifyChanged();
}

void PageSetupCommand::redo()
{
    FDocument->MutableTemplate().SetPage(FAfter);
    FDocument->NotifyChanged();
}

BandPresenceCommand::BandPresenceCommand(DesignerDocument *document, const QString &text, Action action,
                                         const ReportBand &band)
    : QUndoCommand(text)
    , FDocument(document)
    , FAction(action)
    , FBand(band)
{}

void BandPresenceCommand::AddBand()
{
    ReportTemplate &report = FDocument->MutableTemplate();
    report.SetBandHeight(FBand.Kind, FBand.Height);
    if (FBand.Kind == BandKind::Detail)
        report.SetRowsPerPage(FBand.RowsPerPage);
    for (const ReportItem &item : FBand.Items)
        report.AddItem(FBand.Kind, item);
    FDocument->NotifyChanged();
}

void BandPresenceCommand::RemoveBand()
{
    FDocument->MutableTemplate().RemoveBand(FBand.Kind);
    FDocument->NotifyChanged();
}

void BandPresenceCommand::undo()
{
    FAction == Add ? RemoveBand() : AddBand();
}

void BandPresenceCommand::redo()
{
    FAction == Add ? AddBand() : RemoveBand();
}
