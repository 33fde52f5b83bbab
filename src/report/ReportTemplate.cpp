/*
 * Keeps a template's bands and their items, finding items by name without regard to letter case
 * and refusing any addition or rename that would clash with another item. Bands are added only by
 * SetBandHeight, which keeps the list in BandKind order. Every lookup walks the bands in that
 * order, then each band's items in drawing order, and returns the first match. MutableBand and
 * MutableItem return pointers into these lists, so callers use them before anything is inserted
 * into or removed from a list.
 */
#include "ReportTemplate.h"

#include <algorithm>

const ReportBand *ReportTemplate::Band(BandKind kind) const
{
    for (const ReportBand &band : FBands)
        if (band.Kind == kind)
            return &band;
    return nullptr;
}

ReportBand *ReportTemplate::MutableBand(BandKind kind)
{
    for (ReportBand &band : FBands)
        if (band.Kind == kind)
            return &band;
    return nullptr;
}

void ReportTemplate::SetBandHeight(BandKind kind, int height)
{
    height = std::max(height, 0);
    if (ReportBand *band = MutableBand(kind)) {
        band->Height = height;
        return;
    }
    ReportBand band;
    band.Kind = kind;
    band.Height = height;
    // Inserting before the first band of a greater kind keeps the list in BandKind order: adding
    // Detail to [ReportHeader, PageFooter] puts it between the two.
    const auto position = std::find_if(FBands.begin(), FBands.end(),
                                       [kind](const ReportBand &other) { return other.Kind > kind; });
    FBands.insert(position, band);
}

bool ReportTemplate::SetRowsPerPage(int rows)
{
    ReportBand *detail = MutableBand(BandKind::Detail);
    if (!detail)
        return false;
    detail->RowsPerPage = std::max(rows, 0);
    return true;
}

bool ReportTemplate::RemoveBand(BandKind kind)
{
    // SetBandHeight never adds a second band of a kind, so at most one band is removed here.
    return FBands.removeIf([kind](const ReportBand &band) { return band.Kind == kind; }) > 0;
}

const ReportItem *ReportTemplate::FindItem(const QString &name) const
{
    for (const ReportBand &band : FBands)
        for (const ReportItem &item : band.Items)
            if (item.Name.compare(name, Qt::CaseInsensitive) == 0)
                return &item;
    return nullptr;
}

ReportItem *ReportTemplate::MutableItem(const QString &name, ReportBand **found)
{
    for (ReportBand &band : FBands)
        for (ReportItem &item : band.Items)
            if (item.Name.compare(name, Qt::CaseInsensitive) == 0) {
                if (found)
                    *found = &band;
                return &item;
            }
    return nullptr;
}

std::optional<BandKind> ReportTemplate::BandOf(const QString &name) const
{
    for (const ReportBand &band : FBands)
        for (const ReportItem &item : band.Items)
            if (item.Name.compare(name, Qt::CaseInsensitive) == 0)
                return band.Kind;
    return std::nullopt;
}

QStringList ReportTemplate::ItemNames() const
{
    QStringList names;
    for (const ReportBand &band : FBands)
        for (const ReportItem &item : band.Items)
            names.append(item.Name);
    return names;
}

QString ReportTemplate::UniqueName(const QString &prefix) const
{
    // The loop ends because the template holds only finitely many items. With txtText1 and
    // txtText2 taken, the result is txtText3; TXTTEXT1 would also count as taken, since FindItem
    // ignores case.
    for (int number = 1;; ++number) {
        const QString name = prefix + QString::number(number);
        if (!FindItem(name))
            return name;
    }
}

bool ReportTemplate::CheckNewName(const QString &name, const QString &ignored, QString *error) const
{
    QString why;
    // The ignored name lets an item keep its own name, even in a different case: renaming "Lbl" to
    // "LBL" passes.
    if (!IsValidItemName(name))
        why = QStringLiteral("名称“%1”无效：只能由字母、数字和下划线组成，且不能以数字开头").arg(name);
    else if (name.compare(ignored, Qt::CaseInsensitive) != 0 && FindItem(name))
        why = QStringLiteral("名称“%1”已被另一个对象使用").arg(name);
    // This runs on success too, so a caller's earlier error text is cleared to an empty string.
    if (error)
        *error = why;
    return why.isEmpty();
}

bool ReportTemplate::AddItem(BandKind kind, const ReportItem &item, QString *error)
{
    ReportBand *band = MutableBand(kind);
    if (!band) {
        if (error)
            *error = QStringLiteral("模板中没有要放入对象的区域");
        return false;
    }
    if (!CheckNewName(item.Name, QString(), error))
        return false;
    band->Items.append(item);
    return true;
}

bool ReportTemplate::AppendItem(BandKind kind, const ReportItem &item)
{
    ReportBand *band = MutableBand(kind);
    if (!band)
        return false;
    band->Items.append(item);
    return true;
}

bool ReportTemplate::RemoveItem(const QString &name)
{
    // Names are unique, so the search stops at the first band that lost an item.
    for (ReportBand &band : FBands)
        if (band.Items.removeIf(
                [&name](const ReportItem &item) { return item.Name.compare(name, Qt::CaseInsensitive) == 0; })
            > 0)
            return true;
    return false;
}

bool ReportTemplate::RenameItem(const QString &name, const QString &newName, QString *error)
{
    ReportItem *item = MutableItem(name);
    if (!item) {
        if (error)
            *error = QStringLiteral("没有名为“%1”的对象").arg(name);
        return false;
    }
    if (!CheckNewName(newName, name, error))
        return false;
    item->Name = newName;
    return true;
}

bool ReportTemplate::UpdateItem(const QString &name, const ReportItem &changed, QString *error)
{
    ReportItem *item = MutableItem(name);
    if (!item) {
        if (error)
            *error = QStringLiteral("没有名为“%1”的对象").arg(name);
        return false;
    }
    // The new name is checked against every other item; the old name is ignored, so an update that
    // keeps the name passes.
    if (!CheckNewName(changed.Name, name, error))
        return false;
    *item = changed;
    return true;
}

bool ReportTemplate::MoveItem(const QString &name, int x, int y)
{
    ReportItem *item = MutableItem(name);
    if (!item)
        return false;
    item->X = x;
    item->Y = y;
    return true;
}

bool ReportTemplate::ResizeItem(const QString &name, int width, int height)
{
    ReportItem *item = MutableItem(name);
    if (!item)
        return false;
    item->Width = std::max(width, 0);
    item->Height = std::max(height, 0);
    return true;
}

bool ReportTemplate::MoveItemToBand(const QString &name, BandKind kind, int x, int y)
{
    ReportBand *from = nullptr;
    ReportItem *item = MutableItem(name, &from);
    ReportBand *to = MutableBand(kind);
    if (!item || !to)
        return false;
    // The copy is taken before removeIf because item points into the source list, which the
    // removal shifts. When the target is the same band, the item goes to the end, on top.
    ReportItem moved = *item;
    moved.X = x;
    moved.Y = y;
    // When item was found, from is set, so it is not null here.
    from->Items.removeIf(
        [&name](const ReportItem &other) { return other.Name.compare(name, Qt::CaseInsensitive) == 0; });
    to->Items.append(moved);
    return true;
}

bool ReportTemplate::SetItemOrder(const QString &name, int index)
{
    ReportBand *band = nullptr;
    ReportItem *item = MutableItem(name, &band);
    if (!item)
        return false;
    // The position comes from the pointer's distance into the band's contiguous storage. The band
    // holds at least this item, so the clamp range is never empty: with 5 items, index 9 becomes 4
    // and -2 becomes 0.
    const qsizetype from = item - band->Items.data();
    const qsizetype to = std::clamp<qsizetype>(index, 0, band->Items.size() - 1);
    band->Items.move(from, to);
    return true;
}
