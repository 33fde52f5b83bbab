#include "WindowConventions.h"

#include <QShortcut>
#include <QWidget>

QShortcut *InstallEscapeCloses(QWidget *window)
{
    if (window == nullptr)
        return nullptr;
    const QString name = QStringLiteral("EscapeCloses");
    // Two shortcuts on one key would be ambiguous, and neither would fire.
    if (auto *existing = window->findChild<QShortcut *>(name, Qt::FindDirectChildrenOnly))
        return existing;
    auto *shortcut = new QShortcut(QKeySequence(Qt::Key_Escape), window);
    shortcut->setObjectName(name);
    shortcut->setContext(Qt::WindowShortcut);
    QObject::connect(shortcut, &QShortcut::activated, window, &QWidget::close);
    return shortcut;
}
