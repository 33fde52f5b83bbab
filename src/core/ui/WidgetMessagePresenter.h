#pragma once

#include "common/MessageBoxes.h"

// The real message boxes, over the active window: "完成" and "提示" with the information
// icon, "错误" with the error icon, error reports in a plain box under the program's title,
// and the "确认" question with Yes and No. A database failure keeps the driver's text in
// the box's details; a note shows beside the window without taking its keys.
class WidgetMessagePresenter : public MessagePresenter
{
public:
    void Show(MessageKind kind, const QString &caption, const QString &text) override;
    void ShowWithDetails(MessageKind kind, const QString &caption, const QString &text,
                         const QString &details) override;
    void Notify(const QString &caption, const QString &text) override;
    bool Confirm(const QString &question) override;
};
