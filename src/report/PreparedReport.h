#pragma once

#include "report/ReportItem.h"

#include <QImage>
#include <QList>

// What a template becomes once laid out over its data: pages of items at their final
// places, texts as printed, pictures loaded. Rendering needs nothing else.

struct PreparedItem
{
    ReportItem Item; // position on the paper (hundredths of a mm from its top-left corner), text as printed
    QImage Picture;  // for a picture item; null when there is none to print
};

struct PreparedPage
{
    int Width = 0; // the paper as printed, hundredths of a mm
    int Height = 0;
    int OffsetX = 0; // the template's print offset, applied when rendering
    int OffsetY = 0;
    QList<PreparedItem> Items;
};

class PreparedReport
{
public:
    const QList<PreparedPage> &Pages() const { return FPages; }
    void AppendPage(const PreparedPage &page) { FPages.append(page); }
    void Clear() { FPages.clear(); }

    // How many copies of the whole document the printer makes. Nothing prints fewer than
    // one: 0 (an empty or cleared setting) means one.
    int CopyCount() const { return FCopyCount; }
    void SetCopyCount(int copies) { FCopyCount = copies < 1 ? 1 : copies; }

private:
    QList<PreparedPage> FPages;
    int FCopyCount = 1;
};
