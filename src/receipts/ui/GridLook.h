#pragma once

class QTableView;

// The look of the receipt grids, with or without the skin: white text on teal, a green
// selection bar, bold header labels and rows tall enough for Chinese names.
void ApplyGridLook(QTableView *grid, int textPixelSize, int rowHeight);
