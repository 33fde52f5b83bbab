#include "MessageBoxes.h"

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
        std::fprintf(stderr, "[确认] %s -> No\n", qUtf8Printable(question));
        return false;
    }
};

std::unique_ptr<MessagePresenter> &Installed()
{
    static std::unique_ptr<MessagePresenter> presenter;
    return presenter;
}

} // namespace

void SetMessagePresenter(std::unique_ptr<MessagePresenter> presenter)
{
    Installed() = std::move(presenter);
}

MessagePresenter &CurrentMessagePresenter()
{
    static ConsolePresenter fallback;
    return Installed() ? *Installed() : fallback;
}

void ShowDoneBox(const QString &text)
{
    CurrentMessagePresenter().Show(MessageKind::Done, QStringLiteral("完成"), text);
}

void ShowErrorBox(const QString &text)
{
    CurrentMessagePresenter().Show(MessageKind::Error, QStringLiteral("错误"), text);
}

void ShowInfoBox(const QString &text)
{
    CurrentMessagePresenter().Show(MessageKind::Info, QStringLiteral("提示"), text);
}

bool ConfirmBox(const QString &question)
{
    return CurrentMessagePresenter().Confirm(question);
}

QString ErrorReportText(const QString &functionName, const QString &className, const QString &message)
{
    return QStringLiteral("函数名：") + functionName + QLatin1Char('\r') + QStringLiteral("异常类名：")
           + className + QLatin1Char('\r') + QStringLiteral("异常信息：") + message;
}

void ShowErrorReport(const QString &functionName, const QString &className, const QString &message)
{
    CurrentMessagePresenter().Show(MessageKind::Report, ProgramTitle,
                                   ErrorReportText(functionName, className, message));
}
