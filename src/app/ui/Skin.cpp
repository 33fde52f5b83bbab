/*
 * Holds the program's one style sheet and switches it on or off for the whole application, on top
 * of a proxy style that widens bold group titles to their full text. ApplySkin registers the
 * resources the sheet's images come from, installs the proxy style at most once, then sets or
 * clears the sheet. IsSkinActive compares the application's current sheet with the built-in one,
 * so the menu check and the stored setting follow what is really applied.
 */
#include "Skin.h"

#include "app/ui/ProgramIcon.h"

#include <QApplication>
#include <QProxyStyle>
#include <QStyleOptionGroupBox>

namespace {
// 竹青: the pale green of fresh bamboo for the window, a deeper bamboo teal for what can be
// clicked, white fields with a soft green rim that turns darker while typing.
const char *const BambooGreen = R"(
QMainWindow, QDialog { background-color: #eef6f1; }
QWidget#frmHelp, QWidget#frmReceiptNO { background-color: #eef6f1; }

QMenuBar {
    background-color: qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 #2f8572, stop:1 #24695a);
    color: white; padding: 2px 4px;
}
QMenuBar::item { background: transparent; padding: 4px 12px; border-radius: 3px; }
QMenuBar::item:selected, QMenuBar::item:pressed { background-color: #43a67f; }
QMenu { background-color: white; border: 1px solid #9cc9b8; padding: 4px 0; }
QMenu::item { padding: 5px 28px 5px 28px; color: #1d3d34; }
QMenu::item:selected { background-color: #2f8f72; color: white; }
QMenu::item:disabled { color: #9aaea7; }
QMenu::separator { height: 1px; background: #d3e6dd; margin: 4px 10px; }
QMenu::indicator { width: 14px; height: 14px; left: 7px; }
QMenu::indicator:non-exclusive:unchecked { border: 1px solid #9cc9b8; border-radius: 3px; background: white; }
QMenu::indicator:non-exclusive:checked {
    border: 1px solid #2f8f72; border-radius: 3px; background: #3da35a; image: url(:/app/check.svg);
}

QGroupBox {
    border: 1px solid #a6cfbf; border-radius: 6px; margin-top: 12px; padding-top: 6px;
    background-color: #f7fbf9;
}
QGroupBox::title {
    subcontrol-origin: margin; subcontrol-position: top left; left: 12px; padding: 0 4px;
    color: #1f6b5c; font-weight: bold;
}

QLabel { color: #1d3d34; background: transparent; }

QPushButton {
    color: white; border: 1px solid #236656; border-radius: 4px; padding: 4px 12px;
    background-color: qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 #3f9f83, stop:1 #2b7d66);
}
QPushButton:hover { background-color: qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 #4cb392, stop:1 #338c72); }
QPushButton:pressed { background-color: #236656; }
QPushButton:default { border: 2px solid #1b5447; }
QPushButton:focus { border: 2px solid #8fd6a8; }
QPushButton:disabled { color: #eef4f1; background-color: #a9c6bc; border-color: #98b8ad; }

QLineEdit, QComboBox, QDateEdit, QTimeEdit {
    background-color: white; color: #14332a; border: 1px solid #9cc9b8; border-radius: 3px;
    padding: 1px 5px; selection-background-color: #3da35a; selection-color: white;
}
QLineEdit:focus, QComboBox:focus, QDateEdit:focus, QTimeEdit:focus { border: 1px solid #2f8f72; }
QLineEdit:read-only { background-color: #f1f8f4; }
QLineEdit:disabled, QComboBox:disabled, QDateEdit:disabled, QTimeEdit:disabled {
    background-color: #e7efeb; color: #4d645c;
}
QComboBox::drop-down, QDateEdit::drop-down {
    subcontrol-origin: padding; subcontrol-position: center right; width: 20px;
    border: none; border-left: 1px solid #d3e6dd;
}
QComboBox::down-arrow, QDateEdit::down-arrow { image: url(:/app/arrow-down.svg); width: 12px; height: 12px; }
QComboBox QAbstractItemView {
    background-color: white; color: #14332a; border: 1px solid #9cc9b8;
    selection-background-color: #2f8f72; selection-color: white;
}
QTimeEdit::up-button, QTimeEdit::down-button {
    subcontrol-origin: border; width: 18px; border: none; border-left: 1px solid #d3e6dd;
}
QTimeEdit::up-button { subcontrol-position: top right; }
QTimeEdit::down-button { subcontrol-position: bottom right; }
QTimeEdit::up-arrow { image: url(:/app/arrow-up.svg); width: 10px; height: 10px; }
QTimeEdit::down-arrow { image: url(:/app/arrow-down.svg); width: 10px; height: 10px; }

QCheckBox { color: #1d3d34; spacing: 6px; }
QCheckBox::indicator { width: 15px; height: 15px; border: 1px solid #7fb5a2; border-radius: 3px; background: white; }
QCheckBox::indicator:hover { border-color: #2f8f72; }
QCheckBox::indicator:checked { background-color: #3da35a; border-color: #2f8f72; image: url(:/app/check.svg); }

QStatusBar { background-color: #24695a; color: white; }
QStatusBar QLabel { color: white; padding: 0 6px; }
QStatusBar::item { border: none; }

QToolTip { background-color: #fdfbe9; color: #2b2b2b; border: 1px solid #c9c39a; padding: 3px; }
QScrollBar:vertical { background: #e3efe9; width: 12px; margin: 0; }
QScrollBar:horizontal { background: #e3efe9; height: 12px; margin: 0; }
QScrollBar::handle { background: #9cc9b8; border-radius: 4px; min-height: 24px; min-width: 24px; margin: 2px; }
QScrollBar::handle:hover { background: #6fae98; }
QScrollBar::add-line, QScrollBar::sub-line { width: 0; height: 0; }
QScrollBar::add-page, QScrollBar::sub-page { background: none; }
)";
// Changes only the label rectangle of group boxes; every other control and subcontrol keeps the
// base style's result.
class WholeGroupTitleStyle : public QProxyStyle
{
public:
    QRect subControlRect(ComplexControl control, const QStyleOptionComplex *option, SubControl part,
                         const QWidget *widget) const override
    {
        QRect rect = QProxyStyle::subControlRect(control, option, part, widget);
        // qstyleoption_cast gives null when the option is not a group box option.
        const auto *box = qstyleoption_cast<const QStyleOptionGroupBox *>(option);
        // Other controls, other parts, a missing group option or an empty title keep the base
        // rectangle unchanged.
        if (control != CC_GroupBox || part != SC_GroupBoxLabel || box == nullptr || box->text.isEmpty())
            return rect;
        // Titles are drawn bold; leave room for the whole advance of every character.
        QFont bold = widget != nullptr ? widget->font() : QApplication::font();
        bold.setBold(true);
        // Four pixels of margin past the full advance; a bold title 96 pixels wide needs a
        // rectangle of at least 100.
        const int needed = QFontMetrics(bold).horizontalAdvance(box->text) + 4;
        // The rectangle only grows: a base rectangle already wide enough is kept, and since only
        // the width is set its left edge stays put.
        if (rect.width() < needed)
            rect.setWidth(needed);
        return rect;
    }
};
} // namespace

// Desktop styles size a group title by the ink of its characters, which cuts off the
// closing bracket of titles like "【收据编辑】"; the program's plain look sizes it by the
// full text. The skin's style sheet is laid over it.
void UseWholeGroupTitles()
{
    // The check keeps repeated calls from creating a new style each time; QApplication takes
    // ownership of the style it is given.
    if (dynamic_cast<WholeGroupTitleStyle *>(QApplication::style()) == nullptr)
        QApplication::setStyle(new WholeGroupTitleStyle);
}

QString SkinStyleSheet()
{
    // Built afresh from the UTF-8 text on each call; IsSkinActive relies on it comparing equal to
    // the sheet ApplySkin set.
    return QString::fromUtf8(BambooGreen);
}

void ApplySkin(bool active)
{
    // The arrows and check marks of the look are pictures of the program's resources.
    InitProgramResources();
    // The proxy style goes in before the sheet so the sheet is laid over it; a second call keeps
    // the style already installed.
    UseWholeGroupTitles();
    // An empty sheet brings back the plain desktop look; an application sheet restyles every
    // existing widget at once.
    qApp->setStyleSheet(active ? SkinStyleSheet() : QString());
}

bool IsSkinActive()
{
    // An exact text comparison: a sheet set from anywhere else, or an empty one, counts as off.
    return qApp->styleSheet() == SkinStyleSheet();
}
