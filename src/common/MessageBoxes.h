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
    // A box whose technical part (what the database said) stays folded away until the
    // operator asks for it.
    virtual void ShowWithDetails(MessageKind kind, const QString &caption, const QString &text,
                                 const QString &details)
    {
        Show(kind, caption, text + QStringLiteral("\n\n") + details);
    }
    // A note that takes neither the focus nor the keys: typing goes on into the field the
    // operator is in.
    virtual void Notify(const QString &caption, const QString &text) { Show(MessageKind::Info, caption, text); }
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
// A statement that failed, in the operator's words: what did not happen and why (the reason
// in the program's words, or a plea to pass the details on), with the three-line report
// folded into the details.
void ShowStatementError(const QString &reason, const QString &functionName, const QString &className,
                        const QString &message);
// The note of a connection to the server that broke; once for each loss.
void ShowConnectionLost(const QString &reason);

inline const QString ProgramTitle = QStringLiteral("竹砾票坊");
