/*
 * A small window with fixed rules for ordinary and administrator users, closed by a left press on
 * the window or on its text, or by Escape. Presses on the window arrive through mousePressEvent.
 * Presses on the label are caught by this window's event filter, and both paths end in FormClick.
 */
#include "ufrmHelp.h"

#include "core/ui/WindowConventions.h"
#include "localisation/ui/FormTranslator.h"

#include <QEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QVBoxLayout>

TfrmHelp::TfrmHelp(QWidget *parent)
    : QWidget(parent, Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint)
{
    FormCreate();
}

QString TfrmHelp::HelpText()
{
    return QStringLiteral("1、普通用户\n"
                          "     只能添加收据，不能修改和删除\n"
                          "\n"
                          "2、管理员用户\n"
                          "   （1）拥有管理用户帐号的权限\n"
                          "   （2）可以进行还原数据库操作  \n"
                          "   （3）可以添加、修改、删除收据 ");
}

void TfrmHelp::FormCreate()
{
    setObjectName(QStringLiteral("frmHelp"));
    setWindowTitle(QStringLiteral("使用说明"));
    QFont windowFont = font();
    windowFont.setPixelSize(16);
    setFont(windowFont);

    // Plain text, so the lines show exactly as written and are never read as rich text.
    lblMsg = new QLabel(HelpText(), this);
    lblMsg->setObjectName(QStringLiteral("lblMsg"));
    lblMsg->setTextFormat(Qt::PlainText);
    lblMsg->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    QFont labelFont = lblMsg->font();
    labelFont.setPixelSize(13);
    lblMsg->setFont(labelFont);
    // This window filters the label's events, so a left press on the text closes the window as a
    // press beside it does.
    lblMsg->installEventFilter(this);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(8, 8, 8, 8);
    layout->addWidget(lblMsg);

    InstallEscapeCloses(this);
    TranslateForm(this);
    // At least 352x213, larger when the translated text needs more room.
    resize(QSize(352, 213).expandedTo(sizeHint()));
}

void TfrmHelp::FormClick()
{
    close();
}

void TfrmHelp::mousePressEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton)
        FormClick();
    // The press still goes to the base class after the close has been asked for.
    QWidget::mousePressEvent(event);
}

bool TfrmHelp::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == lblMsg && event->type() == QEvent::MouseButtonPress
        && static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton) {
        FormClick();
        // Returning true ends the press here, so the label itself never receives it.
        return true;
    }
    return QWidget::eventFilter(watched, event);
}
