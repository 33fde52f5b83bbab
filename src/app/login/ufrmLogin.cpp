#include "ufrmLogin.h"

#include "app/FirstPaint.h"
#include "app/login/LoginArtwork.h"
#include "app/login/PictureBox.h"
#include "app/login/PictureButton.h"
#include "app/login/WindowRegistry.h"
#include "common/MessageBoxes.h"
#include "connection/ui/ufrmSqlServer.h"
#include "core/IniHelper.h"
#include "dataaccess/ADOHelper.h"
#include "localisation/LanguageHelper.h"
#include "localisation/ui/FormTranslator.h"
#include "masterdata/CurrentUser.h"
#include "masterdata/LoginHelper.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QCompleter>
#include <QFrame>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QScreen>
#include <QTimer>

#include <memory>
#include <optional>

namespace {

// The look of the login panel only; everything else follows the program's skin.
const QString PanelStyle = QStringLiteral(R"(
QLabel { color: white; background: transparent; }
QLineEdit, QComboBox {
    color: #17372a; background: rgba(255, 255, 255, 235);
    border: 1px solid rgba(255, 255, 255, 140); border-radius: 4px; padding: 0 6px;
    selection-background-color: #3a965c;
}
QLineEdit:focus, QComboBox:focus { border: 1px solid #8fe0a8; background: white; }
QComboBox QLineEdit { border: none; padding: 0; background: transparent; }
QComboBox::drop-down { border: none; width: 22px; }
QComboBox::down-arrow { image: url(:/login/arrow-down.svg); width: 12px; height: 12px; }
QComboBox QAbstractItemView {
    color: #17372a; background: white; selection-background-color: #3a965c; selection-color: white;
}
)");

const QString PasswordHint = QStringLiteral("初始密码为空");

QLabel *CreateLabel(QWidget *parent, const QString &name, const QString &text, int x, int y, int pixelSize)
{
    auto *label = new QLabel(text, parent);
    label->setObjectName(name);
    QFont font(LoginFontFamily);
    font.setPixelSize(pixelSize);
    label->setFont(font);
    // Sized with the others once the texts are translated (FitTranslatedLabels).
    label->move(x, y);
    return label;
}
} // namespace

static void InitLoginResources()
{
    // The pictures live in a static library; their registration must be asked for.
    Q_INIT_RESOURCE(login);
}

TfrmLogin::TfrmLogin(QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint)
{
    FormCreate();
}

void TfrmLogin::CreateControls()
{
    InitLoginResources();
    setObjectName(QStringLiteral("frmLogin"));
    setWindowTitle(QStringLiteral("登录"));
    QFont windowFont(LoginFontFamily);
    windowFont.setPixelSize(13);
    setFont(windowFont);

    imgBackground = new PictureBox(PaintLoginBackground, this);
    imgBackground->setObjectName(QStringLiteral("imgBackground"));
    // A full-screen grove takes longer than the rest of the start; it is drawn beside it,
    // once the fields are live (FormShow), so it does not hold them up.
    imgBackground->DrawAside(PaintLoginBackdrop, true);

    spnlLoginUI = new QFrame(this);
    spnlLoginUI->setObjectName(QStringLiteral("spnlLoginUI"));
    spnlLoginUI->setFrameShape(QFrame::NoFrame);
    spnlLoginUI->setFixedSize(379, 277);
    spnlLoginUI->setStyleSheet(PanelStyle);

    imgLoginUI = new PictureBox(PaintLoginPanel, spnlLoginUI);
    imgLoginUI->setObjectName(QStringLiteral("imgLoginUI"));
    imgLoginUI->setGeometry(0, 0, 379, 277);
    imgLoginUI->CacheAs(QStringLiteral("login-panel"));

    sLabel2 = CreateLabel(spnlLoginUI, QStringLiteral("sLabel2"), QStringLiteral("用户名"), 61, 76, 13);
    sLabel3 = CreateLabel(spnlLoginUI, QStringLiteral("sLabel3"), QStringLiteral("密码"), 61, 121, 13);
    sLabel1 = CreateLabel(spnlLoginUI, QStringLiteral("sLabel1"),
                          QStringLiteral("最高管理员: admin   默认无密码"), 133, 161, 11);

    cbUserName = new QComboBox(spnlLoginUI);
    cbUserName->setObjectName(QStringLiteral("cbUserName"));
    cbUserName->setEditable(true);
    cbUserName->setInsertPolicy(QComboBox::NoInsert);
    // A combo box that completes regardless of case also replaces the typed name by the
    // listed one when the box is left; the name is remembered as typed, so both match case.
    cbUserName->completer()->setCaseSensitivity(Qt::CaseSensitive);
    cbUserName->setGeometry(119, 72, 190, 24);

    edtPWD = new QLineEdit(spnlLoginUI);
    edtPWD->setObjectName(QStringLiteral("edtPWD"));
    edtPWD->setEchoMode(QLineEdit::Password);
    // A star for every character. The edit reads its password character only when its
    // style changes, so it is polished first and then given the rule of its own.
    edtPWD->ensurePolished();
    edtPWD->setStyleSheet(QStringLiteral("lineedit-password-character: 42;"));
    edtPWD->setToolTip(PasswordHint);
    // The form translation leaves edit texts alone, the grey hint in the box included.
    edtPWD->setPlaceholderText(TranslateText(PasswordHint));
    edtPWD->setGeometry(119, 118, 190, 24);
    setTabOrder(cbUserName, edtPWD);
    sLabel2->setBuddy(cbUserName);
    sLabel3->setBuddy(edtPWD);

    const QString loginCaption = TranslateText(QStringLiteral("登录"));
    imgLogin = new PictureButton(
        [loginCaption](QPainter &painter, const QSize &size, PictureButton::State state) {
            PaintLoginButton(painter, size, state, loginCaption);
        },
        spnlLoginUI);
    imgLogin->setObjectName(QStringLiteral("imgLogin"));
    imgLogin->setToolTip(QStringLiteral("登录"));
    imgLogin->setGeometry(136, 190, 109, 38);
    // One kept picture per caption, so a change of language never shows the old word.
    imgLogin->CacheAs(QStringLiteral("login-button-%1").arg(qHash(loginCaption), 0, 16));

    imgExit = new PictureButton(PaintExitButton, spnlLoginUI);
    imgExit->setObjectName(QStringLiteral("imgExit"));
    imgExit->setToolTip(QStringLiteral("关闭"));
    imgExit->setGeometry(265, 190, 40, 38);

    lblSqlServer
        = CreateLabel(spnlLoginUI, QStringLiteral("lblSqlServer"), QStringLiteral("远程连接"), 61, 209, 13);
    lblSqlServer->setCursor(Qt::PointingHandCursor);
    lblSqlServer->hide();

    actLogin = new QAction(this);
    actLogin->setObjectName(QStringLiteral("actLogin"));
    addAction(actLogin);
}

void TfrmLogin::FormCreate()
{
    CreateControls();

    const QScreen *screen = QGuiApplication::primaryScreen();
    setGeometry(screen ? screen->geometry() : QRect(0, 0, 1024, 768));
    CentreLoginPanel();

    connect(actLogin, &QAction::triggered, this, &TfrmLogin::actLoginExecute);
    connect(imgLogin, &QAbstractButton::clicked, actLogin, &QAction::trigger);
    connect(imgExit, &QAbstractButton::clicked, this, &TfrmLogin::imgExitClick);

    // Key preview: Enter and Escape mean the same wherever the focus is in the window.
    installEventFilter(this);
    for (QWidget *child : findChildren<QWidget *>())
        child->installEventFilter(this);

    TranslateForm(this);
    FitTranslatedLabels();
    edtPWD->setFocus();
}

void TfrmLogin::FitTranslatedLabels()
{
    // The panel is drawn for the built-in texts; a translation may be longer. The fields
    // then start after the longer caption and keep their right edge (growing to the
    // panel's margin when they would get too narrow), and the hint moves left to stay
    // on the panel.
    for (QLabel *label : {sLabel1, sLabel2, sLabel3, lblSqlServer})
        label->adjustSize();
    const int margin = 12;
    const int panelWidth = spnlLoginUI->width();
    const int captionLeft = sLabel2->x();
    const int fieldLeft = qMax(cbUserName->x(), captionLeft + qMax(sLabel2->width(), sLabel3->width()) + 8);
    // Wide enough for the grey hint of the password box, as far as the panel allows.
    const int hintWidth = edtPWD->fontMetrics().horizontalAdvance(edtPWD->placeholderText()) + 24;
    const int fieldRight
        = qMin(panelWidth - margin, qMax(cbUserName->geometry().right(), fieldLeft + qMax(150, hintWidth)));
    for (QWidget *field : std::initializer_list<QWidget *>{cbUserName, edtPWD})
        field->setGeometry(fieldLeft, field->y(), fieldRight - fieldLeft + 1, field->height());
    auto fitWithin = [](QLabel *label, int left, int right) {
        const int x = qBound(left, label->x(), right - label->width());
        if (x + label->width() <= right) {
            label->move(x, label->y());
            return;
        }
        // Longer than the room there is: on as many lines as it takes, upwards.
        label->setWordWrap(true);
        label->setFixedWidth(right - left);
        const int height = label->heightForWidth(right - left);
        label->setGeometry(left, label->y() + label->height() - height, right - left, height);
    };
    fitWithin(sLabel1, margin, panelWidth - margin);
    // The remote link sits left of the login button.
    fitWithin(lblSqlServer, margin, imgLogin->x() - 6);
}

void TfrmLogin::CentreLoginPanel()
{
    imgBackground->setGeometry(rect());
    spnlLoginUI->move((width() - spnlLoginUI->width()) / 2, (height() - spnlLoginUI->height()) / 2);
}

void TfrmLogin::resizeEvent(QResizeEvent *event)
{
    QDialog::resizeEvent(event);
    CentreLoginPanel();
}

void TfrmLogin::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    FormShow();
}

void TfrmLogin::AfterFirstFrame(std::function<void()> run)
{
    new AfterFirstPaint(this, std::move(run));
}

void TfrmLogin::FormShow()
{
    // Opening the database waits until the operator sees the login, behind whatever else
    // waits for that frame, and the grove is drawn after that.
    UsersListed = false;
    AfterFirstFrame([this] {
        QTimer::singleShot(0, this, [this] {
            if (!UsersListed)
                ListUsers();
            imgBackground->StartDrawingAside();
        });
    });
    edtPWD->setFocus();
}

void TfrmLogin::ListUsers()
{
    // Without a database the list simply stays empty; the login itself says why.
    if (TestConnection(3))
        BindUserCombo(cbUserName);
    UsersListed = true;
}

void BindUserCombo(QComboBox *combo)
{
    combo->clear();
    combo->addItems(ValidUserNames());
    combo->setEditText(ReadSetting(Settings::LastLogin));
}

void TfrmLogin::actLoginExecute()
{
    // A login faster than the first frame still finds the last login name proposed.
    if (!UsersListed)
        ListUsers();
    if (!TestConnection(3)) {
        // On a server, the reason too: it may be the network, the login or the schema.
        const QString reason = ServerConnectionError().trimmed();
        ShowErrorBox(reason.isEmpty() ? QStringLiteral("连接数据库失败")
                                      : QStringLiteral("连接数据库失败") + QStringLiteral("\r") + reason);
        ShowRemoteConnectionWindow();
        return;
    }

    const std::optional<TUser> user = LoginCheck(cbUserName->currentText(), edtPWD->text());
    if (user) {
        SetCurrentUser({user->UserName, user->RealName, user->Power});
        accept();
        // As typed, so the next start proposes the name the way this operator writes it.
        WriteSetting(Settings::LastLogin, cbUserName->currentText());
        return;
    }

    ShowInfoBox(QStringLiteral("登录失败，可能存在以下原因：\r\r1、用户名或密码错误；\r2、帐号失效。"));
    edtPWD->clear();
    edtPWD->setFocus();
}

bool TfrmLogin::FormKeyPress(const QKeyEvent *event)
{
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        actLogin->trigger();
        return true;
    case Qt::Key_Escape:
        imgExitClick();
        return true;
    default:
        return false;
    }
}

void TfrmLogin::imgExitClick()
{
    reject();
}

void TfrmLogin::lblSqlServerClick()
{
    ShowRemoteConnectionWindow();
}

void TfrmLogin::ShowRemoteConnectionWindow()
{
    // In front of the login, which stays open for the next attempt. The login keeps itself
    // above every other window, so the window it opens must be kept there too, or it sits
    // under the full-screen login while holding the keyboard.
    WindowRegistry<TfrmSqlServer>::Show(this, [](TfrmSqlServer *window) {
        window->setWindowFlag(Qt::WindowStaysOnTopHint, true);
    });
}

bool TfrmLogin::eventFilter(QObject *watched, QEvent *event)
{
    const auto *widget = qobject_cast<QWidget *>(watched);
    // The drop-down list of the user combo is a window of its own; Enter there picks a name.
    if (!widget || widget->window() != this)
        return QDialog::eventFilter(watched, event);
    if (event->type() == QEvent::KeyPress && FormKeyPress(static_cast<QKeyEvent *>(event)))
        return true;
    if (watched == lblSqlServer && event->type() == QEvent::MouseButtonRelease) {
        lblSqlServerClick();
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

bool ShowLoginDialog(TfrmLogin *form)
{
    const std::unique_ptr<TfrmLogin> owned(form);
    return owned->exec() == QDialog::Accepted;
}
