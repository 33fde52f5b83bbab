#include "WindowWait.h"

#include "common/HeldMessages.h"
#include "common/MessageText.h"

#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QEventLoop>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QStatusBar>
#include <QThread>
#include <QTimer>

namespace {

// The windows waiting now; a window waits for one piece of work at a time.
QList<const QWidget *> &WaitingWindows()
{
    static QList<const QWidget *> windows;
    return windows;
}

void SetEnabled(QObject *control, bool enabled)
{
    if (auto *widget = qobject_cast<QWidget *>(control))
        widget->setEnabled(enabled);
    else if (auto *action = qobject_cast<QAction *>(control))
        action->setEnabled(enabled);
}

bool IsEnabled(QObject *control)
{
    if (auto *widget = qobject_cast<QWidget *>(control))
        return widget->isEnabled();
    if (auto *action = qobject_cast<QAction *>(control))
        return action->isEnabled();
    return false;
}

bool IsTyping(QEvent::Type type)
{
    return type == QEvent::KeyPress || type == QEvent::KeyRelease || type == QEvent::InputMethod;
}

bool IsPointing(QEvent::Type type)
{
    switch (type) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::Wheel:
    case QEvent::ContextMenu:
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::TouchEnd:
    case QEvent::Shortcut:
    case QEvent::Close:
        return true;
    default:
        return false;
    }
}

} // namespace

WindowWait::WindowWait(QWidget *control, const QList<QObject *> &controls)
    : FWindow(control->window())
    , FWaiting(FWindow.data())
    , FNoteTimer(new QTimer(this))
    , FStatusBar(FWindow->findChild<QStatusBar *>())
    , FNote(TranslatedMessage(QStringLiteral("正在等待数据库，请稍候…")))
{
    WaitingWindows().append(FWaiting);
    QApplication::setOverrideCursor(Qt::WaitCursor);
    FBusy = true;
    // Turning the pressed button off moves the focus on; it comes back when the work is done.
    if (QWidget *focus = QApplication::focusWidget(); focus != nullptr && InWindow(focus))
        FFocus = focus;
    for (QObject *object : controls) {
        if (object != nullptr && IsEnabled(object)) {
            SetEnabled(object, false);
            FDisabled.append(object);
        }
    }
    FNoteTimer->setSingleShot(true);
    FNoteTimer->setInterval(NoteDelay);
    connect(FNoteTimer, &QTimer::timeout, this, &WindowWait::ShowNote);
    qApp->installEventFilter(this);
}

WindowWait::~WindowWait()
{
    EndBusy();
    qApp->removeEventFilter(this);
    WaitingWindows().removeOne(FWaiting);
    // Into the field they were typed into, after the outcome was shown, as if typed now.
    // Keys given to anything else (a button that took the focus, a list) were commands
    // and go the way of the clicks: a Space on a button would press it.
    std::vector<TypedKey> typed = std::move(FTyped);
    for (TypedKey &key : typed) {
        QWidget *field = key.Receiver.data();
        if (field != nullptr && field->isEnabled() && field->testAttribute(Qt::WA_InputMethodEnabled)
            && qobject_cast<QAbstractItemView *>(field) == nullptr)
            QCoreApplication::sendEvent(field, key.Event.get());
    }
}

bool WindowWait::IsWaiting(const QWidget *control)
{
    return control != nullptr && WaitingWindows().contains(control->window());
}

void WindowWait::RunOffWindowThread(const std::function<void()> &work)
{
    QList<HeldMessage> held;
    QThread *thread = QThread::create([&work, &held] {
        MessageHold hold;
        work();
        held = hold.Take();
    });
    QEventLoop loop;
    connect(thread, &QThread::finished, &loop, &QEventLoop::quit, Qt::QueuedConnection);
    FNoteTimer->start();
    thread->start();
    loop.exec();
    thread->wait();
    delete thread;
    EndBusy();
    ShowHeldMessages(held);
}

void WindowWait::ShowNote()
{
    if (FBusy && FStatusBar)
        FStatusBar->showMessage(FNote);
}

void WindowWait::EndBusy()
{
    if (!FBusy)
        return;
    FBusy = false;
    FNoteTimer->stop();
    if (FStatusBar && FStatusBar->currentMessage() == FNote)
        FStatusBar->clearMessage();
    for (const QPointer<QObject> &control : std::as_const(FDisabled))
        if (control)
            SetEnabled(control, true);
    FDisabled.clear();
    if (FFocus && FFocus->isEnabled() && FFocus->isVisible())
        FFocus->setFocus();
    QApplication::restoreOverrideCursor();
}

bool WindowWait::InWindow(QObject *object) const
{
    if (!FWindow)
        return false;
    if (auto *widget = qobject_cast<QWidget *>(object))
        return widget == FWindow || FWindow->isAncestorOf(widget);
    // A command's action (a menu entry, a button's key) belongs to the window it sits in.
    if (auto *action = qobject_cast<QAction *>(object)) {
        for (QObject *user : action->associatedObjects())
            if (InWindow(user))
                return true;
        return InWindow(action->parent());
    }
    return false;
}

bool WindowWait::eventFilter(QObject *watched, QEvent *event)
{
    const QEvent::Type type = event->type();
    if (!IsTyping(type) && !IsPointing(type))
        return false;
    if (!InWindow(watched))
        return false;
    if (type == QEvent::Close) {
        // The desk is not closed in the middle of storing; the operator closes it again.
        event->ignore();
        return true;
    }
    if (IsTyping(type)) {
        FTyped.push_back({qobject_cast<QWidget *>(watched), std::unique_ptr<QEvent>(event->clone())});
        return true;
    }
    return true;
}
