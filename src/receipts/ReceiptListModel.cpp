/*
 * Holds the receipt rows of the history list in a packed form. Each row's texts are copied into
 * large shared character blocks, amounts are kept as integer units and nights as a double, and
 * rows stay ordered newest number first. ReplaceRows rebuilds everything in one reset: each entry
 * is packed, added to the caption sums and offered as a width candidate, and then the sort keys
 * are made. InsertEntry and RemoveReceipt change one row at a time, keep the sums exact and drop
 * the sort keys, so LessThan falls back to comparing the stored values. ReceiptListSortProxy
 * passes its sort column to the model before sorting, so each comparison can read one integer key
 * per row.
 */
#include "ReceiptListModel.h"

#include <QLocale>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>
#include <string_view>
#include <unordered_map>

namespace {

// A row whose texts together exceed this gets a block of exactly its own length, because Pack
// allocates the larger of the two sizes.
constexpr std::size_t TextBlockSize = 1 << 20;
// Each column keeps at most this many of its widest-looking texts.
constexpr std::size_t WidthCandidateCount = 8;

// The list column of each stored text, and the other way round.
constexpr int TextColumns[ReceiptListEntry::TextCount]
    = {ReceiptListColumnReceiptNO, ReceiptListColumnReceiptDate, ReceiptListColumnRoomNo,
       ReceiptListColumnCheckIn,   ReceiptListColumnCheckOut,    ReceiptListColumnPayee,
       ReceiptListColumnRemark};

// Searches the seven stored texts in turn and returns -1 for the row-number column and the figure
// columns.
int TextOfColumn(int column)
{
    for (int text = 0; text < ReceiptListEntry::TextCount; ++text)
        if (TextColumns[text] == column)
            return text;
    return -1;
}

// The amount as the list shows it, in fen: rounded half away from zero.
std::int64_t ShownFen(std::int64_t units)
{
    // Units are 1/10000 yuan, so dividing by 100 gives fen. For example, 12345 units become
    // (12345+50)/100 = 123 fen, and -12350 becomes -(12400/100) = -124.
    return units >= 0 ? (units + 50) / 100 : -((-units + 50) / 100);
}

QString AmountText(std::int64_t units)
{
    return Money::FromUnits(units).ToText();
}

// Nights as the database driver has always turned the stored number into text: the
// shortest form that reads back as the same number ("2", "1.5").
QString NightsText(double days)
{
    return QString::number(days, 'g', QLocale::FloatingPointShortest);
}

// Counts decimal digits, where 0 counts as one digit.
int Digits(std::uint64_t value)
{
    int digits = 1;
    while (value >= 10) {
        value /= 10;
        ++digits;
    }
    return digits;
}

// Gives the shown length without formatting the amount: the yuan digits, a point and two decimals,
// plus one for a minus sign. For example, -12350 units are -124 fen, which is 1 yuan, so the
// length is 1+3+1 = 5.
int AmountLength(std::int64_t units)
{
    const std::int64_t fen = ShownFen(units);
    const std::uint64_t yuan = std::uint64_t(fen < 0 ? -fen : fen) / 100;
    return Digits(yuan) + 3 + (fen < 0 ? 1 : 0);
}

// Whole numbers are counted by their digits, and the 1e15 bound keeps the cast to uint64 in range.
// Anything else is formatted, so 1.5 gives "1.5" and a length of 3.
int NightsLength(double days)
{
    if (days == std::trunc(days) && std::fabs(days) < 1e15)
        return Digits(std::uint64_t(std::fabs(days))) + (days < 0 ? 1 : 0);
    return int(NightsText(days).size());
}

// A rough width in half-width letters: Chinese characters take about two, read straight
// from the UTF-8 bytes (a lead byte from U+2E80 on starts a wide character).
int TextWeight(QByteArrayView text)
{
    // Continuation bytes (0x80 to 0xBF) add nothing, so each character is counted once at its lead
    // byte. For example, "A" weighs 1, "é" (lead 0xC3) weighs 1 and "房" weighs 2.
    int weight = 0;
    const auto *bytes = reinterpret_cast<const unsigned char *>(text.data());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const unsigned char c = bytes[i];
        if (c < 0x80)
            ++weight;
        else if (c >= 0xC0)
            weight += (c > 0xE2 || (c == 0xE2 && i + 1 < text.size() && bytes[i + 1] >= 0xBA)) ? 2 : 1;
    }
    return weight;
}

// SQLite's NOCASE order: bytes compared with only A to Z folded.
int CompareNoCase(QByteArrayView left, QByteArrayView right)
{
    // Bytes outside A to Z compare unsigned, and when one text is a prefix of the other the
    // shorter comes first. For example, "r10" and "R10" compare equal.
    const qsizetype common = std::min(left.size(), right.size());
    for (qsizetype i = 0; i < common; ++i) {
        unsigned char a = static_cast<unsigned char>(left[i]);
        unsigned char b = static_cast<unsigned char>(right[i]);
        if (a >= 'A' && a <= 'Z')
            a += 'a' - 'A';
        if (b >= 'A' && b <= 'Z')
            b += 'a' - 'A';
        if (a != b)
            return a < b ? -1 : 1;
    }
    return left.size() == right.size() ? 0 : (left.size() < right.size() ? -1 : 1);
}

// memcmp is skipped when either view is empty, and only the sign of the result is meaningful.
int CompareBytes(QByteArrayView left, QByteArrayView right)
{
    const qsizetype common = std::min(left.size(), right.size());
    const int bytes = common > 0 ? std::memcmp(left.data(), right.data(), size_t(common)) : 0;
    if (bytes != 0)
        return bytes;
    return left.size() == right.size() ? 0 : (left.size() < right.size() ? -1 : 1);
}

} // namespace

void ReceiptListModel::Candidates::Offer(int weight, QByteArrayView text)
{
    // Texts is sorted heaviest first. Once it is full, a weight no greater than the lightest kept
    // is turned away.
    if (Texts.size() == WidthCandidateCount && weight <= Texts.back().first)
        return;
    // Using upper_bound with "w > entry.first" places the new text after texts of equal weight, so
    // earlier texts keep their place.
    const auto at
        = std::upper_bound(Texts.begin(), Texts.end(), weight,
                           [](int w, const std::pair<int, QByteArray> &entry) { return w > entry.first; });
    Texts.insert(at, {weight, text.toByteArray()});
    if (Texts.size() > WidthCandidateCount)
        Texts.pop_back();
}

ReceiptListModel::ReceiptListModel(QObject *parent)
    : QAbstractTableModel(parent)
    , FHeaderLabels(ReceiptHistoryHeaders())
{}

ReceiptListModel::~ReceiptListModel() = default;

// All texts of a row go into one block, one after another, and Ends holds their running end
// offsets from Offset. For example, "A12" followed by "2017-03-30" gives Ends[0] = 3 and Ends[1] =
// 13.
ReceiptListModel::PackedRow ReceiptListModel::Pack(const ReceiptListEntry &entry)
{
    std::size_t length = 0;
    for (const QByteArrayView text : entry.Texts)
        length += size_t(text.size());
    // A new block is started when there is none yet or when the current one cannot hold the whole
    // row.
    if (FBlocks.empty() || FBlockUsed + length > FBlockSize) {
        FBlockSize = std::max(TextBlockSize, length);
        // The block is left uninitialised; only bytes that Pack has written are ever read back
        // through Text.
        FBlocks.push_back(std::make_unique_for_overwrite<char[]>(FBlockSize));
        FBlockUsed = 0;
    }
    PackedRow row;
    row.Block = std::uint32_t(FBlocks.size() - 1);
    row.Offset = std::uint32_t(FBlockUsed);
    char *out = FBlocks.back().get() + FBlockUsed;
    std::uint32_t end = 0;
    for (int text = 0; text < ReceiptListEntry::TextCount; ++text) {
        const QByteArrayView value = entry.Texts[size_t(text)];
        // Empty views are skipped so memcpy never receives their data pointer.
        if (!value.isEmpty())
            std::memcpy(out + end, value.data(), size_t(value.size()));
        end += std::uint32_t(value.size());
        row.Ends[size_t(text)] = end;
    }
    FBlockUsed += length;
    row.Total = entry.Total;
    row.Deposit = entry.Deposit;
    row.Charge = entry.Charge;
    row.Price = entry.Price;
    row.Days = entry.Days;
    row.Id = entry.Id;
    return row;
}

QByteArrayView ReceiptListModel::Text(const PackedRow &row, int text) const
{
    // The first text starts at Offset, and each later text starts where the previous one ended.
    const std::uint32_t begin = text == 0 ? 0 : row.Ends[size_t(text - 1)];
    return QByteArrayView(FBlocks[row.Block].get() + row.Offset + begin, row.Ends[size_t(text)] - begin);
}

// sign is +1 when a row is added and -1 when it is taken out. Nights go through UnitsOf so they
// can be summed as Money, so 1.5 nights adds 15000 units.
void ReceiptListModel::Count(const PackedRow &row, int sign)
{
    FSummary.Count += sign;
    const auto add = [sign](Money &sum, std::int64_t units) {
        sum = sign > 0 ? sum + Money::FromUnits(units) : sum - Money::FromUnits(units);
    };
    add(FSummary.Total, row.Total);
    add(FSummary.Deposit, row.Deposit);
    add(FSummary.Charge, row.Charge);
    add(FSummary.Days, ReceiptListEntry::UnitsOf(row.Days));
}

void ReceiptListModel::NoteWidths(const ReceiptListEntry &entry)
{
    for (int text = 0; text < ReceiptListEntry::TextCount; ++text) {
        Candidates &widths = FTextWidths[size_t(text)];
        const QByteArrayView value = entry.Texts[size_t(text)];
        // No text weighs more than its bytes: most rows are passed over unread.
        if (widths.Texts.size() == WidthCandidateCount && value.size() <= widths.Texts.back().first)
            continue;
        widths.Offer(TextWeight(value), value);
    }
    // This order matches the indices of FFigureWidths and the column order from Total to Price.
    const std::int64_t amounts[4] = {entry.Total, entry.Deposit, entry.Charge, entry.Price};
    for (int figure = 0; figure < 4; ++figure) {
        Candidates &widths = FFigureWidths[size_t(figure)];
        // The cheap length check comes first, and a figure is formatted only when it could enter
        // the candidates.
        const int length = AmountLength(amounts[figure]);
        if (widths.Texts.size() < WidthCandidateCount || length > widths.Texts.back().first)
            widths.Offer(length, AmountText(amounts[figure]).toUtf8());
    }
    Candidates &nights = FFigureWidths[4];
    const int length = NightsLength(entry.Days);
    if (nights.Texts.size() < WidthCandidateCount || length > nights.Texts.back().first)
        nights.Offer(length, NightsText(entry.Days).toUtf8());
}

// The same entry object is passed to every call of next, so fields that next leaves alone keep the
// previous row's values. The views in Texts must stay valid until next is called again, because
// Pack and NoteWidths both read them.
void ReceiptListModel::ReplaceRows(const std::function<bool(ReceiptListEntry &entry)> &next)
{
    beginResetModel();
    FRows.clear();
    FBlocks.clear();
    FBlockUsed = 0;
    FBlockSize = 0;
    FSummary = ReceiptListSummary();
    FTextWidths = {};
    FFigureWidths = {};
    ReceiptListEntry entry;
    while (next(entry)) {
        FRows.push_back(Pack(entry));
        Count(FRows.back(), 1);
        NoteWidths(entry);
    }
    FRows.shrink_to_fit();
    // Keys are rebuilt for the current sort column only after all rows have been read.
    MakeSortKeys();
    endResetModel();
}

void ReceiptListModel::Clear()
{
    ReplaceRows([](ReceiptListEntry &) { return false; });
}

void ReceiptListModel::InsertEntry(const ReceiptListEntry &entry)
{
    const QByteArrayView number = entry.Texts[ReceiptListEntry::ReceiptNO];
    // Newest number first, as the list statement orders them.
    const auto at = std::partition_point(FRows.begin(), FRows.end(), [&](const PackedRow &row) {
        return CompareNoCase(Text(row, ReceiptListEntry::ReceiptNO), number) > 0;
    });
    const int position = int(at - FRows.begin());
    // Keys no longer match the rows; the few comparisons an insert needs read the values.
    FSortKeys.clear();
    if (at != FRows.end() && CompareNoCase(Text(*at, ReceiptListEntry::ReceiptNO), number) == 0) {
        // Listed already (numbers are unique whatever their letter case): the row is replaced.
        Count(*at, -1);
        *at = Pack(entry);
        Count(*at, 1);
        NoteWidths(entry);
        // Every column of the replaced row is reported, since any of them may differ; the row's
        // position and running number stay the same.
        Q_EMIT dataChanged(index(position, 0), index(position, ReceiptListColumnCount - 1));
        return;
    }
    beginInsertRows(QModelIndex(), position, position);
    FRows.insert(at, Pack(entry));
    Count(FRows[size_t(position)], 1);
    NoteWidths(entry);
    endInsertRows();
    // The running numbers below it moved on by one.
    if (position + 1 < rowCount())
        Q_EMIT dataChanged(index(position + 1, 0), index(rowCount() - 1, 0), {Qt::DisplayRole});
}

bool ReceiptListModel::RemoveReceipt(const QString &number)
{
    // This is a linear scan; the rows below the removed one move up, so their running numbers
    // change.
    const int position = RowOfReceipt(number);
    if (position < 0)
        return false;
    FSortKeys.clear();
    beginRemoveRows(QModelIndex(), position, position);
    Count(FRows[size_t(position)], -1);
    FRows.erase(FRows.begin() + position);
    endRemoveRows();
    if (position < rowCount())
        Q_EMIT dataChanged(index(position, 0), index(rowCount() - 1, 0), {Qt::DisplayRole});
    return true;
}

int ReceiptListModel::RowOfReceipt(const QString &number) const
{
    // The number is compared as UTF-8 bytes, which is how the texts are stored, and every row is
    // scanned without using the row order.
    const QByteArray wanted = number.toUtf8();
    for (std::size_t row = 0; row < FRows.size(); ++row)
        if (CompareNoCase(Text(FRows[row], ReceiptListEntry::ReceiptNO), wanted) == 0)
            return int(row);
    return -1;
}

QString ReceiptListModel::Cell(int row, int column) const
{
    if (row < 0 || row >= rowCount())
        return QString();
    const PackedRow &packed = FRows[size_t(row)];
    switch (column) {
    case ReceiptListColumnRowNumber:
        // The running number is the model row plus one, so it follows the model's order, not the
        // proxy's sorted view.
        return QString::number(row + 1);
    case ReceiptListColumnTotal:
        return AmountText(packed.Total);
    case ReceiptListColumnDeposit:
        return AmountText(packed.Deposit);
    case ReceiptListColumnCharge:
        return AmountText(packed.Charge);
    case ReceiptListColumnPrice:
        return AmountText(packed.Price);
    case ReceiptListColumnDays:
        return NightsText(packed.Days);
    default: {
        const int text = TextOfColumn(column);
        return text < 0 ? QString() : QString::fromUtf8(Text(packed, text));
    }
    }
}

QStringList ReceiptListModel::Row(int row) const
{
    QStringList cells;
    if (row < 0 || row >= rowCount())
        return cells;
    cells.reserve(ReceiptListColumnCount);
    for (int column = 0; column < ReceiptListColumnCount; ++column)
        cells.append(Cell(row, column));
    return cells;
}

std::uint64_t ReceiptListModel::FigureKey(const PackedRow &row, int column) const
{
    // Flipping the sign bit maps signed order onto unsigned order: -1 fen becomes 0x7FFF…FFFF and
    // 0 becomes 0x8000…0000. Amounts are compared as shown in fen, so values that differ by less
    // than a fen tie.
    constexpr std::uint64_t SignBit = std::uint64_t(1) << 63;
    switch (column) {
    case ReceiptListColumnTotal:
        return std::uint64_t(ShownFen(row.Total)) ^ SignBit;
    case ReceiptListColumnDeposit:
        return std::uint64_t(ShownFen(row.Deposit)) ^ SignBit;
    case ReceiptListColumnCharge:
        return std::uint64_t(ShownFen(row.Charge)) ^ SignBit;
    case ReceiptListColumnPrice:
        return std::uint64_t(ShownFen(row.Price)) ^ SignBit;
    default: {
        // A double's bits in an order that unsigned comparison keeps; -0 is 0.
        const std::uint64_t bits = std::bit_cast<std::uint64_t>(row.Days == 0 ? 0.0 : row.Days);
        // A positive value gets its sign bit set, while a negative one has all its bits inverted
        // so that larger magnitudes sort lower.
        return (bits & SignBit) != 0 ? ~bits : bits | SignBit;
    }
    }
}

void ReceiptListModel::SetSortColumn(int column)
{
    // Keys are kept while the column is unchanged and they are present; after an insert or a
    // removal clears them, the same column builds them again.
    if (column == FSortColumn && !FSortKeys.empty())
        return;
    FSortColumn = column;
    MakeSortKeys();
}

void ReceiptListModel::MakeSortKeys()
{
    FSortKeys.clear();
    const int text = TextOfColumn(FSortColumn);
    // The row-number column and -1 get no keys, since LessThan orders the row-number column by row
    // index.
    if (FRows.empty() || FSortColumn <= ReceiptListColumnRowNumber || FSortColumn >= ReceiptListColumnCount)
        return;
    FSortKeys.reserve(FRows.size());
    if (text < 0) {
        for (const PackedRow &row : FRows)
            FSortKeys.push_back(FigureKey(row, FSortColumn));
        return;
    }
    // Texts become their rank among the different texts of the column: a list holds few
    // rooms and payees, and every number once.
    std::unordered_map<std::string_view, std::uint32_t> ids;
    std::vector<std::string_view> distinct;
    std::vector<std::uint32_t> idOfRow;
    idOfRow.reserve(FRows.size());
    for (const PackedRow &row : FRows) {
        const QByteArrayView value = Text(row, text);
        const std::string_view key(value.data(), size_t(value.size()));
        const auto [at, added] = ids.try_emplace(key, std::uint32_t(distinct.size()));
        if (added)
            distinct.push_back(key);
        idOfRow.push_back(at->second);
    }
    std::vector<std::uint32_t> order(distinct.size());
    for (std::uint32_t id = 0; id < order.size(); ++id)
        order[id] = id;
    // Ordering by string_view compares the raw bytes, which gives the same order as CompareBytes
    // uses when no keys are available.
    std::sort(order.begin(), order.end(),
              [&](std::uint32_t left, std::uint32_t right) { return distinct[left] < distinct[right]; });
    std::vector<std::uint32_t> rank(distinct.size());
    for (std::uint32_t position = 0; position < order.size(); ++position)
        rank[order[position]] = position;
    for (const std::uint32_t id : idOfRow)
        FSortKeys.push_back(rank[id]);
}

bool ReceiptListModel::LessThan(int leftRow, int rightRow, int column) const
{
    if (column == ReceiptListColumnRowNumber)
        return leftRow < rightRow;
    // Keys are used only when they were made for this column and cover every row.
    if (column == FSortColumn && FSortKeys.size() == FRows.size())
        return FSortKeys[size_t(leftRow)] < FSortKeys[size_t(rightRow)];
    const PackedRow &left = FRows[size_t(leftRow)];
    const PackedRow &right = FRows[size_t(rightRow)];
    const int text = TextOfColumn(column);
    if (text >= 0)
        return CompareBytes(Text(left, text), Text(right, text)) < 0;
    if (column > ReceiptListColumnCount)
        return false;
    return FigureKey(left, column) < FigureKey(right, column);
}

QStringList ReceiptListModel::WidestTexts(int column) const
{
    QStringList texts;
    if (column == ReceiptListColumnRowNumber) {
        if (!FRows.empty())
            texts.append(QString::number(rowCount()));
        return texts;
    }
    const Candidates *candidates = nullptr;
    if (column >= ReceiptListColumnTotal && column <= ReceiptListColumnDays)
        candidates = &FFigureWidths[size_t(column - ReceiptListColumnTotal)];
    else if (const int text = TextOfColumn(column); text >= 0)
        candidates = &FTextWidths[size_t(text)];
    if (candidates != nullptr)
        for (const auto &entry : candidates->Texts)
            texts.append(QString::fromUtf8(entry.second));
    return texts;
}

QModelIndex ReceiptListModel::index(int row, int column, const QModelIndex &parent) const
{
    // The row is checked directly against FRows, with no virtual calls.
    if (parent.isValid() || row < 0 || column < 0 || size_t(row) >= FRows.size()
        || column >= ReceiptListColumnCount)
        return QModelIndex();
    return createIndex(row, column);
}

int ReceiptListModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(FRows.size());
}

int ReceiptListModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : ReceiptListColumnCount;
}

QVariant ReceiptListModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= rowCount() || index.column() >= ReceiptListColumnCount)
        return {};
    switch (role) {
    case Qt::DisplayRole:
    case Qt::EditRole:
        return Cell(index.row(), index.column());
    case Qt::TextAlignmentRole: {
        // The five figure columns, Total through Days, are right-aligned and all other columns are
        // centred.
        const bool figure
            = index.column() >= ReceiptListColumnTotal && index.column() <= ReceiptListColumnDays;
        return QVariant::fromValue(
            Qt::Alignment((figure ? Qt::AlignRight : Qt::AlignHCenter) | Qt::AlignVCenter));
    }
    default:
        return {};
    }
}

QVariant ReceiptListModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Horizontal) {
        if (section < 0 || section >= ReceiptListColumnCount)
            return {};
        if (role == Qt::DisplayRole || role == Qt::EditRole)
            return FHeaderLabels.value(section);
        if (role == Qt::TextAlignmentRole)
            return QVariant::fromValue(Qt::Alignment(Qt::AlignCenter));
        // Reports each column's kind as an int under ColumnKindRole.
        if (role == ColumnKindRole)
            return int(ReceiptHistoryColumnKind(section));
        return {};
    }
    return QAbstractTableModel::headerData(section, orientation, role);
}

bool ReceiptListModel::setHeaderData(int section, Qt::Orientation orientation, const QVariant &value,
                                     int role)
{
    if (orientation != Qt::Horizontal || section < 0 || section >= ReceiptListColumnCount
        || (role != Qt::EditRole && role != Qt::DisplayRole))
        return false;
    FHeaderLabels[section] = value.toString();
    Q_EMIT headerDataChanged(orientation, section, section);
    return true;
}

// Short label lists are padded with empty strings up to thirteen, so every column has a label to
// show and to set.
void ReceiptListModel::SetHeaderLabels(const QStringList &labels)
{
    FHeaderLabels = labels;
    while (FHeaderLabels.size() < ReceiptListColumnCount)
        FHeaderLabels.append(QString());
    Q_EMIT headerDataChanged(Qt::Horizontal, 0, ReceiptListColumnCount - 1);
}

void ReceiptListSortProxy::setSourceModel(QAbstractItemModel *model)
{
    // qobject_cast gives null for any other model type, and lessThan then falls back to the base
    // comparison.
    FList = qobject_cast<ReceiptListModel *>(model);
    QSortFilterProxyModel::setSourceModel(model);
}

void ReceiptListSortProxy::sort(int column, Qt::SortOrder order)
{
    // The sort column must reach the model before the base sort runs, so that its keys exist
    // before the first comparison.
    if (FList != nullptr)
        FList->SetSortColumn(column);
    QSortFilterProxyModel::sort(column, order);
}

bool ReceiptListSortProxy::lessThan(const QModelIndex &left, const QModelIndex &right) const
{
    if (FList != nullptr)
        return FList->LessThan(left.row(), right.row(), left.column());
    return QSortFilterProxyModel::lessThan(left, right);
}
