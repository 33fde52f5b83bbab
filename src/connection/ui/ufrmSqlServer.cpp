/*
 * A window for the remote-database settings in the configuration file. Each time it is shown it
 * reloads the stored values and decodes the password. Save encodes the password again, writes
 * every key, and asks for a restart only when the next start would use another database than
 * before. Test either opens a separate connection with the edited values or, when remote use is
 * unchecked, calls TestConnection; the result and time show in lblMsg.
 */
#include "ufrmSqlServer.h"

#include "core/IniHelper.h"
#include "core/ui/ControlBuilder.h"
#include "core/ui/WindowConventions.h"
#include "dataaccess/ADOHelper.h"
#include "dataaccess/ServerDatabase.h"
#include "localisation/LanguageHelper.h"
#include "localisation/ui/FormTranslator.h"
#include "connection/ServerSettings.h"
#include "connection/TextCipher.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlDatabase>
#include <QTime>
#include <QVBoxLayout>

namespace {
QString Now()
{
    return QTime::currentTime().toString(QStringLiteral("HH:mm:ss"));
}

// The sslmode values of libpq, from weakest to strictest; the combo box lists them in this order,
// and the saved value is the chosen text.
const QStringList SslModes{QStringLiteral("disable"),   QStringLiteral("allow"),
                           QStringLiteral("prefer"),    QStringLiteral("require"),
                           QStringLiteral("verify-ca"), QStringLiteral("verify-full")};

// What takes effect only at the next start: the choice and where the server is.
struct ServerChoice
{
    bool Enabled = false;
    // Compared field by field below, so every field that decides the connection must appear in
    // that comparison.
    ServerSettings Server;

    // Whether the next start works on another database than this choice would: switched
    // on or off, or another server while on. Server settings kept while off change nothing.
    bool StartsElsewhereThan(const ServerChoice &other) const
    {
        if (Enabled != other.Enabled)
            return true;
        const ServerSettings &a = Server;
        const ServerSettings &b = other.Server;
        // When both are off, differing server fields return false; when both are on, any differing
        // field returns true.
        return Enabled
               && !(a.Host == b.Host && a.Port == b.Port && a.Database == b.Database && a.User == b.User
                    && a.Password == b.Password && a.SslMode == b.SslMode);
    }
};

ServerChoice StoredChoice()
{
    // Enabled comes from the parsed Enabled key, so an unrecognised value counts as off, as it
    // does at start.
    return {ServerToUse().has_value(), StoredServerSettings()};
}
} // namespace

TfrmSqlServer::TfrmSqlServer(QWidget *parent)
    : QWidget(parent, Qt::Window | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint
                          | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint)
{
    setObjectName(QStringLiteral("frmSqlServer"));
    setWindowTitle(QStringLiteral("远程连接"));
    // The pixel size applies to the window and to every child, which takes its font from here.
    QFont bigger = font();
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
    chkEnabled = Named(new QCheckBox(QStringLiteral("使用远程数据库"), this), "chkEnabled");
    lblSslMode = Named(new QLabel(QStringLiteral("SSL 模式"), this), "lblSslMode");
    cbSslMode = Named(new QComboBox(this), "cbSslMode");
    cbSslMode->addItems(SslModes);
    lblSslMode->setBuddy(cbSslMode);
    lblMsg = Named(new QLabel(this), "lblMsg");
    lblMsg->setStyleSheet(QStringLiteral("color: red;"));
    btnTest = Named(new QPushButton(QStringLiteral("测试"), this), "btnTest");
    btnSave = Named(new QPushButton(QStringLiteral("保存"), this), "btnSave");
    btnSave->setDefault(true);
    btnCencel = Named(new QPushButton(QStringLiteral("关闭"), this), "btnCencel");

    auto *grid = new QGridLayout;
    grid->setHorizontalSpacing(12);
    grid->setVerticalSpacing(10);
    const QList<QPair<QLabel *, QLineEdit *>> rows{{Label1, edDataSource},
                                                   {lbl1, edtPort},
                                                   {Label4, edDatabase},
                                                   {Label2, edUserID},
                                                   {Label3, edPassword}};
    // The checkbox sits in row 0 above the edits; the five label and edit rows start at row 1.
    grid->addWidget(chkEnabled, 0, 1);
    for (int row = 0; row < rows.size(); ++row) {
        grid->addWidget(rows[row].first, row + 1, 0, Qt::AlignRight);
        grid->addWidget(rows[row].second, row + 1, 1);
        rows[row].second->setMinimumWidth(260);
        rows[row].first->setBuddy(rows[row].second);
    }
    // The SSL row follows the last edit row, which is row 6 with five rows.
    grid->addWidget(lblSslMode, int(rows.size()) + 1, 0, Qt::AlignRight);
    grid->addWidget(cbSslMode, int(rows.size()) + 1, 1);

    auto *buttons = new QHBoxLayout;
    // Stretch factor 1 lets the message take the spare width and pushes the three buttons to the
    // right.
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
    // In the interface language like every other window: whoever sets a desk up in English
    // reads its captions in English too.
    TranslateForm(this);
    // The fixed size is the layout's need, but never smaller than 480 by 380.
    setFixedSize(sizeHint().expandedTo(QSize(480, 380)));
}

void TfrmSqlServer::showEvent(QShowEvent *event)
{
    // Runs on every show, before Qt shows the window, so it never shows stale values.
    LoadSettings();
    QWidget::showEvent(event);
}

void TfrmSqlServer::LoadSettings()
{
    // Unsaved edits are dropped: the window always shows what is stored.
    edDataSource->setText(ReadSetting(Settings::SqlServerDataSource));
    edtPort->setText(ReadSetting(Settings::SqlServerPort));
    edUserID->setText(ReadSetting(Settings::SqlServerUserID));
    const QString stored = ReadSetting(Settings::SqlServerPassword);
    // A stored password that is not hex gives an error report and an empty field.
    edPassword->setText(DecryptString(stored, SqlServerCipherKey()).value_or(QString()));
    edDatabase->setText(ReadSetting(Settings::SqlServerDatabase));
    chkEnabled->setChecked(ServerToUse().has_value());
    const QString mode = ReadSetting(Settings::SqlServerSslMode).trimmed();
    // An empty or unknown mode shows "prefer"; qMax keeps the index from ever being -1.
    cbSslMode->setCurrentIndex(
        qMax(0, SslModes.indexOf(SslModes.contains(mode) ? mode : QStringLiteral("prefer"))));
}

void TfrmSqlServer::btnSaveClick()
{
    // Read before writing, so the comparison below is between the old and the new stored choice.
    const ServerChoice before = StoredChoice();
    const QString password = EncryptString(edPassword->text(), SqlServerCipherKey());
    // The writes run in order and stop at the first that fails; then no message is shown.
    const bool saved = WriteSetting(Settings::SqlServerDataSource, edDataSource->text())
                       && WriteSetting(Settings::SqlServerPort, edtPort->text())
                       && WriteSetting(Settings::SqlServerDatabase, edDatabase->text())
                       && WriteSetting(Settings::SqlServerUserID, edUserID->text())
                       && WriteSetting(Settings::SqlServerPassword, password)
                       && WriteSetting(Settings::SqlServerSslMode, cbSslMode->currentText())
                       && WriteSetting(Settings::SqlServerEnabled, chkEnabled->isChecked());
    if (!saved)
        return;
    lblMsg->setText(TranslateText(QStringLiteral("保存成功")) + QLatin1Char(' ') + Now());
    // The database is chosen once, at start: the running program stays where it is.
    if (StoredChoice().StartsElsewhereThan(before))
        ShowInfoBox(QStringLiteral("设置成功，重启软件后生效！"));
}

ServerSettings TfrmSqlServer::EditedServer() const
{
    ServerSettings server;
    // Parsed the same way StoredServerSettingsOf does, except that the password is the clear text
    // and the SSL mode comes from the list, so a test uses what Save would store.
    server.Host = edDataSource->text().trimmed();
    bool isNumber = false;
    const int port = edtPort->text().trimmed().toInt(&isNumber);
    if (isNumber && port > 0 && port < 65536)
        server.Port = port;
    server.Database = edDatabase->text().trimmed();
    server.User = edUserID->text().trimmed();
    server.Password = edPassword->text();
    server.SslMode = cbSslMode->currentText();
    return server;
}

void TfrmSqlServer::btnTestClick()
{
    // Greyed while the blocking test runs, so it cannot be clicked again until the result is
    // shown.
    btnTest->setEnabled(false);
    bool connected = false;
    QString reason;
    if (chkEnabled->isChecked()) {
        // A connection of its own: the program's connection stays as it is.
        const QString name = QStringLiteral("piaofang-settings-test");
        // The QSqlDatabase returned here is a temporary that is gone by the end of the statement,
        // so removeDatabase below finds no copy still in use.
        connected = OpenServerConnection(EditedServer(), name, &reason).isOpen();
        QSqlDatabase::removeDatabase(name);
    } else {
        // reason stays empty on this path, so the tooltip is cleared.
        connected = TestConnection(3);
    }
    lblMsg->setText(TranslateText(connected ? QStringLiteral("连接成功") : QStringLiteral("连接失败"))
                    + QLatin1Char(' ') + Now());
    lblMsg->setToolTip(reason.trimmed());
    btnTest->setEnabled(true);
}
