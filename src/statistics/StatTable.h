#pragma once

#include "core/ColumnKind.h"
#include "core/ColumnWidthCandidates.h"

#include <QAbstractTableModel>
#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <QStringList>

#include <cstdint>
#include <vector>

// The rows of a statistics result, stored as UTF-8 in one pool: a million receipts take a
// few hundred bytes each instead of a string per cell.
class StatRows
{
public:
    explicit StatRows(int columns = 0)
        : FColumnCount(columns)
    {}
    void Reserve(qsizetype bytes) { FPool.reserve(bytes); }
    // Starts a row; the cells that follow belong to it. A row with fewer cells than
    // columns is filled up with empty ones, cells beyond the columns are dropped.
    void BeginRow();
    void AddCell(QByteArrayView utf8);
    void AddCell(const QString &text) { AddCell(QByteArrayView(text.toUtf8())); }

    int RowCount() const { return int(FRowStarts.size()); }
    int ColumnCount() const { return FColumnCount; }
    QString Cell(int row, int column) const;
    QByteArrayView CellUtf8(int row, int column) const;
    std::size_t ByteSize() const;

private:
    QByteArray FPool;
    std::vector<std::uint64_t> FRowStarts;
    std::vector<std::uint32_t> FCellEnds; // per row FColumnCount ends, relative to the row start
    int FColumnCount = 0;
    int FCellsInRow = 0;
};

// A read-only grid of a StatRows: header labels, what each column holds (for the
// exports) and per-column horizontal alignment, every cell centred vertically.
class StatTableModel : public QAbstractTableModel, public ColumnWidthCandidates
{
    Q_OBJECT

public:
    StatTableModel(const QStringList &headers, const QList<ColumnKind> &kinds, QObject *parent = nullptr);

    void SetColumnAlignment(int column, Qt::Alignment horizontal);
    void SetDefaultAlignment(Qt::Alignment horizontal) { FDefaultAlignment = horizontal; }
    // Replaces the rows in one reset.
    void SetRows(StatRows rows);
    void Clear() { SetRows(StatRows(int(FHeaders.size()))); }
    const StatRows &Rows() const { return FRows; }
    QString Cell(int row, int column) const { return FRows.Cell(row, column); }
    // The longest cell of the column, looked for when first asked after the rows changed.
    QStringList WidestTexts(int column) const override;

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    bool setHeaderData(int section, Qt::Orientation orientation, const QVariant &value,
                       int role = Qt::EditRole) override;

private:
    QStringList FHeaders;
    QList<ColumnKind> FKinds;
    QList<Qt::Alignment> FAlignment;
    Qt::Alignment FDefaultAlignment = Qt::AlignLeft;
    StatRows FRows;
    mutable std::vector<int> FLongestRows; // per column; empty until asked
};
