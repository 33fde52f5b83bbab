/*
 * Holds statistics results as cell texts in one UTF-8 byte pool and shows them through a read-only
 * Qt table model. StatRows appends each row's cells to the pool and records the row's start offset
 * and each cell's end relative to that start. A cell is found from the end of the cell before it.
 * StatTableModel owns one StatRows, replaced whole by SetRows, and adds headers, column kinds,
 * alignment and a cached longest cell per column.
 */
#include "StatTable.h"

void StatRows::BeginRow()
{
    // Pads the previous row with empty cells, so every finished row has exactly FColumnCount ends.
    // The last row is padded only when another row begins.
    if (!FRowStarts.empty()) {
        while (FCellsInRow < FColumnCount)
            AddCell(QByteArrayView());
    }
    FRowStarts.push_back(std::uint64_t(FPool.size()));
    FCellsInRow = 0;
}

void StatRows::AddCell(QByteArrayView utf8)
{
    if (FRowStarts.empty())
        BeginRow();
    if (FCellsInRow >= FColumnCount)
        return;
    FPool.append(utf8);
    // Ends are kept relative to the row start, so they fit in 32 bits while pool offsets need 64.
    FCellEnds.push_back(std::uint32_t(std::uint64_t(FPool.size()) - FRowStarts.back()));
    ++FCellsInRow;
}

QByteArrayView StatRows::CellUtf8(int row, int column) const
{
    if (row < 0 || row >= RowCount() || column < 0 || column >= FColumnCount)
        return {};
    const std::size_t first = std::size_t(row) * std::size_t(FColumnCount);
    // Guards the last row, which may still hold fewer cells than columns.
    if (first + std::size_t(column) >= FCellEnds.size())
        return {};
    const std::uint64_t start = FRowStarts[std::size_t(row)];
    // Example: cells "ab", "", "xyz" give ends 2, 2, 5; column 2 then spans bytes 2 to 5 after the
    // row start.
    const std::uint32_t begin = column == 0 ? 0 : FCellEnds[first + std::size_t(column) - 1];
    const std::uint32_t end = FCellEnds[first + std::size_t(column)];
    return QByteArrayView(FPool.constData() + start + begin, qsizetype(end - begin));
}

QString StatRows::Cell(int row, int column) const
{
    return QString::fromUtf8(CellUtf8(row, column));
}

std::size_t StatRows::ByteSize() const
{
    // Uses capacities, not sizes, so reserved but unused room is counted too.
    return std::size_t(FPool.capacity()) + FRowStarts.capacity() * sizeof(std::uint64_t)
           + FCellEnds.capacity() * sizeof(std::uint32_t);
}

StatTableModel::StatTableModel(const QStringList &headers, const QList<ColumnKind> &kinds, QObject *parent)
    : QAbstractTableModel(parent)
    , FHeaders(headers)
    , FKinds(kinds)
{}

void StatTableModel::SetColumnAlignment(int column, Qt::Alignment horizontal)
{
    if (column < 0)
        return;
    if (FAlignment.size() <= column)
        FAlignment.resize(column + 1);
    FAlignment[column] = horizontal;
}

void StatTableModel::SetRows(StatRows rows)
{
    beginResetModel();
    FRows = std::move(rows);
    FLongestRows.clear();
    endResetModel();
}

QStringList StatTableModel::WidestTexts(int column) const
{
    if (column < 0 || column >= FRows.ColumnCount() || FRows.RowCount() == 0)
        return {};
    // One pass fills the entry of every column. Length is measured in UTF-8 bytes, the first
    // longest row wins ties, and the start value -1 lets an all-empty column still pick row 0.
    if (FLongestRows.empty()) {
        FLongestRows.assign(size_t(FRows.ColumnCount()), 0);
        std::vector<qsizetype> longest(size_t(FRows.ColumnCount()), -1);
        for (int row = 0; row < FRows.RowCount(); ++row)
            for (int c = 0; c < FRows.ColumnCount(); ++c) {
                const qsizetype bytes = FRows.CellUtf8(row, c).size();
                if (bytes > longest[size_t(c)]) {
                    longest[size_t(c)] = bytes;
                    FLongestRows[size_t(c)] = row;
                }
            }
    }
    return {FRows.Cell(FLongestRows[size_t(column)], column)};
}

int StatTableModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : FRows.RowCount();
}

int StatTableModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(FHeaders.size());
}

QVariant StatTableModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid())
        return {};
    if (role == Qt::DisplayRole || role == Qt::EditRole)
        return FRows.Cell(index.row(), index.column());
    if (role == Qt::TextAlignmentRole) {
        const Qt::Alignment own
            = index.column() < FAlignment.size() ? FAlignment[index.column()] : Qt::Alignment();
        // A column without its own alignment, including the entries SetColumnAlignment padded,
        // uses the default; vertical centring is always added.
        return QVariant::fromValue(Qt::Alignment((own ? own : FDefaultAlignment) | Qt::AlignVCenter));
    }
    return {};
}

QVariant StatTableModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole && section >= 0 && section < FHeaders.size())
        return FHeaders[section];
    if (orientation == Qt::Horizontal && role == ColumnKindRole && section >= 0 && section < FHeaders.size())
        return int(FKinds.value(section, ColumnKind::Text));
    if (orientation == Qt::Vertical && role == Qt::DisplayRole)
        return section + 1;
    return QAbstractTableModel::headerData(section, orientation, role);
}

bool StatTableModel::setHeaderData(int section, Qt::Orientation orientation, const QVariant &value, int role)
{
    if (orientation != Qt::Horizontal || section < 0 || section >= FHeaders.size()
        || (role != Qt::EditRole && role != Qt::DisplayRole))
        return false;
    FHeaders[section] = value.toString();
    Q_EMIT headerDataChanged(orientation, section, section);
    return true;
}
