/*
 * Shows the program's messages as Qt message boxes over the active window. Show and
 * ShowWithDetails run a modal box whose icon follows the message kind. Notify opens a non-modal
 * box that deletes itself when closed and does not take the focus. Confirm asks a Yes/No question
 * that defaults to No. Every box uses plain text, so markup in a message is shown as typed, and
 * every button caption passes through TranslatedMessage.
 */
#include "WidgetMessagePresenter.h"

#include "common/MessageText.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>

namespace {

QMessageBox::Icon IconOf(MessageKind kind)
{
    switch (kind) {
    case MessageKind::Done:
    case MessageKind::Info:
        return QMessageBox::Information;
    case MessageKind::Error:
        return QMessageBox::Critical;
    case MessageKind::Report:
        return QMessageBox::NoIcon;
    }
    // Reached only when kind holds a value outside the enumerators; such a box gets no icon.
    return QMessageBox::NoIcon;
}

// Error reports separate their lines with a bare carriage return.
QString LineBreaks(const QString &text)
{
    QString shown = text;
    // The "\r\n" pairs go first, so a Windows line ending gives one break, not two: "a\r\nb\rc"
    // becomes "a\nb\nc".
    return shown.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(QLatin1Char('\r'), QLatin1Char('\n'));
}

} // namespace

void WidgetMessagePresenter::Show(MessageKind kind, const QString &caption, const QString &text)
{
    ShowWithDetails(kind, caption, text, QString());
}

void WidgetMessagePresenter::ShowWithDetails(MessageKind kind, const QString &caption, const QString &text,
                                             const QString &details)
{
    // Lives on the stack, because exec blocks until the operator presses OK.
    QMessageBox box(IconOf(kind), caption, LineBreaks(text), QMessageBox::Ok, QApplication::activeWindow());
    box.setTextFormat(Qt::PlainText);
    box.button(QMessageBox::Ok)->setText(TranslatedMessage(QStringLiteral("确定")));
    // Qt's own "Show Details..." button, in the language of Qt's translations.
    if (!details.isEmpty())
        box.setDetailedText(LineBreaks(details));
    box.exec();
}

void WidgetMessagePresenter::Notify(const QString &caption, const QString &text)
{
    // On the heap, because the box outlives this call; WA_DeleteOnClose frees it once the operator
    // closes it.
    auto *box = new QMessageBox(QMessageBox::Information, caption, LineBreaks(text), QMessageBox::Ok,
                                QApplication::activeWindow());
    box->setTextFormat(Qt::PlainText);
    box->button(QMessageBox::Ok)->setText(TranslatedMessage(QStringLiteral("确定")));
    box->setWindowModality(Qt::NonModal);
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->setAttribute(Qt::WA_ShowWithoutActivating);
    box->show();
}

bool WidgetMessagePresenter::Confirm(const QString &question)
{
    // The question is not passed through LineBreaks, so any carriage returns in it reach the box
    // unchanged.
    QMessageBox box(QMessageBox::Question, TranslatedMessage(QStringLiteral("确认")), question,
                    QMessageBox::Yes | QMessageBox::No, QApplication::activeWindow());
    box.setTextFormat(Qt::PlainText);
    box.button(QMessageBox::Yes)->setText(TranslatedMessage(QStringLiteral("是(&Y)")));
    box.button(QMessageBox::No)->setText(TranslatedMessage(QStringLiteral("否(&N)")));
    // The questions guard deleting every receipt and overwriting the database: a stray
    // Enter must not say Yes.
    box.setDefaultButton(QMessageBox::No);
    return box.exec() == QMessageBox::Yes;
}
