#pragma once

#include <QWidget>

class QLabel;
class QLineEdit;
class QPushButton;

// The settings of a shared database server: kept in Config.ini with the password encoded,
// for the day the desks share one database. Nothing connects with them yet; the test
// button checks the program's own database.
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
    QLabel *lblMsg = nullptr;
    QPushButton *btnTest = nullptr;
    QPushButton *btnSave = nullptr;
    QPushButton *btnCencel = nullptr;

    void LoadSettings();
    void btnSaveClick();
    void btnTestClick();

protected:
    void showEvent(QShowEvent *event) override;
};
