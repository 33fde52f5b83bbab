/*
 * Routes every message of the program through one presenter, translating captions and texts at the
 * moment they are shown. When the calling thread has a MessageHold, each Show call records a
 * HeldMessage instead and returns. Holds nest per thread: a constructor pushes itself onto a
 * thread_local pointer and the destructor restores the outer one, so holds must end in reverse
 * order on the thread that made them. ShowHeldMessages later replays the records through the same
 * public calls. With no presenter installed, messages go to stderr and questions are answered No.
 */
#include "MessageBoxes.h"

#include "common/HeldMessages.h"
#include "common/MessageText.h"

#include <cstdio>

namespace {

class ConsolePresenter : public MessagePresenter
{
public:
    void Show(MessageKind, const QString &caption, const QString &text) override
    {
        std::fprintf(stderr, "[%s] %s\n", qUtf8Printable(caption), qUtf8Printable(text));
    }
    bool Confirm(const QString &question) override
    {
        // A console cannot ask, so every question is logged with its answer and refused.
        std::fprintf(stderr, "[确认] %s -> No\n", qUtf8Printable(question));
        return false;
    }
};

std::function<QString(const QString &)> &Translator()
{
    static std::function<QString(const QString &)> translate;
    return translate;
}

std::unique_ptr<MessagePresenter> &Installed()
{
    static std::unique_ptr<MessagePresenter> presenter;
    return presenter;
}

MessageHold *&ThreadHold()
{
    // thread_local, so a hold on a worker thread does not catch messages shown by the windows'
    // thread.
    thread_local MessageHold *hold = nullptr;
    return hold;
}

// True when the calling thread holds its boxes; the message is then kept, not shown.
bool Held(HeldMessage message)
{
    MessageHold *hold = ThreadHold();
    if (hold == nullptr)
        return false;
    hold->Add(std::move(message));
    return true;
}

} // namespace

// The outer hold is read before this one is installed, so the destructor can put it back.
MessageHold::MessageHold()
    : FOuter(ThreadHold())
{
    ThreadHold() = this;
}

MessageHold::~MessageHold()
{
    ThreadHold() = FOuter;
}

MessageHold *ThreadMessageHold()
{
    return ThreadHold();
}

void ShowHeldMessages(const QList<HeldMessage> &messages)
{
    for (const HeldMessage &message : messages) {
        // Each record is replayed through the call that made it, so statement errors keep their
        // details and lost connections go to Notify. Run this on a thread without a hold, or the
        // messages are held again.
        if (message.Through == HeldMessage::Call::StatementError) {
            ShowStatementError(message.Reason, message.FunctionName, message.ClassName, message.Text);
            continue;
        }
        if (message.Through == HeldMessage::Call::ConnectionLost) {
            ShowConnectionLost(message.Text);
            continue;
        }
        switch (message.Kind) {
        case MessageKind::Done:
            ShowDoneBox(message.Text);
            break;
        case MessageKind::Error:
            ShowErrorBox(message.Text);
            break;
        case MessageKind::Info:
            ShowInfoBox(message.Text);
            break;
        case MessageKind::Report:
            ShowErrorReport(message.FunctionName, message.ClassName, message.Text);
            break;
        }
    }
}

void SetMessagePresenter(std::unique_ptr<MessagePresenter> presenter)
{
    Installed() = std::move(presenter);
}

// A null presenter, installed or never set, falls back to the console one.
MessagePresenter &CurrentMessagePresenter()
{
    static ConsolePresenter fallback;
    return Installed() ? *Installed() : fallback;
}

void SetMessageTranslator(std::function<QString(const QString &)> translate)
{
    Translator() = std::move(translate);
}

// Each line is translated separately and the break characters are copied between lines. Blank or
// whitespace-only lines stay as they are. For "A\r\nB": "A" is translated and '\r' appended; the
// empty line between '\r' and '\n' is kept and '\n' appended; "B" is translated; then start is 5,
// past the size 4, and the loop ends. Using <= lets a trailing empty line after a final break go
// through.
QString TranslatedMessage(const QString &text)
{
    const auto &translate = Translator();
    if (!translate)
        return text;
    QString translated;
    qsizetype start = 0;
    while (start <= text.size()) {
        qsizetype end = start;
        while (end < text.size() && text.at(end) != QLatin1Char('\r') && text.at(end) != QLatin1Char('\n'))
            ++end;
        const QString line = text.mid(start, end - start);
        translated += line.trimmed().isEmpty() ? line : translate(line);
        if (end < text.size())
            translated += text.at(end);
        start = end + 1;
    }
    return translated;
}

void ShowDoneBox(const QString &text)
{
    // The held copy keeps the untranslated text, so it is translated only when replayed.
    if (Held({.Kind = MessageKind::Done, .Text = text}))
        return;
    CurrentMessagePresenter().Show(MessageKind::Done, TranslatedMessage(QStringLiteral("完成")),
                                   TranslatedMessage(text));
}

void ShowErrorBox(const QString &text)
{
    if (Held({.Kind = MessageKind::Error, .Text = text}))
        return;
    CurrentMessagePresenter().Show(MessageKind::Error, TranslatedMessage(QStringLiteral("错误")),
                                   TranslatedMessage(text));
}

void ShowInfoBox(const QString &text)
{
    if (Held({.Kind = MessageKind::Info, .Text = text}))
        return;
    CurrentMessagePresenter().Show(MessageKind::Info, TranslatedMessage(QStringLiteral("提示")),
                                   TranslatedMessage(text));
}

// Under a hold nothing is recorded; the question counts as No at once.
bool ConfirmBox(const QString &question)
{
    if (ThreadHold() != nullptr)
        return false;
    return CurrentMessagePresenter().Confirm(TranslatedMessage(question));
}

// The three parts are separated by '\r'.
QString ErrorReportText(const QString &functionName, const QString &className, const QString &message)
{
    // The labels in the interface language; the names and the database's text as they are.
    return TranslatedMessage(QStringLiteral("函数名：")) + functionName + QLatin1Char('\r')
           + TranslatedMessage(QStringLiteral("异常类名：")) + className + QLatin1Char('\r')
           + TranslatedMessage(QStringLiteral("异常信息：")) + message;
}

void ShowErrorReport(const QString &functionName, const QString &className, const QString &message)
{
    if (Held({.Kind = MessageKind::Report,
              .Text = message,
              .FunctionName = functionName,
              .ClassName = className}))
        return;
    CurrentMessagePresenter().Show(MessageKind::Report, ProgramTitle,
                                   ErrorReportText(functionName, className, message));
}

void ShowStatementError(const QString &reason, const QString &functionName, const QString &className,
                        const QString &message)
{
    // Held with Through set to StatementError, so the replay goes to ShowStatementError rather
    // than ShowErrorReport, although the Kind is Report.
    if (Held({.Kind = MessageKind::Report,
              .Text = message,
              .FunctionName = functionName,
              .ClassName = className,
              .Through = HeldMessage::Call::StatementError,
              .Reason = reason}))
        return;
    // Each line by itself, so both are found in the language file.
    const QString text = QStringLiteral("数据库操作没有完成。\n")
                         + (reason.isEmpty() ? QStringLiteral("请把详细信息告诉系统维护人员。") : reason);
    CurrentMessagePresenter().ShowWithDetails(MessageKind::Report, ProgramTitle, TranslatedMessage(text),
                                              ErrorReportText(functionName, className, message));
}

void ShowConnectionLost(const QString &reason)
{
    // On replay, Through decides the call; the Info kind is not used here.
    if (Held({.Kind = MessageKind::Info, .Text = reason, .Through = HeldMessage::Call::ConnectionLost}))
        return;
    CurrentMessagePresenter().Notify(ProgramTitle, TranslatedMessage(reason));
}
