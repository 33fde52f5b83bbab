/*
 * Helpers that give windows common behaviour: Esc closes a window, amount fields are widened or
 * set in smaller type so their whole value shows, a date edit is left with one Tab, and buttons
 * get keys that their tool tips name. Each helper attaches a QObject child (a shortcut or an event
 * filter) to the widget. The shortcut and two of the filters carry an object name, so a repeated
 * call finds the child already there and does not add a second one.
 */
#include "WindowConventions.h"

#include "core/NumberInput.h"
#include "core/ui/Mnemonics.h"

#include <QAbstractButton>
#include <QCoreApplication>
#include <QDateTimeEdit>
#include <QEvent>
#include <QFontMetrics>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QShortcut>
#include <QStyle>
#include <QStyleOptionFrame>
#include <QToolTip>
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
    // WindowShortcut fires while any widget inside the window has the focus.
    shortcut->setContext(Qt::WindowShortcut);
    QObject::connect(shortcut, &QShortcut::activated, window, &QWidget::close);
    return shortcut;
}

namespace {

// The width a line edit's frame, margins and padding leave for its text.
int TextWidth(const QLineEdit *field)
{
    QStyleOptionFrame option;
    option.initFrom(field);
    option.lineWidth
        = field->hasFrame() ? field->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, field) : 0;
    const QRect contents = field->style()->subElementRect(QStyle::SE_LineEditContents, &option, field);
    const QMargins margins = field->textMargins();
    // The edit keeps two pixels free on either side of its text.
    return contents.width() - margins.left() - margins.right() - 4;
}

// A child of the field, so it is deleted with it. FFont is the base type; every Fit shrinks from
// it afresh, so a shorter text gets the full size back.
class AmountFit : public QObject
{
public:
    explicit AmountFit(QLineEdit *field)
        : QObject(field)
        , FField(field)
        , FFont(field->font())
    {
        field->installEventFilter(this);
        connect(field, &QLineEdit::textChanged, this, &AmountFit::Fit);
        Fit();
    }

    bool eventFilter(QObject *, QEvent *event) override
    {
        // Fit's own setFont raises FontChange too; without FFitting, FFont would take the shrunken
        // font and the text could never grow back.
        if (event->type() == QEvent::FontChange && !FFitting) {
            // A font the window gives the field is the type to start from.
            FFont = FField->font();
            Fit();
        } else if (event->type() == QEvent::Resize) {
            Fit();
        }
        return false;
    }

private:
    void Fit()
    {
        const int smallest = 9;
        const int room = TextWidth(FField);
        QFont font = FFont;
        // A font set in pixels has a pixel size above zero, so it is shrunk in pixels; otherwise
        // in points. The floor of 9 is in that same unit.
        const bool inPixels = font.pixelSize() > 0;
        int size = inPixels ? font.pixelSize() : font.pointSize();
        // With a base size of 12, this steps to 11, 10, 9 until the text fits the room or the
        // floor is reached.
        while (size > smallest && QFontMetrics(font).horizontalAdvance(FField->text()) > room) {
            --size;
            inPixels ? font.setPixelSize(size) : font.setPointSize(size);
        }
        // Setting only a font that differs avoids a needless FontChange and relayout on every
        // keystroke.
        if (FField->font() != font) {
            FFitting = true;
            FField->setFont(font);
            FFitting = false;
        }
    }

    QLineEdit *FField;
    QFont FFont;
    bool FFitting = false;
};

} // namespace

void FitWidestAmount(QLineEdit *field)
{
    // The current width minus the text room is what the frame and padding take. For example, width
    // 100 and room 80 leave 20, and a widest amount of 90 pixels gives a minimum of 110.
    field->setMinimumWidth(field->width() - TextWidth(field)
                           + field->fontMetrics().horizontalAdvance(WidestAmountText));
}

void KeepAmountWhole(QLineEdit *field)
{
    new AmountFit(field);
}

namespace {

class LeaveOnTab : public QObject
{
public:
    using QObject::QObject;

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() != QEvent::KeyPress)
            return false;
        auto *key = static_cast<QKeyEvent *>(event);
        // Ctrl+Tab and Alt+Tab pass through untouched.
        if ((key->key() != Qt::Key_Tab && key->key() != Qt::Key_Backtab)
            || (key->modifiers() & (Qt::ControlModifier | Qt::AltModifier)))
            return false;
        // The window moves the focus on from whatever has it, as for any other control.
        QKeyEvent tab(QEvent::KeyPress, key->key(), key->modifiers());
        QCoreApplication::sendEvent(static_cast<QWidget *>(watched)->window(), &tab);
        // Returning true keeps the edit from moving to its next section.
        return true;
    }
};

} // namespace

void OneTabEach(QDateTimeEdit *edit)
{
    const QString name = QStringLiteral("LeaveOnTab");
    if (edit == nullptr || edit->findChild<QObject *>(name, Qt::FindDirectChildrenOnly) != nullptr)
        return;
    auto *filter = new LeaveOnTab(edit);
    filter->setObjectName(name);
    edit->installEventFilter(filter);
}

QString ShownToolTip(const QAbstractButton *button)
{
    // NativeText gives the key in the platform's wording, such as "Ctrl+S".
    const QString keys = button->shortcut().toString(QKeySequence::NativeText);
    if (keys.isEmpty())
        return button->toolTip();
    // A button without a tip of its own names itself before its key.
    const QString tip
        = button->toolTip().isEmpty() ? WithoutMnemonic(button->text()) : button->toolTip();
    // For example, with no tip, the text "保存(&S)" and the key F2, the result is "保存 (F2)".
    return tip + QStringLiteral(" (") + keys + QLatin1Char(')');
}

namespace {

class ShortcutTip : public QObject
{
public:
    using QObject::QObject;

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() != QEvent::ToolTip)
            return false;
        auto *button = static_cast<QAbstractButton *>(watched);
        QToolTip::showText(static_cast<QHelpEvent *>(event)->globalPos(), ShownToolTip(button), button);
        // Returning true stops the button's default tip, which would show without the key.
        return true;
    }
};

} // namespace

void GiveShortcut(QAbstractButton *button, const QKeySequence &keys)
{
    if (button == nullptr)
        return;
    // Comes before setShortcut, which replaces the key the text's ampersand gave.
    KeepAccessKey(button);
    button->setShortcut(keys);
    const QString name = QStringLiteral("ShortcutTip");
    if (button->findChild<QObject *>(name, Qt::FindDirectChildrenOnly) != nullptr)
        return;
    auto *tip = new ShortcutTip(button);
    tip->setObjectName(name);
    button->installEventFilter(tip);
}
