#pragma once

#include <QPointer>
#include <QWidget>

#include <functional>

// The secondary windows of the desk: one of each kind, made the first time the operator
// asks for it, owned by the main window, shown beside it without blocking it, hidden when
// closed and shown again the next time with whatever it held. They live as long as the
// main window.
template<typename Window>
class WindowRegistry
{
public:
    using Setup = std::function<void(Window *window)>;

    // The window, when it was made already.
    static Window *Find() { return FInstance.data(); }

    // The window, made now if it is the first time; setup runs once, on the new window.
    static Window *Obtain(QWidget *owner, const Setup &setup = {})
    {
        if (FInstance.isNull()) {
            auto *window = new Window(owner);
            if (!window->isWindow())
                window->setWindowFlag(Qt::Window, true);
            window->setAttribute(Qt::WA_DeleteOnClose, false);
            FInstance = window;
            if (setup)
                setup(window);
            CentreOn(window, owner);
        }
        return FInstance.data();
    }

    // Obtains the window and brings it to the front, restored when it was minimised.
    static Window *Show(QWidget *owner, const Setup &setup = {})
    {
        Window *window = Obtain(owner, setup);
        if (window->isMinimized())
            window->setWindowState(window->windowState() & ~Qt::WindowMinimized);
        window->show();
        window->raise();
        window->activateWindow();
        return window;
    }

private:
    static void CentreOn(QWidget *window, QWidget *owner)
    {
        if (owner == nullptr)
            return;
        const QSize size = window->size().expandedTo(window->sizeHint());
        const QRect frame = owner->window()->frameGeometry();
        window->move(frame.center() - QPoint(size.width() / 2, size.height() / 2));
    }

    static inline QPointer<Window> FInstance;
};
