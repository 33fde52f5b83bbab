#pragma once

#include <QIcon>

// The designer's toolbar pictures, drawn here so they look the same with every style and
// skin and need no picture files.
enum class DesignerIcon {
    Save,
    Preview,
    Undo,
    Redo,
    Text,
    Field,
    Picture,
    Line,
    Rectangle,
    Delete,
    AlignLeft,
    AlignHorizontalCenter,
    AlignRight,
    AlignTop,
    AlignVerticalCenter,
    AlignBottom,
    SameWidth,
    SameHeight,
    SameSize,
    ZoomIn,
    ZoomOut,
    FitWidth,
};

QIcon MakeDesignerIcon(DesignerIcon icon);
