#pragma once

#include <QList>
#include <QObject>
#include <QPointer>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

class QEvent;
class QStatusBar;
class QTimer;
class QWidget;

// Database work started from a window (storing, changing or deleting a receipt) runs on a
// thread of its own with a connection of that thread, so the window keeps painting while
// the work waits: on a server up to the lock timeout for another desk's counter, or longer
// on a connection that went dead.
//
// While the object lives, the window is busy: the controls handed over are off, the
// cursor is the wait cursor, and after a moment the status line says it waits. Clicks and
// command keys given to the window meanwhile are dropped, so an impatient second press
// never starts a second add; keys typed into its text fields are kept and given to those
// fields when the object goes, after the caller has shown the outcome and cleared (or kept)
// the editor, as if typed then. The boxes the work asks for are shown by
// the window's thread when it has finished, never by the work's thread.
class WindowWait : public QObject
{
public:
    // control: any widget of the window; controls: widgets or actions that start database
    // work, off until the work has finished.
    WindowWait(QWidget *control, const QList<QObject *> &controls);
    ~WindowWait() override;
    WindowWait(const WindowWait &) = delete;
    WindowWait &operator=(const WindowWait &) = delete;

    // Runs work on a thread of its own and returns what it returned; the window's events
    // are handled meanwhile.
    template<typename Function>
    auto Run(Function work) -> decltype(work())
    {
        std::optional<decltype(work())> result;
        RunOffWindowThread([&] { result.emplace(work()); });
        return std::move(*result);
    }

    // Whether a wait is running for the window of control, so a command that would start
    // another can leave it.
    static bool IsWaiting(const QWidget *control);

    // How long the work may run before the status line says the window waits, in ms.
    static constexpr int NoteDelay = 300;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void RunOffWindowThread(const std::function<void()> &work);
    bool InWindow(QObject *object) const;
    void ShowNote();
    void EndBusy();

    QPointer<QWidget> FWindow;
    // As listed among the waiting windows, even if the window went meanwhile.
    const QWidget *FWaiting;
    QPointer<QWidget> FFocus;
    QList<QPointer<QObject>> FDisabled;
    QTimer *FNoteTimer;
    QPointer<QStatusBar> FStatusBar;
    QString FNote;
    bool FBusy = false;
    // Keys typed into the window while it waited, in order, and the widget each was for.
    struct TypedKey
    {
        QPointer<QWidget> Receiver;
        std::unique_ptr<QEvent> Event;
    };
    std::vector<TypedKey> FTyped;
};
