#pragma once

#include "core/ColumnKind.h"

#include <QAbstractTableModel>
#include <QList>
#include <QString>
#include <QStringList>
#include <QStringView>

#include <functional>
#include <vector>

class QSortFilterProxyModel;

// The rows of a grid as texts, the way every list of the program shows them: header
// labels, per-column horizontal alignment (cells are always centred vertically), and a
// sort role that orders numeric columns by value. Rows are packed (one allocation per
// row) and texts are handed out only in data(), so a list of 100,000 receipts stays cheap.
class StringGridModel : public QAbstractTableModel
{
    Q_OBJECT

public:
    // The role a QSortFilterProxyModel sorts by: the text, or for a numeric column the
    // number (cells that are not numbers sort after all numbers).
    static constexpr int SortRole = Qt::UserRole + 1;

    explicit StringGridModel(QObject *parent = nullptr);
    explicit StringGridModel(const QStringList &headerLabels, QObject *parent = nullptr);

    // The labels also set the column count.
    void SetHeaderLabels(const QStringList &labels);
    QStringList HeaderLabels() const { return FHeaderLabels; }
    void SetColumnCount(int count);

    // Qt::AlignLeft, Qt::AlignHCenter or Qt::AlignRight; the default is for every column
    // without an alignment of its own.
    void SetDefaultAlignment(Qt::Alignment horizontal);
    void SetColumnAlignment(int column, Qt::Alignment horizontal);
    void SetNumericColumn(int column, bool numeric = true);
    void SetColumnEditable(int column, bool editable = true);
    // What an export writes the column's cells as; Text unless set.
    void SetColumnKind(int column, ColumnKind kind);

    // Replaces all rows; the header and column settings stay.
    void SetRows(const QList<QStringList> &rows);
    // Replaces all rows in one reset with the rows next() fills in, one per call, until it
    // returns false. A long list is packed as it is read, without a second copy of it.
    void ReplaceRows(const std::function<bool(QStringList &cells)> &next);
    void AppendRow(const QStringList &cells);
    void Clear();
    void Reserve(qsizetype rows);

    // Out of range gives an empty text.
    QString Cell(int row, int column) const;
    QStringView CellView(int row, int column) const; // valid until the row changes
    QStringList Row(int row) const;
    void SetCell(int row, int column, const QString &text);

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role = Qt::EditRole) override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    bool setHeaderData(int section, Qt::Orientation orientation, const QVariant &value,
                       int role = Qt::EditRole) override;
    bool removeRows(int row, int count, const QModelIndex &parent = QModelIndex()) override;

private:
    // All cells of one row in one string; Ends[i] is where cell i stops.
    struct PackedRow
    {
        QString Text;
        std::vector<quint32> Ends;

        static PackedRow Pack(const QStringList &cells);
        QStringView Cell(int column) const;
        int CellCount() const { return int(Ends.size()); }
    };

    bool IsFlagged(const QList<bool> &flags, int column) const;

    QStringList FHeaderLabels;
    int FColumnCount = 0;
    std::vector<PackedRow> FRows;
    Qt::Alignment FDefaultAlignment = Qt::AlignLeft;
    QList<Qt::Alignment> FColumnAlignment; // 0: use the default
    QList<bool> FNumeric;
    QList<bool> FEditable;
    QList<ColumnKind> FKinds;
};

// A proxy for header-click sorting of a StringGridModel, sorting by its SortRole.
QSortFilterProxyModel *NewSortProxy(StringGridModel *model, QObject *parent);

// The StringGridModel behind a model, looking through proxy models; nullptr when there
// is none.
StringGridModel *SourceStringGridModel(QAbstractItemModel *model);
