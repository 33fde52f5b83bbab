#pragma once

// What a keyboard user and a screen reader meet in a window; for window tests only.

#include <QAbstractButton>
#include <QAction>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QGroupBox>
#include <QHash>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QRadioButton>
#include <QScrollBar>
#include <QSet>
#include <QStringList>
#include <QTabBar>
#include <QTabWidget>
#include <QToolButton>
#include <QTest>
#include <QToolBar>
#include <QWidget>

namespace keyboard {

inline QString Describe(const QWidget *widget)
{
    return widget->objectName().isEmpty() ? QString(widget->metaObject()->className()) : widget->objectName();
}

// The control a focusable part belongs to: the line edit of a combo or spin box speaks
// for its box.
inline QWidget *Control(QWidget *widget)
{
    QWidget *parent = widget->parentWidget();
    if (qobject_cast<QComboBox *>(parent) || qobject_cast<QAbstractSpinBox *>(parent))
        return parent;
    return widget;
}

inline bool TakesTab(const QWidget *widget, const QWidget *window)
{
    return widget->isVisibleTo(window) && widget->isEnabled() && (widget->focusPolicy() & Qt::TabFocus)
           && widget->focusProxy() == nullptr;
}

// A name of the control's own: its accessible name, the label it is the buddy of, or a
// button's text. A group box title is what the reader falls back to, and says nothing of
// which field it is.
inline QString OwnName(const QWidget *widget)
{
    if (!widget->accessibleName().isEmpty())
        return widget->accessibleName();
    if (const QWidget *parent = widget->parentWidget()) {
        for (const QLabel *label : parent->findChildren<QLabel *>(Qt::FindDirectChildrenOnly)) {
            if (label->buddy() == widget)
                return QString(label->text()).remove(QLatin1Char('&'));
        }
    }
    if (const auto *button = qobject_cast<const QAbstractButton *>(widget))
        return QString(button->text()).remove(QLatin1Char('&'));
    if (const auto *group = qobject_cast<const QGroupBox *>(widget))
        return group->title();
    // A tab bar is read out as its tabs.
    if (const auto *tabs = qobject_cast<const QTabBar *>(widget))
        return tabs->tabText(tabs->currentIndex());
    return {};
}

// Controls with no name, or one that is only the value they show.
inline QStringList NamingProblems(QWidget *window)
{
    QStringList problems;
    QSet<QWidget *> seen;
    for (QWidget *part : window->findChildren<QWidget *>()) {
        if (!TakesTab(part, window))
            continue;
        QWidget *control = Control(part);
        if (seen.contains(control))
            continue;
        seen.insert(control);
        const QString name = OwnName(control);
        if (name.trimmed().isEmpty()) {
            problems.append(Describe(control) + ": no name");
            continue;
        }
        if (auto *combo = qobject_cast<QComboBox *>(control)) {
            for (int i = 0; i < combo->count(); ++i) {
                if (combo->itemText(i) == name) {
                    problems.append(Describe(control) + ": named by its value \"" + name + "\"");
                    break;
                }
            }
        }
    }
    return problems;
}

// The buttons the operator must reach: every enabled one shown, except the scroll and tab
// bar arrows and tool bar buttons, which keys reach through their own ways.
inline QList<QAbstractButton *> ButtonsToReach(QWidget *window)
{
    QList<QAbstractButton *> buttons;
    for (QAbstractButton *button : window->findChildren<QAbstractButton *>()) {
        if (!button->isVisibleTo(window) || !button->isEnabled())
            continue;
        const QWidget *parent = button->parentWidget();
        if (qobject_cast<const QTabBar *>(parent) || qobject_cast<const QToolBar *>(parent)
            || qobject_cast<const QScrollBar *>(parent) || qobject_cast<const QComboBox *>(parent)
            || qobject_cast<const QAbstractSpinBox *>(parent))
            continue;
        buttons.append(button);
    }
    return buttons;
}

// Presses Tab from the first control of the window until the focus comes back to it: a
// control the focus never leaves is a trap, and an enabled button never reached is out
// of the keyboard's reach. The window must be shown and active.
inline QStringList TabProblems(QWidget *window, int presses = 400)
{
    QStringList problems;
    QWidget *first = nullptr;
    for (QWidget *widget = window->nextInFocusChain(); widget != window;
         widget = widget->nextInFocusChain()) {
        if (TakesTab(widget, window)) {
            first = widget;
            break;
        }
    }
    if (first == nullptr) {
        // A window only to be read (Esc closes it) is fine, one with a button is not.
        for (QAbstractButton *button : ButtonsToReach(window))
            problems.append(Describe(button) + ": Tab never reaches it");
        return problems;
    }
    first->setFocus(Qt::TabFocusReason);
    QSet<QWidget *> reached{first};
    QWidget *current = first;
    bool cameBack = false;
    for (int i = 0; i < presses && !cameBack; ++i) {
        QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : window, Qt::Key_Tab);
        current = QApplication::focusWidget();
        if (current == nullptr || current->window() != window) {
            problems.append(Describe(window) + ": Tab leaves the window");
            return problems;
        }
        reached.insert(current);
        cameBack = current == first;
    }
    if (!cameBack)
        problems.append(Describe(current) + ": Tab never gets out of it");
    auto reachedGroup = [&reached](const QAbstractButton *radio) {
        // Tab stops at the chosen one of a group of radio buttons; the arrows choose.
        if (!qobject_cast<const QRadioButton *>(radio) || !radio->autoExclusive())
            return false;
        for (QRadioButton *other :
             radio->parentWidget()->findChildren<QRadioButton *>(Qt::FindDirectChildrenOnly)) {
            if (reached.contains(other))
                return true;
        }
        return false;
    };
    for (QAbstractButton *button : ButtonsToReach(window)) {
        if (!reached.contains(button) && !reachedGroup(button))
            problems.append(Describe(button) + " \"" + QString(button->text()).remove('&')
                            + "\": Tab never reaches it");
    }
    return problems;
}

// Every menu entry, button and tab with a text has an access key, and none is used twice
// in the window (its buttons, tabs and menu bar) or in one menu: "btnAdd \"增加\": no key",
// "btnAdd \"&Add\": A also on btnApply".
inline QStringList MnemonicProblems(QWidget *window)
{
    using Entry = QPair<QString, QString>; // who, text
    auto ownedByWindow = [window](const QWidget *widget) {
        for (const QWidget *w = widget; w != nullptr && w != window; w = w->parentWidget()) {
            if (w->objectName().startsWith(QLatin1String("qt_"))
                || (w->isWindow() && qobject_cast<const QMenu *>(w) == nullptr))
                return false;
        }
        return true;
    };
    auto keyOf = [](const QString &text) -> QChar {
        for (qsizetype i = 0; i + 1 < text.size(); ++i) {
            if (text.at(i) == QLatin1Char('&')) {
                if (text.at(i + 1) != QLatin1Char('&'))
                    return text.at(i + 1).toUpper();
                ++i;
            }
        }
        return {};
    };
    QStringList problems;
    auto check = [&](const QList<Entry> &entries) {
        QHash<QChar, QString> owners;
        for (const Entry &entry : entries) {
            const QString who = entry.first + QStringLiteral(" \"") + entry.second + QLatin1Char('"');
            const QChar key = keyOf(entry.second);
            if (key.isNull())
                problems.append(who + QStringLiteral(": no key"));
            else if (owners.contains(key))
                problems.append(who + QStringLiteral(": ") + key + QStringLiteral(" also on ") + owners.value(key));
            else
                owners.insert(key, entry.first);
        }
    };
    auto actionEntries = [](const QList<QAction *> &actions) {
        QList<Entry> entries;
        for (const QAction *action : actions) {
            if (!action->isSeparator() && !action->text().isEmpty())
                entries.append({action->objectName(), action->text()});
        }
        return entries;
    };
    QList<Entry> own;
    QList<QMenu *> menus;
    for (QWidget *widget : window->findChildren<QWidget *>()) {
        if (!ownedByWindow(widget))
            continue;
        if (auto *bar = qobject_cast<QMenuBar *>(widget)) {
            own += actionEntries(bar->actions());
        } else if (auto *menu = qobject_cast<QMenu *>(widget)) {
            menus.append(menu);
        } else if (auto *button = qobject_cast<QAbstractButton *>(widget)) {
            auto *tool = qobject_cast<QToolButton *>(button);
            if (!button->text().isEmpty() && !(tool != nullptr && tool->defaultAction() != nullptr))
                own.append({Describe(button), button->text()});
        } else if (auto *tabs = qobject_cast<QTabWidget *>(widget)) {
            for (int page = 0; page < tabs->count(); ++page)
                own.append({Describe(tabs) + QStringLiteral(" tab ") + QString::number(page), tabs->tabText(page)});
        }
    }
    check(own);
    for (QMenu *menu : menus)
        check(actionEntries(menu->actions()));
    return problems;
}

} // namespace keyboard
