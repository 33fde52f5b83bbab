#pragma once

#include "dataaccess/ServerDatabase.h"

#include <QWidget>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

// The settings of a shared database server, kept in Config.ini with the password encoded.
// With "使用远程数据库" checked the program works on that server from its next start
// (several desks, one database); unchecked, on the local file. The test button tries the
// server as the edits give it, or, unchecked, the program's own database.
class TfrmSqlServer : public QWidget
{
    Q_OBJECT

public:
    explicit TfrmSqlServer(QWidget *parent = nullptr);

    QLabel *Label1 = nullptr;
    QLabel *lbl1 = nullptr;
    QLabel *Label4 = nullptr;
    QLabel *Label2 = nullptr;
    QLabel *Label3 = nullptr;
    QLineEdit *edDataSource = nullptr;
    QLineEdit *edtPort = nullptr;
    QLineEdit *edDatabase = nullptr;
    QLineEdit *edUserID = nullptr;
    QLineEdit *edPassword = nullptr;
    QCheckBox *chkEnabled = nullptr;
    QLabel *lblSslMode = nullptr;
    QComboBox *cbSslMode = nullptr;
    QLabel *lblMsg = nullptr;
    QPushButton *btnTest = nullptr;
    QPushButton *btnSave = nullptr;
    QPushButton *btnCencel = nullptr;

    void LoadSettings();
    void btnSaveClick();
    void btnTestClick();

    // The server as the edits give it now, saved or not.
    ServerSettings EditedServer() const;

protected:
    void showEvent(QShowEvent *event) override;
};
