/*
 * Stores a named table as a list of value rows, each as wide as the field list, with a case-folded
 * name-to-position hash for lookups. Fields are only ever appended, so positions never shift, and
 * AddField widens the rows already present to keep every row as wide as the field list.
 */
#include "DataSet.h"

#include <QSqlQuery>
#include <QSqlRecord>

DataSet::DataSet(const QString &name, const QStringList &fields)
    : FName(name)
{
    for (const QString &field : fields)
        AddField(field);
}

DataSet DataSet::FromQuery(const QString &name, QSqlQuery &query)
{
    const QSqlRecord record = query.record();
    QStringList fields;
    for (int i = 0; i < record.count(); ++i)
        fields.append(record.fieldName(i));
    DataSet set(name, fields);
    while (query.next()) {
        QVariantList values;
        values.reserve(record.count());
        for (int i = 0; i < record.count(); ++i)
            values.append(query.value(i));
        set.FRows.append(values);
    }
    return set;
}

int DataSet::FieldIndex(const QString &field) const
{
    // Folding case here as AddField does makes "Name" and "NAME" find the same position.
    return FIndexes.value(field.toCaseFolded(), -1);
}

int DataSet::AddField(const QString &field)
{
    const QString key = field.toCaseFolded();
    // A name already present, in any letter case, returns its existing position and leaves the
    // rows untouched.
    if (const auto found = FIndexes.constFind(key); found != FIndexes.cend())
        return found.value();
    FFields.append(field);
    FIndexes.insert(key, int(FFields.size() - 1));
    for (QVariantList &row : FRows)
        row.append(QVariant());
    return int(FFields.size() - 1);
}

void DataSet::AddRow(const QVariantList &values)
{
    // With three fields, five values keep the first three, and one value gets two nulls added.
    QVariantList row = values.mid(0, FFields.size());
    while (row.size() < FFields.size())
        row.append(QVariant());
    FRows.append(row);
}

void DataSet::SetValue(int row, const QString &field, const QVariant &value)
{
    // An out-of-range row returns before AddField, so it adds no field either.
    if (row < 0 || row >= RowCount())
        return;
    const int index = AddField(field);
    FRows[row][index] = value;
}

QVariant DataSet::Value(int row, int fieldIndex) const
{
    if (row < 0 || row >= RowCount() || fieldIndex < 0 || fieldIndex >= FFields.size())
        return QVariant();
    return FRows[row][fieldIndex];
}
