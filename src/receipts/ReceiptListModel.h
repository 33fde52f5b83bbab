#pragma once

#include "core/ColumnWidthCandidates.h"
#include "dataaccess/ChangeWatch.h"
#include "receipts/ReceiptHistory.h"

#include <QAbstractTableModel>
#include <QByteArray>
#include <QByteArrayView>
#include <QSortFilterProxyModel>
#include <QStringList>

#include <array>
#include <cmath>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <vector>

// One stored receipt as the history list reads it: the texts as stored (UTF-8), the amounts
// in units of 1/10000 yuan, the nights as stored.
struct ReceiptListEntry
{
    enum Text { ReceiptNO, ReceiptDate, RoomNo, CheckIn, CheckOut, Payee, Remark, TextCount };
    std::array<QByteArrayView, TextCount> Texts;
    std::int64_t Total = 0;
    std::int64_t Deposit = 0;
    std::int64_t Charge = 0;
    std::int64_t Price = 0;
    double Days = 0;
    // The row's ID: a change is stored as a new row, so another desk's change shows as a new ID.
    std::int64_t Id = 0;

    // Stored amounts carry at most four decimals; rounding the double back to 1/10000
    // yuan gives them exactly.
    static std::int64_t UnitsOf(double stored) { return std::llround(stored * double(Money::UnitsPerYuan)); }
};

// The history list of a hotel after ten years holds a million receipts, so a row is a few
// typed fields and its texts in a shared pool: amounts are integers formatted only when a
// cell is painted, the running number is the row itself, and sorting compares the typed
// values. Rows stay in the order the list statement reads them (newest number first), so
// a receipt added or changed at the desk goes straight into its place instead of the whole
// list being read again; the sums of the caption follow every such step exactly.
class ReceiptListModel : public QAbstractTableModel, public ColumnWidthCandidates
{
    Q_OBJECT

public:
    explicit ReceiptListModel(QObject *parent = nullptr);
    ~ReceiptListModel() override;

    // Replaces all rows in one reset with the entries next() fills in, until it returns false.
    void ReplaceRows(const std::function<bool(ReceiptListEntry &entry)> &next);
    void Clear();
    // Puts a receipt where the list statement would have read it, and counts it in the sums;
    // a receipt listed under the same number already is replaced.
    void InsertEntry(const ReceiptListEntry &entry);
    // Takes the receipt out of the list and its sums; false when it is not listed.
    bool RemoveReceipt(const QString &number);
    // The row of a receipt number (letter case ignored, as the database compares them); -1
    // when it is not listed.
    int RowOfReceipt(const QString &number) const;
    // The stored ID of a row's receipt.
    std::int64_t IdOfRow(int row) const { return FRows[std::size_t(row)].Id; }

    const ReceiptListSummary &Summary() const { return FSummary; }
    // The thirteen texts of a row as the list shows them; out of range gives empty texts.
    QString Cell(int row, int column) const;
    QStringList Row(int row) const;
    // Orders two rows by a column: numbers by value as shown, texts as stored.
    bool LessThan(int leftRow, int rightRow, int column) const;
    // The column the list is sorted by (-1: none). Its values are then turned into one
    // integer key per row, kept in row order, so a sort of a long list compares integers
    // in one array instead of chasing texts all over memory; the keys are made again
    // whenever the whole list is read.
    void SetSortColumn(int column);

    QStringList WidestTexts(int column) const override;

    // Without the generic range checks through virtual calls: a sort asks for two indexes
    // for every comparison.
    QModelIndex index(int row, int column, const QModelIndex &parent = QModelIndex()) const override;
    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    bool setHeaderData(int section, Qt::Orientation orientation, const QVariant &value,
                       int role = Qt::EditRole) override;
    void SetHeaderLabels(const QStringList &labels);

private:
    struct PackedRow
    {
        std::uint32_t Block = 0;
        std::uint32_t Offset = 0;
        std::array<std::uint32_t, ReceiptListEntry::TextCount> Ends{};
        std::int64_t Total = 0;
        std::int64_t Deposit = 0;
        std::int64_t Charge = 0;
        std::int64_t Price = 0;
        double Days = 0;
        std::int64_t Id = 0;
    };

    // The few texts of a column that look widest, gathered while the rows are packed.
    struct Candidates
    {
        std::vector<std::pair<int, QByteArray>> Texts; // (weight, text), heaviest first
        void Offer(int weight, QByteArrayView text);
    };

    PackedRow Pack(const ReceiptListEntry &entry);
    QByteArrayView Text(const PackedRow &row, int text) const;
    void Count(const PackedRow &row, int sign);
    void NoteWidths(const ReceiptListEntry &entry);

    QStringList FHeaderLabels;
    std::deque<PackedRow> FRows;
    // Texts of the rows in blocks, so a growing list never copies what it has read.
    std::vector<std::unique_ptr<char[]>> FBlocks;
    std::size_t FBlockUsed = 0;
    std::size_t FBlockSize = 0;
    ReceiptListSummary FSummary;
    std::array<Candidates, ReceiptListEntry::TextCount> FTextWidths;
    std::array<Candidates, 5> FFigureWidths; // total, deposit, charge, price, nights
    void MakeSortKeys();
    std::uint64_t FigureKey(const PackedRow &row, int column) const;
    int FSortColumn = -1;
    std::vector<std::uint64_t> FSortKeys; // empty when they do not match the rows
};

// Header-click sorting of a ReceiptListModel by its typed values.
class ReceiptListSortProxy : public QSortFilterProxyModel
{
    Q_OBJECT

public:
    using QSortFilterProxyModel::QSortFilterProxyModel;
    void setSourceModel(QAbstractItemModel *model) override;
    void sort(int column, Qt::SortOrder order = Qt::AscendingOrder) override;

protected:
    bool lessThan(const QModelIndex &left, const QModelIndex &right) const override;

private:
    ReceiptListModel *FList = nullptr;
};

// Reads the listed receipts of the period straight from the database file into the model,
// newest number first. False when the list cannot be read: the model keeps what it showed
// and the operator has been told.
bool LoadReceiptList(ReceiptListFilter filter, const QDate &today, ReceiptListModel *model);
// Reads the receipts a search of the history finds (SearchReceiptRows: a piece of the
// number, the room, or a guest's name, phone, ID card or plate, in any letter case, in
// every period) into the model, newest number first; at most ReceiptSearchLimit, the
// newest. False, with the model emptied or as it was, when the database could not be read.
bool LoadReceiptSearch(const QString &text, ReceiptListModel *model);
// Reads one stored receipt into the list when the period shows it; false when the
// database could not be read.
bool InsertListedReceipt(ReceiptListFilter filter, const QDate &today, const QString &number,
                         ReceiptListModel *model);
// Brings the list in line with what is stored for its period without reading it again: the
// IDs of the period are compared with the list's, rows no longer stored are taken out and
// only the new ones are read. False when the database could not be read (the list is left
// as it was, and nobody is told: the next look tries again).
bool CatchUpReceiptList(ReceiptListFilter filter, const QDate &today, ReceiptListModel *model);
// Applies what other desks announced, in their order; a receipt stored is read only when the
// period shows it. False when a stored receipt could not be read.
bool ApplyReceiptNotices(ReceiptListFilter filter, const QDate &today, const QList<ReceiptNotice> &notices,
                         ReceiptListModel *model);
