#include "ComboBoxHelper.h"

#include "common/MessageBoxes.h"
#include "core/SearchFileHelper.h"
#include "dataaccess/ADOHelper.h"

#include <QComboBox>
#include <QSqlError>
#include <QSqlRecord>

namespace {

const QString FunctionName = QStringLiteral("BindComboBox1");
const QString DatabaseErrorClass = QStringLiteral("EDatabaseError");

} // namespace

int BindComboBox1(QComboBox *combo, const QString &sql, const QString &column)
{
    if (combo == nullptr)
        return 0;
    QSqlQuery query;
    if (!GetQuery(query, sql)) {
        // A broken server connection has been told already, in the operator's words.
        if (!WaitingForServer())
            ShowErrorReport(FunctionName, DatabaseErrorClass,
                            QStringLiteral("Cannot perform this operation on a closed dataset"));
        return 0;
    }
    combo->clear();
    if (!query.next())
        return 0;
    const int columnIndex = query.record().indexOf(column);
    if (columnIndex < 0) {
        ShowErrorReport(FunctionName, DatabaseErrorClass, QStringLiteral("Field '%1' not found").arg(column));
        return 0;
    }
    // All values first, then one insertion: the list is drawn once, and no handler of
    // the combo box runs while the query is still open.
    QStringList values;
    do {
        values.append(query.value(columnIndex).toString());
    } while (query.next());
    if (query.lastError().isValid()) {
        ShowErrorReport(FunctionName, DatabaseErrorClass, query.lastError().text());
        return 0;
    }
    combo->addItems(values);
    combo->setCurrentIndex(0);
    return int(values.size());
}

void SetComboBoxItemIndex(QComboBox *combo, const QString &text)
{
    if (combo == nullptr)
        return;
    const int found = combo->findText(text, Qt::MatchExactly | Qt::MatchCaseSensitive);
    combo->setCurrentIndex(found >= 0 ? found : (combo->count() > 0 ? 0 : -1));
}

int BindRecentNames(const QString &table, const QString &column, QComboBox *combo)
{
    const int count
        = BindComboBox1(combo,
                        SqlLines({QStringLiteral(" select top 30 * "), QStringLiteral(" from ") + table,
                                  QStringLiteral(" order by id desc ")}),
                        column);
    if (combo != nullptr && combo->count() > 0)
        combo->setCurrentIndex(0);
    return count;
}

int BindNameCombo(const QString &table, QComboBox *combo)
{
    return BindRecentNames(table, QStringLiteral("Name"), combo);
}

void SearchFilesToCombo(const QString &folder, QComboBox *combo, bool strip, const QString &extension)
{
    if (combo == nullptr)
        return;
    combo->clear();
    combo->clearEditText();
    combo->addItems(SearchFiles(folder, strip, extension));
    // A combo box selects its first item when it is filled; the caller picks the entry
    // stored in the settings instead.
    combo->setCurrentIndex(-1);
}
