/*
 * Stores each row as one packed string plus the offsets where its cells end, and turns cells into
 * QStrings only when they are asked for. Views and proxies reach the rows through the
 * QAbstractTableModel overrides. The program fills them with SetRows, ReplaceRows, AppendRow and
 * SetCell. Column settings (alignment, numeric, editable, kind) are kept in per-column lists.
 * These lists grow as needed and do not follow SetColumnCount, so a setting can name a column
 * beyond FColumnCount. Whole-list changes go through model resets. AppendRow, SetCell and
 * removeRows report only the changed part.
 */
#include "StringGridModel.h"

#include <QAbstractProxyModel>
#include <QSortFilterProxyModel>

#include <limits>

StringGridModel::PackedRow StringGridModel::PackedRow::Pack(const QStringList &cells)
{
    PackedRow row;
    // The lengths are summed first so that Text is allocated once. For example, the cells "ab", ""
    // and "cde" give Text "abcde" and Ends 2, 2, 5.
    qsizetype length = 0;
    for (const QString &cell : cells)
        length += cell.size();
    // Cell ends are 32-bit: no row of a receipt list comes near 4 G characters.
    Q_ASSERT(length <= qsizetype(std::numeric_limits<quint32>::max()));
    row.Text.reserve(length);
    row.Ends.reserve(size_t(cells.size()));
    for (const QString &cell : cells) {
        row.Text += cell;
        row.Ends.push_back(quint32(row.Text.size()));
    }
    return row;
}

QStringView StringGridModel::PackedRow::Cell(int column) const
{
    if (column < 0 || column >= CellCount())
        return {};
    // Cell i runs from the end of cell i-1 (0 for the first cell) to Ends[i]. With Ends 2, 2, 5,
    // column 1 is the empty span 2..2 and column 2 is "cde". A column past the packed cells, as in
    // a row shorter than the header, gives an empty view.
    const quint32 begin = column == 0 ? 0 : Ends[size_t(column - 1)];
    return QStringView(Text).mid(begin, Ends[size_t(column)] - begin);
}

StringGridModel::StringGridModel(QObject *parent)
    : QAbstractTableModel(parent)
{}

StringGridModel::StringGridModel(const QStringList &headerLabels, QObject *parent)
    : QAbstractTableModel(parent)
{
    SetHeaderLabels(headerLabels);
}

void StringGridModel::SetHeaderLabels(const QStringList &labels)
{
    // A new label count changes the column count, and views can only take that through a reset.
    // The same count only relabels, so one headerDataChanged over all columns is enough.
    if (labels.size() != FColumnCount) {
        beginResetModel();
        FHeaderLabels = labels;
        FColumnCount = int(labels.size());
        endResetModel();
        return;
    }
    FHeaderLabels = labels;
    if (FColumnCount > 0)
        emit headerDataChanged(Qt::Horizontal, 0, FColumnCount - 1);
}

void StringGridModel::SetColumnCount(int count)
{
    count = qMax(0, count);
    if (count == FColumnCount)
        return;
    beginResetModel();
    FColumnCount = count;
    // Labels follow the count: new columns get empty labels, and dropped columns lose theirs.
    FHeaderLabels.resize(count);
    endResetModel();
}

void StringGridModel::SetDefaultAlignment(Qt::Alignment horizontal)
{
    // Only the horizontal bits are kept, because data() always adds AlignVCenter itself.
    FDefaultAlignment = horizontal & Qt::AlignHorizontal_Mask;
}

void StringGridModel::SetColumnAlignment(int column, Qt::Alignment horizontal)
{
    if (column < 0)
        return;
    // Columns between the old end and this one are filled with 0, which data() reads as "use the
    // default alignment".
    if (FColumnAlignment.size() <= column)
        FColumnAlignment.resize(column + 1);
    FColumnAlignment[column] = horizontal & Qt::AlignHorizontal_Mask;
}

void StringGridModel::SetColumnKind(int column, ColumnKind kind)
{
    if (column < 0)
        return;
    // Columns that were skipped while growing the list are given Text, the same value headerData
    // reports for a kind that was never set.
    if (FKinds.size() <= column)
        FKinds.resize(column + 1, ColumnKind::Text);
    FKinds[column] = kind;
}

void StringGridModel::SetNumericColumn(int column, bool numeric)
{
    if (column < 0)
        return;
    if (FNumeric.size() <= column)
        FNumeric.resize(column + 1);
    FNumeric[column] = numeric;
}

void StringGridModel::SetColumnEditable(int column, bool editable)
{
    if (column < 0)
        return;
    if (FEditable.size() <= column)
        FEditable.resize(column + 1);
    FEditable[column] = editable;
}

bool StringGridModel::IsFlagged(const QList<bool> &flags, int column) const
{
    // A column past the end of the list was never set, so it counts as false.
    return column >= 0 && column < flags.size() && flags[column];
}

void StringGridModel::SetRows(const QList<QStringList> &rows)
{
    beginResetModel();
    FRows.clear();
    FRows.reserve(size_t(rows.size()));
    for (const QStringList &cells : rows)
        FRows.push_back(PackedRow::Pack(cells));
    endResetModel();
}

void StringGridModel::ReplaceRows(const std::function<bool(QStringList &cells)> &next)
{
    beginResetModel();
    FRows.clear();
    // cells is reused across calls and is not cleared here, so next must set its whole content on
    // each call. shrink_to_fit gives back the room left over from growth, since the number of rows
    // is not known in advance.
    QStringList cells;
    while (next(cells))
        FRows.push_back(PackedRow::Pack(cells));
    FRows.shrink_to_fit();
    endResetModel();
}

void StringGridModel::AppendRow(const QStringList &cells)
{
    // Inserting one row at the end announces only that row, instead of resetting the whole list.
    const int row = rowCount();
    beginInsertRows(QModelIndex(), row, row);
    FRows.push_back(PackedRow::Pack(cells));
    endInsertRows();
}

void StringGridModel::Clear()
{
    // An empty model skips the reset, so attached views get no reset signal.
    if (FRows.empty())
        return;
    beginResetModel();
    FRows.clear();
    endResetModel();
}

void StringGridModel::Reserve(qsizetype rows)
{
    // A negative count becomes 0. This only allocates room; no rows are added and no signal is
    // sent.
    FRows.reserve(size_t(qMax<qsizetype>(0, rows)));
}

QString StringGridModel::Cell(int row, int column) const
{
    // The view is copied out here, so the returned text stays valid after the row changes.
    return CellView(row, column).toString();
}

QStringView StringGridModel::CellView(int row, int column) const
{
    if (row < 0 || row >= rowCount())
        return {};
    return FRows[size_t(row)].Cell(column);
}

QStringList StringGridModel::Row(int row) const
{
    QStringList cells;
    if (row < 0 || row >= rowCount())
        return cells;
    const PackedRow &packed = FRows[size_t(row)];
    // Returns only the cells the row was packed with, which can be more or fewer than
    // FColumnCount.
    for (int column = 0; column < packed.CellCount(); ++column)
        cells.append(packed.Cell(column).toString());
    return cells;
}

void StringGridModel::SetCell(int row, int column, const QString &text)
{
    if (row < 0 || row >= rowCount() || column < 0)
        return;
    // The row is unpacked, filled with empty cells up to the column, and packed again, so each
    // change copies the whole row. For example, a 2-cell row set at column 4 ends with 5 cells,
    // and columns 2 and 3 are empty.
    QStringList cells = Row(row);
    if (cells.size() <= column)
        cells.resize(column + 1);
    cells[column] = text;
    FRows[size_t(row)] = PackedRow::Pack(cells);
    // A cell past the columns the views know of is stored, but no signal is sent for it.
    if (column < FColumnCount)
        emit dataChanged(index(row, column), index(row, column));
}

int StringGridModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(FRows.size());
}

int StringGridModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : FColumnCount;
}

QVariant StringGridModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= rowCount() || index.column() >= FColumnCount)
        return {};
    const int column = index.column();
    switch (role) {
    case Qt::DisplayRole:
    case Qt::EditRole:
        return CellView(index.row(), column).toString();
    case Qt::TextAlignmentRole: {
        const Qt::Alignment own
            = column < FColumnAlignment.size() ? FColumnAlignment[column] : Qt::Alignment();
        // A column with no alignment of its own (0) takes the default alignment, and vertical
        // centring is always added.
        return QVariant::fromValue(Qt::Alignment((own ? own : FDefaultAlignment) | Qt::AlignVCenter));
    }
    case SortRole: {
        const QStringView text = CellView(index.row(), column);
        if (!IsFlagged(FNumeric, column))
            return text.toString();
        bool isNumber = false;
        // Blanks around the number are ignored, and the text is read in the C locale, so "1,5" is
        // not a number. A text that is not a number gives an empty QVariant.
        const double number = text.trimmed().toDouble(&isNumber);
        return isNumber ? QVariant(number) : QVariant();
    }
    default:
        return {};
    }
}

bool StringGridModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    if (!index.isValid() || (role != Qt::EditRole && role != Qt::DisplayRole))
        return false;
    // flags() is not consulted here, so any cell in range can be written through setData, editable
    // or not.
    if (index.row() >= rowCount() || index.column() >= FColumnCount)
        return false;
    SetCell(index.row(), index.column(), value.toString());
    return true;
}

Qt::ItemFlags StringGridModel::flags(const QModelIndex &index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    Qt::ItemFlags flags = Qt::ItemIsSelectable | Qt::ItemIsEnabled | Qt::ItemNeverHasChildren;
    if (IsFlagged(FEditable, index.column()))
        flags |= Qt::ItemIsEditable;
    return flags;
}

QVariant StringGridModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Horizontal) {
        if (section < 0 || section >= FColumnCount)
            return {};
        if (role == Qt::DisplayRole || role == Qt::EditRole)
            return FHeaderLabels.value(section);
        // Header cells are always centred, whatever alignment their column has.
        if (role == Qt::TextAlignmentRole)
            return QVariant::fromValue(Qt::Alignment(Qt::AlignCenter));
        if (role == ColumnKindRole)
            return int(FKinds.value(section, ColumnKind::Text));
        return {};
    }
    // Vertical headers come from the base class, which numbers the rows 1, 2, 3 ...
    return QAbstractTableModel::headerData(section, orientation, role);
}

bool StringGridModel::setHeaderData(int section, Qt::Orientation orientation, const QVariant &value, int role)
{
    if (orientation != Qt::Horizontal || section < 0 || section >= FColumnCount
        || (role != Qt::EditRole && role != Qt::DisplayRole))
        return false;
    FHeaderLabels[section] = value.toString();
    emit headerDataChanged(orientation, section, section);
    return true;
}

bool StringGridModel::removeRows(int row, int count, const QModelIndex &parent)
{
    // Any range not wholly inside the rows is refused. For example, with 5 rows, row 3 and count 3
    // reach 6, which is more than 5, so the call fails.
    if (parent.isValid() || row < 0 || count <= 0 || row + count > rowCount())
        return false;
    beginRemoveRows(QModelIndex(), row, row + count - 1);
    FRows.erase(FRows.begin() + row, FRows.begin() + row + count);
    endRemoveRows();
    return true;
}

QSortFilterProxyModel *NewSortProxy(StringGridModel *model, QObject *parent)
{
    // The proxy is owned by parent, not by the model, and it orders rows by their SortRole values.
    auto *proxy = new QSortFilterProxyModel(parent);
    proxy->setSortRole(StringGridModel::SortRole);
    proxy->setSourceModel(model);
    return proxy;
}

StringGridModel *SourceStringGridModel(QAbstractItemModel *model)
{
    // Follows sourceModel() links until it reaches a StringGridModel, or a model that is neither a
    // StringGridModel nor a proxy.
    while (model != nullptr) {
        if (auto *grid = qobject_cast<StringGridModel *>(model))
            return grid;
        auto *proxy = qobject_cast<QAbstractProxyModel *>(model);
        model = proxy != nullptr ? proxy->sourceModel() : nullptr;
    }
    return nullptr;
}
