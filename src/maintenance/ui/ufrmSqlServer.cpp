/*
 * Builds the window that edits the server connection settings. Each show reloads five fields from
 * the stored settings and decodes the password. Save encrypts the password and writes the five
 * settings in a fixed order. Test calls TestConnection with 3 and shows the result with the time.
 * Pressing Enter in any edit saves, just as clicking Save does.
 */
#include "ufrmSqlServer.h"

#include "core/IniHelper.h"
#include "core/ui/ControlBuilder.h"
#include "core/ui/WindowConventions.h"
#include "dataaccess/ADOHelper.h"
#include "localisation/LanguageHelper.h"
#include "maintenance/TextCipher.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTime>
#include <QVBoxLayout>

namespace {
// This gives the same HH:mm:ss clock text that the status labels of the other maintenance windows
// end with.
QString Now()
{
    return QTime::currentTime().toString(QStringLiteral("HH:mm:ss"));
}
} // namespace

TfrmSqlServer::TfrmSqlServer(QWidget *parent)
    : QWidget(parent, Qt::Window | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint
                          | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint)
{
    setObjectName(QStringLiteral("frmSqlServer"));
    setWindowTitle(QStringLiteral("远程连接"));
    QFont bigger = font();
    // Set on the window before any child exists, so every label, edit and button built below
    // inherits the 17-pixel font.
    bigger.setPixelSize(17);
    setFont(bigger);

    Label1 = Named(new QLabel(QStringLiteral("服务器名"), this), "Label1");
    lbl1 = Named(new QLabel(QStringLiteral("服务端口"), this), "lbl1");
    Label4 = Named(new QLabel(QStringLiteral("数据库名"), this), "Label4");
    Label2 = Named(new QLabel(QStringLiteral("用户名"), this), "Label2");
    Label3 = Named(new QLabel(QStringLiteral("密码"), this), "Label3");
    edDataSource = Named(new QLineEdit(this), "edDataSource");
    edtPort = Named(new QLineEdit(this), "edtPort");
    edDatabase = Named(new QLineEdit(this), "edDatabase");
    edUserID = Named(new QLineEdit(this), "edUserID");
    edPassword = Named(new QLineEdit(this), "edPassword");
    edPassword->setEchoMode(QLineEdit::Password);
    lblMsg = Named(new QLabel(this), "lblMsg");
    lblMsg->setStyleSheet(QStringLiteral("color: red;"));
    btnTest = Named(new QPushButton(QStringLiteral("测试"), this), "btnTest");
    btnSave = Named(new QPushButton(QStringLiteral("保存"), this), "btnSave");
    btnSave->setDefault(true);
    btnCencel = Named(new QPushButton(QStringLiteral("关闭"), this), "btnCencel");

    auto *grid = new QGridLayout;
    grid->setHorizontalSpacing(12);
    grid->setVerticalSpacing(10);
    // The label and edit pairs are in display order. Each row puts the label right-aligned in
    // column 0 and the edit, at least 260 wide, in column 1.
    const QList<QPair<QLabel *, QLineEdit *>> rows{{Label1, edDataSource},
                                                   {lbl1, edtPort},
                                                   {Label4, edDatabase},
                                                   {Label2, edUserID},
                                                   {Label3, edPassword}};
    for (int row = 0; row < rows.size(); ++row) {
        grid->addWidget(rows[row].first, row, 0, Qt::AlignRight);
        grid->addWidget(rows[row].second, row, 1);
        rows[row].second->setMinimumWidth(260);
    }

    auto *buttons = new QHBoxLayout;
    // The message takes all the stretch, pushing the three buttons to the right.
    buttons->addWidget(lblMsg, 1);
    for (QPushButton *button : {btnTest, btnSave, btnCencel})
        buttons->addWidget(button);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(20, 18, 20, 16);
    layout->setSpacing(16);
    layout->addLayout(grid);
    layout->addLayout(buttons);

    connect(btnSave, &QPushButton::clicked, this, &TfrmSqlServer::btnSaveClick);
    connect(btnTest, &QPushButton::clicked, this, &TfrmSqlServer::btnTestClick);
    connect(btnCencel, &QPushButton::clicked, this, &QWidget::close);
    // Enter saves from every edit, as the default button of a dialog would.
    for (QLineEdit *edit : {edDataSource, edtPort, edDatabase, edUserID, edPassword})
        connect(edit, &QLineEdit::returnPressed, this, &TfrmSqlServer::btnSaveClick);
    InstallEscapeCloses(this);
    // Not translated: the settings of a server are read by whoever installs it.
    setFixedSize(sizeHint().expandedTo(QSize(480, 300)));
}

void TfrmSqlServer::showEvent(QShowEvent *event)
{
    // The fields reload on every show, not only on the first, so a hidden and reshown window never
    // keeps stale edits.
    LoadSettings();
    QWidget::showEvent(event);
}

void TfrmSqlServer::LoadSettings()
{
    // Unsaved edits are dropped: the window always shows what is stored.
    edDataSource->setText(ReadSetting(Settings::SqlServerDataSource));
    edtPort->setText(ReadSetting(Settings::SqlServerPort));
    edUserID->setText(ReadSetting(Settings::SqlServerUserID));
    // A stored password that does not decode shows as an empty edit. Saving afterwards then stores
    // an empty password, encrypted.
    const QString stored = ReadSetting(Settings::SqlServerPassword);
    edPassword->setText(DecryptString(stored, SqlServerCipherKey()).value_or(QString()));
    edDatabase->setText(ReadSetting(Settings::SqlServerDatabase));
}

void TfrmSqlServer::btnSaveClick()
{
    // This uses the same key with which LoadSettings and StoredServerSettings decode the password.
    const QString password = EncryptString(edPassword->text(), SqlServerCipherKey());
    // The && chain stops at the first write that fails and leaves the later settings as they were.
    // The port is stored exactly as typed; StoredServerSettings later ignores one that is not a
    // number from 1 to 65535.
    const bool saved = WriteSetting(Settings::SqlServerDataSource, edDataSource->text())
                       && WriteSetting(Settings::SqlServerPort, edtPort->text())
                       && WriteSetting(Settings::SqlServerDatabase, edDatabase->text())
                       && WriteSetting(Settings::SqlServerUserID, edUserID->text())
                       && WriteSetting(Settings::SqlServerPassword, password);
    // A failed save writes nothing to lblMsg, so the previous message stays.
    if (saved)
        lblMsg->setText(TranslateText(QStringLiteral("保存成功")) + QLatin1Char(' ') + Now());
}

void TfrmSqlServer::btnTestClick()
{
    // The button is disabled for the test and enabled again only after the result is in the label.
    btnTest->setEnabled(false);
    const bool connected = TestConnection(3);
    // The label shows, for example, "连接成功 09:30:12" on success, or "连接失败" with the time otherwise.
    lblMsg->setText(TranslateText(connected ? QStringLiteral("连接成功") : QStringLiteral("连接失败"))
                    + QLatin1Char(' ') + Now());
    btnTest->setEnabled(true);
}
