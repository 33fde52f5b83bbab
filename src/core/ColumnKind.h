#pragma once

#include <QAbstractItemModel>

// What the cells of a column hold. A list's model declares it for each column in its
// horizontal header data under ColumnKindRole (sorting proxies pass it through), so
// whatever writes the list elsewhere — a workbook, a document — gives every cell its type
// without a caller naming the columns, and a new list cannot forget it.
enum class ColumnKind {
    Text,     // kept as text, whatever it looks like ("=SUM(1,2)", "0001")
    Whole,    // a running number or a count
    Amount,   // money and nights: a number shown with two decimals
    DateTime, // "yyyy-MM-dd", "yyyy-MM-dd HH:mm" or "yyyy-MM-dd HH:mm:ss" as stored
};

inline constexpr int ColumnKindRole = Qt::UserRole + 0x6b;

inline ColumnKind ColumnKindOf(const QAbstractItemModel *model, int column)
{
    const QVariant kind = model->headerData(column, Qt::Horizontal, ColumnKindRole);
    return kind.isValid() ? ColumnKind(kind.toInt()) : ColumnKind::Text;
}
