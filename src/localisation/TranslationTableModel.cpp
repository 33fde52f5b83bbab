/*
 * Presents the configured language's Translations section as a three-column grid. The grid is kept
 * in parallel lists of keys, values and shipped defaults, all indexed by row. Reload takes a fresh
 * snapshot, and setData writes each edited value straight back through WriteTranslation.
 * RestoreDefault goes through setData, so the file and the grid change together. A row's colour
 * and tool tip come from comparing its value and key with its default.
 */
#include "TranslationTableModel.h"

#include "core/IniHelper.h"
#include "localisation/LanguageHelper.h"

#include <QBrush>
#include <QColor>

namespace {
const QString Section = QStringLiteral("Translations");
}

TranslationTableModel::TranslationTableModel(QObject *parent)
    : QAbstractTableModel(parent)
    , FHeaders{QStringLiteral("序号"), QStringLiteral("默认文字"), QStringLiteral("自定义文字")}
{}

void TranslationTableModel::Reload()
{
    beginResetModel();
    FKeys = GetTranslationKeys();
    FValues = GetTranslationValues();
    // Keys and values are read from the file in two separate calls. Padding keeps FValues at least
    // as long as FKeys, so data() and setData() can index it by any row.
    while (FValues.size() < FKeys.size())
        FValues.append(QString());
    // The language the keys and values were read from: the one Config.ini names now.
    const QHash<QString, QString> shipped = ShippedTranslations(ReadSetting(Settings::CurrentLanguage));
    FDefaults.clear();
    for (const QString &key : std::as_const(FKeys))
        FDefaults.append(shipped.value(key, key));
    endResetModel();
}

void TranslationTableModel::RestoreDefault(int row)
{
    if (row < 0 || row >= FKeys.size())
        return;
    // Going through setData writes the default into the file and refreshes the row's colour.
    setData(index(row, ValueColumn), Default(row));
}

QString TranslationTableModel::Key(int row) const
{
    return FKeys.value(row);
}

QString TranslationTableModel::Value(int row) const
{
    return FValues.value(row);
}

QString TranslationTableModel::Default(int row) const
{
    return FDefaults.value(row, Key(row));
}

bool TranslationTableModel::Differs(int row) const
{
    // Example: a shipped default "Save" against a value "save" differs, so the row turns red.
    return Default(row).compare(Value(row), Qt::CaseSensitive) != 0;
}

int TranslationTableModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(FKeys.size());
}

int TranslationTableModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : 3;
}

QVariant TranslationTableModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= FKeys.size())
        return {};
    const int row = index.row();
    switch (role) {
    case Qt::DisplayRole:
    case Qt::EditRole:
        if (index.column() == NumberColumn)
            return QString::number(row + 1);
        return index.column() == KeyColumn ? FKeys.at(row) : FValues.at(row);
    case Qt::ForegroundRole:
        // The number column never turns red; the key and value cells do.
        if (index.column() != NumberColumn && Differs(row))
            return QBrush(QColor(Qt::red));
        return {};
    case Qt::ToolTipRole:
        // Where the language ships a text of its own, that is the default the row goes back to.
        if (index.column() == KeyColumn && Default(row) != FKeys.at(row))
            return Default(row);
        return {};
    case Qt::TextAlignmentRole:
        return index.column() == NumberColumn ? int(Qt::AlignCenter) : int(Qt::AlignLeft | Qt::AlignVCenter);
    default:
        return {};
    }
}

QVariant TranslationTableModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return QAbstractTableModel::headerData(section, orientation, role);
    return FHeaders.value(section);
}

bool TranslationTableModel::setHeaderData(int section, Qt::Orientation orientation, const QVariant &value,
                                          int role)
{
    if (orientation != Qt::Horizontal || (role != Qt::EditRole && role != Qt::DisplayRole) || section < 0
        || section >= FHeaders.size())
        return false;
    FHeaders[section] = value.toString();
    Q_EMIT headerDataChanged(orientation, section, section);
    return true;
}

Qt::ItemFlags TranslationTableModel::flags(const QModelIndex &index) const
{
    Qt::ItemFlags flags = QAbstractTableModel::flags(index);
    if (index.isValid() && index.column() == ValueColumn)
        flags |= Qt::ItemIsEditable;
    return flags;
}

bool TranslationTableModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    if (role != Qt::EditRole || !index.isValid() || index.column() != ValueColumn
        || index.row() >= FKeys.size())
        return false;
    const int row = index.row();
    FValues[row] = value.toString();
    WriteTranslation(Section, FKeys.at(row), FValues.at(row));
    // Both the key and the value cell change colour with Differs, so the signal covers the columns
    // from key to value.
    Q_EMIT dataChanged(this->index(row, KeyColumn), this->index(row, ValueColumn));
    return true;
}
