#include "Mnemonics.h"

#include <QAbstractButton>
#include <QAction>
#include <QKeySequence>
#include <QMenu>
#include <QMenuBar>
#include <QRegularExpression>
#include <QSet>
#include <QShortcut>
#include <QTabWidget>
#include <QToolButton>

#include <functional>

namespace {

// One text that takes an access key, and the way to put it back.
struct Labelled
{
    QString Text;
    QString Name; // the object name, whose role suggests the letter of a Chinese text
    std::function<void(const QString &)> Set;
};

using Group = QList<Labelled>;

// The position of the access key's '&' in the text, or -1; "&&" is a plain ampersand.
qsizetype MnemonicPosition(const QString &text)
{
    for (qsizetype i = 0; i + 1 < text.size(); ++i) {
        if (text.at(i) != QLatin1Char('&'))
            continue;
        if (text.at(i + 1) != QLatin1Char('&'))
            return i;
        ++i;
    }
    return -1;
}

bool HasHan(const QString &text)
{
    static const QRegularExpression han(QStringLiteral("\\p{Han}"));
    return han.match(text).hasMatch();
}

bool IsKeyLetter(QChar c)
{
    return c.isDigit() ? c.unicode() < 128 : (c.toUpper() >= QLatin1Char('A') && c.toUpper() <= QLatin1Char('Z'));
}

// Letters of a Latin text by preference: the first letter of each word, then the rest.
QList<qsizetype> LetterPositions(const QString &text)
{
    QList<qsizetype> initials;
    QList<qsizetype> others;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (!IsKeyLetter(text.at(i)))
            continue;
        const bool startsWord = i == 0 || !text.at(i - 1).isLetterOrNumber();
        (startsWord ? initials : others).append(i);
    }
    return initials + others;
}

// Letters a Chinese text may take, by preference: the capitals of the control's role
// (btnAddPrint: A, P), its other letters, then the alphabet and the digits.
QString SuggestedLetters(const QString &objectName)
{
    qsizetype roleStart = 0;
    while (roleStart < objectName.size() && objectName.at(roleStart).isLower())
        ++roleStart;
    const QString role = roleStart < objectName.size() ? objectName.mid(roleStart) : objectName;
    QString letters;
    for (const QChar c : role) {
        if (c.isUpper() && IsKeyLetter(c))
            letters += c;
    }
    for (const QChar c : role) {
        if (IsKeyLetter(c))
            letters += c.toUpper();
    }
    return letters + QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZ123456789");
}

// "打印..." takes its key before the dots: "打印(&P)...".
qsizetype AppendPosition(const QString &text)
{
    for (const QString &tail : {QStringLiteral("..."), QStringLiteral("…"), QStringLiteral("："),
                                QStringLiteral(":")}) {
        if (text.endsWith(tail))
            return text.size() - tail.size();
    }
    return text.size();
}

QString WithKey(const QString &text, const QString &objectName, QSet<QChar> &taken)
{
    if (!HasHan(text)) {
        for (const qsizetype position : LetterPositions(text)) {
            const QChar key = text.at(position).toUpper();
            if (!taken.contains(key)) {
                taken.insert(key);
                return QString(text).insert(position, QLatin1Char('&'));
            }
        }
    }
    for (const QChar key : SuggestedLetters(objectName)) {
        if (taken.contains(key))
            continue;
        taken.insert(key);
        const qsizetype at = AppendPosition(text);
        const bool latinBefore = at > 0 && text.at(at - 1).unicode() < 128 && !text.at(at - 1).isSpace();
        return QString(text).insert(at, (latinBefore ? QStringLiteral(" (&") : QStringLiteral("(&")) + key
                                            + QLatin1Char(')'));
    }
    return text; // more entries than keys: the last ones go without
}

void GiveKeys(const Group &group)
{
    QSet<QChar> taken;
    for (const Labelled &labelled : group) {
        const QChar key = MnemonicOf(labelled.Text);
        if (!key.isNull())
            taken.insert(key);
    }
    for (const Labelled &labelled : group) {
        if (labelled.Text.trimmed().isEmpty() || MnemonicPosition(labelled.Text) >= 0)
            continue;
        const QString keyed = WithKey(labelled.Text, labelled.Name, taken);
        if (keyed != labelled.Text)
            labelled.Set(keyed);
    }
}

// Whether the widget belongs to the window itself, not to a window of its own inside it
// (a dialog it owns) nor to Qt's insides of a composite control.
bool BelongsTo(const QWidget *widget, const QWidget *window)
{
    for (const QWidget *w = widget; w != nullptr && w != window; w = w->parentWidget()) {
        if (w->objectName().startsWith(QLatin1String("qt_")))
            return false;
        if (w->isWindow() && qobject_cast<const QMenu *>(w) == nullptr)
            return false;
    }
    return true;
}

void AddActions(Group &group, const QList<QAction *> &actions)
{
    for (QAction *action : actions) {
        if (action->isSeparator() || action->text().isEmpty())
            continue;
        group.append({action->text(), action->objectName(), [action](const QString &t) { action->setText(t); }});
    }
}

} // namespace

void GiveMnemonics(QWidget *window)
{
    if (window == nullptr)
        return;
    // The window's own keys: the menu bar's entries first, then its buttons and tabs.
    Group own;
    QList<QMenu *> menus;
    for (QMenuBar *bar : window->findChildren<QMenuBar *>()) {
        if (!BelongsTo(bar, window))
            continue;
        AddActions(own, bar->actions());
    }
    for (QWidget *widget : window->findChildren<QWidget *>()) {
        if (!BelongsTo(widget, window))
            continue;
        if (auto *menu = qobject_cast<QMenu *>(widget)) {
            menus.append(menu);
        } else if (auto *button = qobject_cast<QAbstractButton *>(widget)) {
            auto *toolButton = qobject_cast<QToolButton *>(button);
            if (toolButton != nullptr && toolButton->defaultAction() != nullptr)
                continue; // the action's text, given in its menu
            own.append({button->text(), button->objectName(), [button](const QString &t) {
                             // A new text would take the place of a key of the button's own.
                             const QKeySequence own = button->shortcut();
                             const bool keyOfItsOwn = !own.isEmpty()
                                                      && own != QKeySequence::mnemonic(button->text());
                             button->setText(t);
                             if (keyOfItsOwn) {
                                 KeepAccessKey(button);
                                 button->setShortcut(own);
                             }
                         }});
        } else if (auto *tabs = qobject_cast<QTabWidget *>(widget)) {
            for (int page = 0; page < tabs->count(); ++page)
                own.append({tabs->tabText(page), tabs->widget(page)->objectName(),
                            [tabs, page](const QString &t) { tabs->setTabText(page, t); }});
        }
    }
    GiveKeys(own);
    // Each menu is a group of its own: its keys work while it is open.
    for (QMenu *menu : menus) {
        Group entries;
        AddActions(entries, menu->actions());
        GiveKeys(entries);
    }
}

QString WithoutMnemonic(const QString &text)
{
    const qsizetype position = MnemonicPosition(text);
    QString plain = text;
    if (position >= 0) {
        // "新增(&A)" and "Print (&P)" lose the brackets too.
        const qsizetype open = position - 1;
        if (open >= 0 && text.at(open) == QLatin1Char('(') && position + 2 < text.size()
            && text.at(position + 2) == QLatin1Char(')')) {
            const qsizetype from = open > 0 && text.at(open - 1) == QLatin1Char(' ') ? open - 1 : open;
            plain.remove(from, position + 3 - from);
        } else {
            plain.remove(position, 1);
        }
    }
    return plain;
}

QChar MnemonicOf(const QString &text)
{
    const qsizetype position = MnemonicPosition(text);
    return position >= 0 ? text.at(position + 1).toUpper() : QChar();
}

void KeepAccessKey(QAbstractButton *button)
{
    const QKeySequence key = QKeySequence::mnemonic(button->text());
    if (key.isEmpty())
        return;
    const QString name = QStringLiteral("AccessKey");
    auto *shortcut = button->findChild<QShortcut *>(name, Qt::FindDirectChildrenOnly);
    if (shortcut == nullptr) {
        shortcut = new QShortcut(button);
        shortcut->setObjectName(name);
        shortcut->setContext(Qt::WindowShortcut);
        QObject::connect(shortcut, &QShortcut::activated, button, [button] {
            if (button->isVisible() && button->isEnabled())
                button->animateClick();
        });
    }
    shortcut->setKey(key);
}
