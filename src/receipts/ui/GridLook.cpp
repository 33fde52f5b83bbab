/*
 * Styles a receipt grid in one call: a style sheet for the body, headers, corner button and
 * in-cell editors, then row and header heights that match the given row height.
 */
#include "GridLook.h"

#include <QHeaderView>
#include <QTableView>

void ApplyGridLook(QTableView *grid, int textPixelSize, int rowHeight)
{
    // QString::arg replaces every %1, so the grid text and the in-cell line edits and combo boxes
    // all take the same textPixelSize.
    grid->setStyleSheet(QStringLiteral(R"(
QTableView {
    background-color: #2d7c72; color: white; font-size: %1px;
    gridline-color: #4e9a8f; border: 1px solid #246a61;
    selection-background-color: #3da35a; selection-color: white;
}
QTableView QHeaderView::section {
    background-color: #dcefe6; color: #1c4c42; font-size: 13px; font-weight: bold;
    border: none; border-right: 1px solid #a9cfc1; border-bottom: 1px solid #a9cfc1;
    padding: 3px 4px;
}
QTableView QTableCornerButton::section { background-color: #dcefe6; border: none; }
QTableView QLineEdit, QTableView QComboBox {
    background-color: white; color: #17372a; border: 1px solid #3da35a; font-size: %1px;
}
)")
                            .arg(textPixelSize));
    grid->verticalHeader()->setDefaultSectionSize(rowHeight);
    // Setting the minimum as well as the default keeps rows at rowHeight, so the style sheet's
    // font or padding cannot make them shorter.
    grid->verticalHeader()->setMinimumSectionSize(rowHeight);
    // A fixed header height equal to rowHeight is what lets a caller size a grid as rowHeight ×
    // (rows + 1).
    grid->horizontalHeader()->setFixedHeight(rowHeight);
    grid->horizontalHeader()->setHighlightSections(false);
}
