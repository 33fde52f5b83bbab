/*
 * Carries out the designer's template edits that need no window: new items with free names,
 * aligning and size-matching a selection against its first item, moving items, and taking items to
 * and from the clipboard as a small template. Alignment takes band positions from LayOutBands and
 * each item's band from StateOf, so items in different bands compare by where they lie on the
 * designer's page. Copying writes the chosen items, their bands' heights and the page setup
 * through WriteTemplate. Pasting reads that back with ReadTemplate and returns ItemStates for the
 * caller to add; it leaves the template as it is.
 */
#include "DesignerEdits.h"

#include "report/DesignerLayout.h"
#include "report/TemplateXml.h"

#include <QMap>
#include <QMimeData>

#include <algorithm>

namespace {

// An item's box in page coordinates: the band's top is added to the item's band-relative Y, while
// X stays as the item holds it, since every band starts at the same left margin.
struct Extent
{
    int Left, Top, Right, Bottom; // on the designer's page
};

// Null when no item has the name; when no placement has the item's band, top stays 0. Example: an
// item at Y 500, 300 high, in a band placed at Top 2000 spans page Top 2500 to Bottom 2800.
std::optional<Extent> PageExtent(const ReportTemplate &report, const QList<BandPlacement> &placements,
                                 const QString &name)
{
    const std::optional<ItemState> state = StateOf(report, name);
    if (!state)
        return std::nullopt;
    int top = 0;
    for (const BandPlacement &placement : placements)
        if (placement.Kind == state->Band)
            top = placement.Top;
    const ReportItem &item = state->Item;
    return Extent{item.X, top + item.Y, item.X + item.Width, top + item.Y + item.Height};
}

// True when some item of the band has exactly the same X, Y, Width and Height, whatever its other
// properties; a null band covers nothing.
bool Covers(const ReportBand *band, const ReportItem &item)
{
    if (!band)
        return false;
    return std::any_of(band->Items.cbegin(), band->Items.cend(), [&item](const ReportItem &other) {
        return other.X == item.X && other.Y == item.Y && other.Width == item.Width
               && other.Height == item.Height;
    });
}

} // namespace

ReportItem NewDesignerItem(ItemKind kind, const ReportTemplate &report, const QString &field)
{
    ReportItem item;
    item.Kind = kind;
    switch (kind) {
    case ItemKind::Text:
        item.Width = Mm(30);
        item.Height = Mm(5);
        item.VAlign = VerticalAlignment::Middle;
        if (field.isEmpty()) {
            item.Name = report.UniqueName(QStringLiteral("lbl"));
            item.Text = QStringLiteral("文本");
        } else {
            // "d.mRoomNo" becomes "txtRoomNo1", as the shipped templates name their fields.
            QString base = field.section(QLatin1Char('.'), -1);
            // Drops a leading 'm' or 'd' only when an uppercase letter follows, so "mRoomNo"
            // becomes "RoomNo" while "mode" keeps its 'm'.
            if (base.size() > 1 && (base[0] == u'm' || base[0] == u'd') && base[1].isUpper())
                base.remove(0, 1);
            item.Name = report.UniqueName(QStringLiteral("txt") + base);
            item.Text = QLatin1Char('[') + field + QLatin1Char(']');
        }
        break;
    case ItemKind::Picture:
        item.Name = report.UniqueName(QStringLiteral("pic"));
        item.Width = Mm(20);
        item.Height = Mm(20);
        break;
    case ItemKind::Line:
        item.Name = report.UniqueName(QStringLiteral("ln"));
        item.Width = Mm(40);
        // A new line is horizontal: with height 0 it runs from (X, Y) to (X + Width, Y).
        item.Height = 0;
        break;
    case ItemKind::Rectangle:
        item.Name = report.UniqueName(QStringLiteral("rc"));
        item.Width = Mm(40);
        item.Height = Mm(20);
        break;
    }
    if (!IsValidItemName(item.Name)) // a field name with characters a name may not hold
        item.Name = report.UniqueName(QStringLiteral("txt"));
    return item;
}

// The template's items are checked through FindItem and taken is compared ignoring case. Numbering
// starts at 1 whatever digits the name had and counts up until one is free. Example: "txtTitle1"
// is taken, so the prefix is "txtTitle", "txtTitle1" fails again, and "txtTitle2" is returned.
QString FreeItemName(const ReportTemplate &report, const QString &name, const QStringList &taken)
{
    auto used = [&](const QString &candidate) {
        return report.FindItem(candidate)
               || std::any_of(taken.cbegin(), taken.cend(), [&candidate](const QString &other) {
                      return other.compare(candidate, Qt::CaseInsensitive) == 0;
                  });
    };
    if (!used(name))
        return name;
    QString prefix = name;
    while (!prefix.isEmpty() && prefix.back().isDigit())
        prefix.chop(1);
    for (int number = 1;; ++number) {
        const QString candidate = prefix + QString::number(number);
        if (!used(candidate))
            return candidate;
    }
}

// The layout is computed once, before any item moves, and serves every item. Names that match no
// item are skipped, and nothing moves unless the first name is found.
void AlignItems(ReportTemplate &report, const QStringList &names, Alignment alignment)
{
    if (names.size() < 2)
        return;
    const QList<BandPlacement> placements = LayOutBands(report);
    const std::optional<Extent> reference = PageExtent(report, placements, names.first());
    if (!reference)
        return;
    for (const QString &name : names.mid(1)) {
        const std::optional<Extent> extent = PageExtent(report, placements, name);
        const ReportItem *item = report.FindItem(name);
        if (!extent || !item)
            continue;
        const int width = extent->Right - extent->Left;
        const int height = extent->Bottom - extent->Top;
        int dx = 0;
        int dy = 0;
        switch (alignment) {
        case Alignment::Left:
            dx = reference->Left - extent->Left;
            break;
        case Alignment::HorizontalCenter:
            // Centres the item in the reference's width. Example: reference from 1000 to 5000 and
            // an item 2000 wide give a left of 1000 + (4000 − 2000) / 2 = 2000. Integer division
            // drops half a hundredth when the room left over is odd.
            dx = reference->Left + (reference->Right - reference->Left - width) / 2 - extent->Left;
            break;
        case Alignment::Right:
            dx = reference->Right - extent->Right;
            break;
        case Alignment::Top:
            dy = reference->Top - extent->Top;
            break;
        case Alignment::VerticalCenter:
            dy = reference->Top + (reference->Bottom - reference->Top - height) / 2 - extent->Top;
            break;
        case Alignment::Bottom:
            dy = reference->Bottom - extent->Bottom;
            break;
        }
        // The shift is worked out on the page but added to the item's band-relative position, so
        // an item in another band stays in its band and moves by the same amount.
        report.MoveItem(name, item->X + dx, item->Y + dy);
    }
}

void MatchSizes(ReportTemplate &report, const QStringList &names, SizeMatch match)
{
    if (names.size() < 2)
        return;
    const ReportItem *reference = report.FindItem(names.first());
    if (!reference)
        return;
    // The reference size is read once, before any item is resized.
    const int width = reference->Width;
    const int height = reference->Height;
    for (const QString &name : names.mid(1)) {
        const ReportItem *item = report.FindItem(name);
        if (!item)
            continue;
        // Width keeps each item's own height, Height keeps its own width, and Both takes both from
        // the reference.
        report.ResizeItem(name, match == SizeMatch::Height ? item->Width : width,
                          match == SizeMatch::Width ? item->Height : height);
    }
}

void MoveItemsBy(ReportTemplate &report, const QStringList &names, int dx, int dy)
{
    for (const QString &name : names)
        if (const ReportItem *item = report.FindItem(name))
            report.MoveItem(name, item->X + dx, item->Y + dy);
}

// Each item goes into a band of its own kind in the copy. Such a band is created once, with the
// source band's height, when its first item arrives. Within a band the order follows names, not
// the source drawing order. The QMimeData is allocated here and handed to the caller.
QMimeData *CopiedItems(const ReportTemplate &report, const QStringList &names)
{
    ReportTemplate copied;
    copied.SetPage(report.Page());
    for (const QString &name : names) {
        const std::optional<ItemState> state = StateOf(report, name);
        if (!state)
            continue;
        if (!copied.Band(state->Band))
            copied.SetBandHeight(state->Band, report.Band(state->Band)->Height);
        copied.AddItem(state->Band, state->Item);
    }
    auto *data = new QMimeData;
    data->setData(DesignerItemsMimeType, WriteTemplate(copied));
    return data;
}

QList<ItemState> ItemsToPaste(const QMimeData *data, const ReportTemplate &report)
{
    QList<ItemState> pasted;
    // Empty when the data lacks the format or the target template has no band to put an item in.
    if (!data || !data->hasFormat(DesignerItemsMimeType) || report.Bands().isEmpty())
        return pasted;
    const TemplateReadResult read = ReadTemplate(data->data(DesignerItemsMimeType), QString());
    if (!read)
        return pasted;
    QStringList taken;
    QMap<BandKind, int> next; // where the next item goes in each band: after the last
    for (const ReportBand &band : read.Template->Bands()) {
        // A band kind the target lacks falls back to the target's first band.
        const BandKind kind = report.Band(band.Kind) ? band.Kind : report.Bands().first().Kind;
        if (!next.contains(kind))
            next.insert(kind, int(report.Band(kind)->Items.size()));
        int &index = next[kind];
        for (ReportItem item : band.Items) {
            // taken holds the names given earlier in this paste, which the template does not hold
            // yet. Without it, two copies named "lbl1" could both become "lbl2".
            item.Name = FreeItemName(report, item.Name, taken);
            taken.append(item.Name);
            pasted.append(ItemState{kind, index++, item});
        }
    }
    // A paste over its own originals is moved as one block, so the copies keep their
    // arrangement and can be seen and grabbed.
    auto coversAny = [&]() {
        return std::any_of(pasted.cbegin(), pasted.cend(), [&](const ItemState &state) {
            return Covers(report.Band(state.Band), state.Item);
        });
    };
    // Each pass moves every pasted item 1 mm right and down, until none lies exactly on an
    // existing item. Example: a second paste over the originals covers them, then at +1 mm covers
    // the first paste, and so it ends at +2 mm.
    while (coversAny())
        for (ItemState &state : pasted) {
            state.Item.X += Mm(1);
            state.Item.Y += Mm(1);
        }
    return pasted;
}
