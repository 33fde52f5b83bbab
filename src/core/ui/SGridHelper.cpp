#include "SGridHelper.h"

#include "common/MessageBoxes.h"
#include "core/ColumnWidthCandidates.h"
#include "core/MyHelper.h"
#include "core/StringGridModel.h"

#include <QAbstractProxyModel>
#include <QFontMetrics>
#include <QGroupBox>
#include <QHeaderView>
#include <QTableView>

#include <algorithm>

namespace {

// Above this many rows a column is judged by its longest few texts, not measured cell
// by cell.
constexpr int MeasureEveryCellUpTo = 2000;
constexpr int LongestCandidates = 8;

// A rough width in half-width letters: Chinese characters take about two.
int TextWeight(QStringView text)
{
    int weight = 0;
    for (const QChar c : text)
        weight += c.unicode() >= 0x2E80 ? 2 : 1;
    return weight;
}

// The rows holding the widest-looking texts of one column.
template<typename TextOf>
QList<int> CandidateRows(int rowCount, TextOf textOf)
{
    QList<QPair<int, int>> best; // (weight, row), at most LongestCandidates, heaviest first
    for (int row = 0; row < rowCount; ++row) {
        const int weight = TextWeight(textOf(row));
        if (best.size() == LongestCandidates && weight <= best.last().first)
            continue;
        const auto at = std::upper_bound(best.begin(), best.end(), weight,
                                         [](int w, const QPair<int, int> &entry) { return w > entry.first; });
        best.insert(at, {weight, row});
        if (best.size() > LongestCandidates)
            best.removeLast();
    }
    QList<int> rows;
    for (const auto &entry : best)
        rows.append(entry.second);
    return rows;
}

} // namespace

void AutoSizeGridColumns(QTableView *grid)
{
    if (grid == nullptr || grid->model() == nullptr)
        return;
    QAbstractItemModel *model = grid->model();
    const QFontMetrics metrics(grid->font());
    const int rowCount = model->rowCount();
    // Straight from the packed rows when no proxy filters them (sorting only reorders
    // rows, which does not change a column's widest text): no text is copied.
    StringGridModel *source = SourceStringGridModel(model);
    const bool direct = source != nullptr && source->rowCount() == rowCount
                        && source->columnCount() == model->columnCount();
    // A model that gathered its widest texts while it read its rows is asked for them.
    QAbstractItemModel *bottom = model;
    while (auto *proxy = qobject_cast<QAbstractProxyModel *>(bottom))
        bottom = proxy->sourceModel();
    const auto *gathered = dynamic_cast<const ColumnWidthCandidates *>(bottom);
    if (gathered != nullptr
        && (bottom->rowCount() != rowCount || bottom->columnCount() != model->columnCount()))
        gathered = nullptr;
    for (int column = 0; column < model->columnCount(); ++column) {
        auto textOf = [&](int row) -> QString {
            return model->data(model->index(row, column), Qt::DisplayRole).toString();
        };
        int widest = -2;
        auto measure = [&](const QString &text) {
            if (!text.isEmpty()) // a column of empty texts keeps its -2: 18 pixels
                widest = qMax(widest, metrics.horizontalAdvance(text));
        };
        if (rowCount <= MeasureEveryCellUpTo) {
            for (int row = 0; row < rowCount; ++row)
                measure(textOf(row));
        } else if (gathered != nullptr) {
            for (const QString &text : gathered->WidestTexts(column))
                measure(text);
        } else if (direct) {
            for (const int row : CandidateRows(rowCount, [&](int r) { return source->CellView(r, column); }))
                measure(source->Cell(row, column));
        } else {
            for (const int row : CandidateRows(rowCount, [&](int r) { return textOf(r); }))
                measure(textOf(row));
        }
        QHeaderView *header = grid->horizontalHeader();
        const bool captioned = !model->headerData(column, Qt::Horizontal, Qt::DisplayRole).toString().isEmpty();
        const int width = captioned ? qMax(widest + 20, header->sectionSizeHint(column)) : widest + 20;
        // The header would otherwise widen narrow columns (an empty one is 18 pixels).
        if (width < header->minimumSectionSize())
            header->setMinimumSectionSize(width);
        grid->setColumnWidth(column, width);
    }
}

void FitColumnsToCaptions(QTableView *grid)
{
    if (grid == nullptr || grid->model() == nullptr)
        return;
    QHeaderView *header = grid->horizontalHeader();
    for (int column = 0; column < grid->model()->columnCount(); ++column) {
        if (header->isSectionHidden(column)
            || grid->model()->headerData(column, Qt::Horizontal, Qt::DisplayRole).toString().isEmpty())
            continue;
        const int needed = header->sectionSizeHint(column);
        if (grid->columnWidth(column) < needed)
            grid->setColumnWidth(column, needed);
    }
}

int LoadNameList(const QString &table, StringGridModel *grid, QGroupBox *box)
{
    const std::optional<QList<NameRow>> rows = LoadNameRows(table);
    if (!rows) {
        ShowErrorBox(QStringLiteral("Cannot perform this operation on a closed dataset"));
        return -1;
    }
    if (grid != nullptr) {
        QList<QStringList> cells;
        cells.reserve(rows->size());
        for (const NameRow &row : *rows)
            cells.append({QString::number(cells.size() + 1), row.ID, row.Name});
        grid->SetRows(cells);
    }
    if (box != nullptr)
        box->setTitle(QStringLiteral("记录总数: ") + QString::number(rows->size()));
    return int(rows->size());
}

int LoadNameList(const QString &table, QTableView *grid, QGroupBox *box)
{
    StringGridModel *model = grid != nullptr ? SourceStringGridModel(grid->model()) : nullptr;
    if (grid != nullptr && model == nullptr) {
        model = new StringGridModel(grid);
        model->SetColumnCount(3);
        grid->setModel(model);
    }
    return LoadNameList(table, model, box);
}
