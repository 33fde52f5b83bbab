#pragma once

#include <QFont>
#include <QIcon>
#include <QString>

class QKeyEvent;
class QPushButton;
class QTableView;
class QWidget;
class StringGridModel;

// What the lists of the master-data windows share: a header row that stays when the list
// is empty, 30-pixel rows, grid lines, whole-row selection, columns the operator can
// widen, a hover mark, the current cell in bold, and sorting by a click on a header. The
// grid shows model through a sort proxy, so the database order (newest room first, oldest
// account first) is what the operator sees until a header is clicked.
void SetupListGrid(QTableView *grid, StringGridModel *model);

// The row of the model behind the grid that the grid's current row shows, whatever the
// order it is sorted in; -1 when no row is current.
int CurrentSourceRow(const QTableView *grid);

// The four buttons of the edit area, 90 × 30 with their icon.
enum class ListButton { Add, Update, Delete, Clean };
QIcon ListButtonIcon(ListButton button);
QPushButton *NewListButton(const QString &text, ListButton icon, const char *name, QWidget *parent);

// The window's font at a size in pixels, as the edit areas are laid out.
QFont PixelFont(const QFont &base, int pixels, bool bold = false);

// Return or Enter pressed in a window: a focused push button takes it as its own click,
// anywhere else the window's default button is pressed (when it is enabled), as the front
// desk is used to confirm a typed room with Enter. False when the key is not Enter.
bool PressDefaultButton(QWidget *window, QKeyEvent *event, QPushButton *defaultButton);
