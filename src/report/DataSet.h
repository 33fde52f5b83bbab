#pragma once

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

class QSqlQuery;

// A named table of rows with named fields, what a template reads as [name.field]. The
// printing code fills "d" (the receipt, one row per guest) and "s" (the print settings)
// from its queries. Field names are found regardless of letter case, as column names are
// in the database.
class DataSet
{
public:
    DataSet() = default;
    DataSet(const QString &name, const QStringList &fields);

    // Every row the query has left, with the query's column names as fields.
    static DataSet FromQuery(const QString &name, QSqlQuery &query);

    const QString &Name() const { return FName; }
    const QStringList &Fields() const { return FFields; }
    int FieldIndex(const QString &field) const; // -1 when there is no such field
    // Adds the field when it is new; rows already present get a null value for it.
    int AddField(const QString &field);

    int RowCount() const { return int(FRows.size()); }
    // values in the order of Fields(); missing ones are null, surplus ones dropped.
    void AddRow(const QVariantList &values);
    void SetValue(int row, const QString &field, const QVariant &value); // adds the field if needed
    // Null for a row or field that does not exist.
    QVariant Value(int row, int fieldIndex) const;
    QVariant Value(int row, const QString &field) const { return Value(row, FieldIndex(field)); }

private:
    QString FName;
    QStringList FFields;
    QHash<QString, int> FIndexes; // case-folded name -> position
    QList<QVariantList> FRows;
};
