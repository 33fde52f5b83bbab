#include "FormTranslator.h"

#include "core/ui/Mnemonics.h"
#include "localisation/LanguageHelper.h"

#include <QAbstractButton>
#include <QAbstractItemModel>
#include <QAction>
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QMenu>
#include <QRadioButton>
#include <QSet>
#include <QTabWidget>
#include <QTableView>
#include <QTextDocument>
#include <QToolButton>

#include <functional>

namespace {

const char *const CaptionProperty = "caption";

// Every translatable text of a window is handed to a visitor with the way to replace it.
using TextVisitor = std::function<void(const QString &text, const std::function<void(const QString &)> &set)>;

// Qt's own parts of composite widgets (spin box editors, scroll area viewports) are
// named "qt_..."; they carry no texts of ours.
bool IsQtInternal(const QObject *object)
{
    return object->objectName().startsWith(QLatin1String("qt_"));
}

bool IsPlainTextLabel(const QLabel *label)
{
    if (!label->pixmap().isNull() || label->movie() != nullptr)
        return false;
    switch (label->textFormat()) {
    case Qt::PlainText:
        return true;
    case Qt::AutoText:
        return !Qt::mightBeRichText(label->text());
    default:
        return false;
    }
}

void VisitButton(const TextVisitor &visit, QAbstractButton *button)
{
    // A tool button that shows an action takes its texts from the action.
    if (auto *toolButton = qobject_cast<QToolButton *>(button); toolButton && toolButton->defaultAction())
        return;
    // A language file knows a button by its text without the access key.
    visit(WithoutMnemonic(button->text()), [button](const QString &t) { button->setText(t); });
    if (qobject_cast<QCheckBox *>(button) || qobject_cast<QRadioButton *>(button))
        return;
    visit(button->toolTip(), [button](const QString &t) { button->setToolTip(t); });
}

void VisitHeader(const TextVisitor &visit, QTableView *view)
{
    QAbstractItemModel *model = view->model();
    if (model == nullptr)
        return;
    for (int column = 0; column < model->columnCount(); ++column) {
        const QVariant header = model->headerData(column, Qt::Horizontal, Qt::DisplayRole);
        if (header.typeId() != QMetaType::QString)
            continue; // no label of ours, only the column number the view makes up
        visit(header.toString(),
              [model, column](const QString &t) { model->setHeaderData(column, Qt::Horizontal, t); });
    }
}

void VisitWidget(const TextVisitor &visit, QWidget *widget)
{
    // What a screen reader says of a control without a label; first, so a name that
    // follows another text (a picture button's tool tip) ends in the same language.
    visit(widget->accessibleName(), [widget](const QString &t) { widget->setAccessibleName(t); });
    if (auto *label = qobject_cast<QLabel *>(widget)) {
        if (IsPlainTextLabel(label))
            visit(label->text(), [label](const QString &t) { label->setText(t); });
    } else if (auto *button = qobject_cast<QAbstractButton *>(widget)) {
        VisitButton(visit, button);
    } else if (auto *view = qobject_cast<QTableView *>(widget)) {
        VisitHeader(visit, view);
    } else if (auto *tabs = qobject_cast<QTabWidget *>(widget)) {
        for (int page = 0; page < tabs->count(); ++page)
            visit(WithoutMnemonic(tabs->tabText(page)), [tabs, page](const QString &t) { tabs->setTabText(page, t); });
    } else if (auto *group = qobject_cast<QGroupBox *>(widget)) {
        visit(group->title(), [group](const QString &t) { group->setTitle(t); });
    }
    const QVariant caption = widget->property(CaptionProperty);
    if (caption.typeId() == QMetaType::QString)
        visit(caption.toString(), [widget](const QString &t) { widget->setProperty(CaptionProperty, t); });
}

// Every action the window shows, each once: menu bar entries, menu entries (a submenu's
// title is the text of its menu action), popup menus and actions made at run time.
QList<QAction *> WindowActions(QWidget *window, const QList<QWidget *> &widgets)
{
    QList<QAction *> actions;
    QSet<QAction *> seen;
    auto add = [&](QAction *action) {
        if (action != nullptr && !seen.contains(action)) {
            seen.insert(action);
            actions.append(action);
        }
    };
    for (QAction *action : window->findChildren<QAction *>())
        add(action);
    for (QAction *action : window->actions())
        add(action);
    for (QWidget *widget : widgets) {
        if (auto *menu = qobject_cast<QMenu *>(widget))
            add(menu->menuAction());
        for (QAction *action : widget->actions())
            add(action);
    }
    return actions;
}

void VisitWindowTexts(QWidget *window, const TextVisitor &visit)
{
    visit(window->windowTitle(), [window](const QString &t) { window->setWindowTitle(t); });
    QList<QWidget *> widgets;
    for (QWidget *widget : window->findChildren<QWidget *>()) {
        if (!IsQtInternal(widget))
            widgets.append(widget);
    }
    // Each text is visited exactly once, so a value that is itself a key elsewhere in
    // the file is not translated a second time.
    for (QAction *action : WindowActions(window, widgets))
        visit(WithoutMnemonic(action->text()), [action](const QString &t) { action->setText(t); });
    for (QWidget *widget : widgets)
        VisitWidget(visit, widget);
}

} // namespace

void TranslateForm(QWidget *window)
{
    if (window == nullptr)
        return;
    TranslateForm(window, LanguageTable::Load(CurrentLanguageName()));
}

void TranslateForm(QWidget *window, const LanguageTable &language)
{
    if (window == nullptr)
        return;
    if (!language.IsEmpty()) {
        VisitWindowTexts(window,
                         [&language](const QString &text, const std::function<void(const QString &)> &set) {
                             // Written back only when the language changes it.
                             const QString translated = language.Translate(text);
                             if (translated != text)
                                 set(translated);
                         });
    }
    // The keys follow the texts the window ends up with, in whichever language.
    GiveMnemonics(window);
}

QStringList TranslatableTexts(QWidget *window)
{
    QStringList texts;
    if (window == nullptr)
        return texts;
    VisitWindowTexts(window, [&texts](const QString &text, const std::function<void(const QString &)> &) {
        if (!text.isEmpty())
            texts.append(text);
    });
    return texts;
}
