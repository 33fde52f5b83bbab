#pragma once

#include <QStringList>

// A model that already knows the few texts of each column that look widest, gathered as
// its rows were read, so sizing the columns of a long list measures those and not every
// cell again.
class ColumnWidthCandidates
{
public:
    virtual ~ColumnWidthCandidates() = default;
    // The texts of the column that may be its widest; the header is not among them.
    virtual QStringList WidestTexts(int column) const = 0;
};
