/*
 * Implements the designer's undo commands on the template that DesignerDocument exposes through
 * MutableTemplate. The value commands only say how to put their stored value in place, while
 * ItemsPresenceCommand and BandPresenceCommand add or remove whole items or bands and swap those
 * two steps between redo and undo. Each step ends with NotifyChanged, passing the names of the
 * items to select where there are some.
 */
#include "DesignerCommands.h"

#include <algorithm>

ChangeItemsCommand::ChangeItemsCommand(DesignerDocument *document, const QString &text,
                                       const QList<ItemState> &before, const QList<ItemState> &after,
                                       int mergeId)
    : ChangeValueCommand(document, text, before, after, mergeId)
{}

QStringList ChangeItemsCommand::Names(const QList<ItemState> &states)
{
    QStringList names;
    for (const ItemState &state : states)
        names.append(state.Item.Name);
    return names;
}

void ChangeItemsCommand::Apply(ReportTemplate &report, const QList<ItemState> &from,
                               const QList<ItemState> &to) const
{
    // Items are found by their names in from, because the change may rename them: renaming "a" to
    // "b", redo updates the item named "a" with a state named "b", and undo updates "b" with the
    // state named "a".
    ApplyStates(report, Names(from), to);
}

bool ChangeItemsCommand::Continues(const QList<ItemState> &nextBefore) const
{
    // Only names are compared, not band, place or index, so each nudge of the same selection
    // merges although every one moves the items.
    return Names(nextBefore) == Names(After());
}

ItemsPresenceCommand::ItemsPresenceCommand(DesignerDocument *document, const QString &text, Action action,
                                           const QList<ItemState> &items)
    : QUndoCommand(text)
    , FDocument(document)
    , FAction(action)
    , FItems(items)
{
    // Sorting by index lets AddItems place the items from the lowest index up, as ApplyStates
    // does, so each lands at its old position.
    std::stable_sort(FItems.begin(), FItems.end(),
                     [](const ItemState &a, const ItemState &b) { return a.Index < b.Index; });
}

void ItemsPresenceCommand::AddItems()
{
    ReportTemplate &report = FDocument->MutableTemplate();
    QStringList names;
    for (const ItemState &state : FItems) {
        // All items are added before any is ordered, so every SetItemOrder sees the full set.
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
    // Without names the selection is left as it is.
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
    : ChangeValueCommand(document, QStringLiteral("改变区域高度"), before, after)
    , FKind(kind)
{}

void BandHeightCommand::Apply(ReportTemplate &report, const int &, const int &to) const
{
    report.SetBandHeight(FKind, to);
}

RowsPerPageCommand::RowsPerPageCommand(DesignerDocument *document, int before, int after)
    : ChangeValueCommand(document, QStringLiteral("改变每页行数"), before, after)
{}

void RowsPerPageCommand::Apply(ReportTemplate &report, const int &, const int &to) const
{
    report.SetRowsPerPage(to);
}

PageSetupCommand::PageSetupCommand(DesignerDocument *document, const PageSetup &before,
                                   const PageSetup &after)
    : ChangeValueCommand(document, QStringLiteral("页面设置"), before, after)
{}

void PageSetupCommand::Apply(ReportTemplate &report, const PageSetup &, const PageSetup &to) const
{
    report.SetPage(to);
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
    // Rows per page belong only to the detail band, so only that band puts them back.
    if (FBand.Kind == BandKind::Detail)
        report.SetRowsPerPage(FBand.RowsPerPage);
    for (const ReportItem &item : FBand.Items)
        report.AddItem(FBand.Kind, item);
    FDocument->NotifyChanged();
}

void BandPresenceCommand::RemoveBand()
{
    // Undoing a removal rebuilds the band from FBand alone: its height, its rows per page and its
    // items as they were when the command was made.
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
