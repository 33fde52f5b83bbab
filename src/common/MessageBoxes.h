#pragma once

#include <QString>

#include <memory>

// Every modal box of the program goes through here. The window library installs a
// presenter that shows real boxes; tests install a recorder, so no test ever blocks on a
// box and every message a window shows can be checked.
enum class MessageKind { Done, Error, Info, Report };

class MessagePresenter
{
public:
    virtual ~MessagePresenter() = default;
    // caption: "完成", "错误", "提示", or the program's title for an error report.
    virtual void Show(MessageKind kind, const QString &caption, const QString &text) = 0;
    // The yes/no box with the caption "确认"; true when the operator answers Yes.
    virtual bool Confirm(const QString &question) = 0;
};

// Takes ownership; nullptr puts back the fallback, which writes to stderr and answers No.
void SetMessagePresenter(std::unique_ptr<MessagePresenter> presenter);
MessagePresenter &CurrentMessagePresenter();

void ShowDoneBox(const QString &text);
void ShowErrorBox(const QString &text);
void ShowInfoBox(const QString &text);
bool ConfirmBox(const QString &question);

// The three-line report of a failed helper: "函数名：", "异常类名：", "异常信息：", lines
// separated by a carriage return alone, under the program's title.
QString ErrorReportText(const QString &functionName, const QString &className, const QString &message);
void ShowErrorReport(const QString &functionName, const QString &className, const QString &message);

inline const QString ProgramTitle = QStringLiteral("竹砾票坊");
