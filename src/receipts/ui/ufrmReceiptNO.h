#pragma once

#include <QWidget>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class StatusLine;

// The numbering settings: custom prefix, date prefix and running number, with a preview
// of the number they compose. Warns that numbers must not repeat; the add itself makes
// sure they do not.
class TfrmReceiptNO : public QWidget
{
    Q_OBJECT

public:
    explicit TfrmReceiptNO(QWidget *parent = nullptr);

    QLabel *lbl1 = nullptr;
    QCheckBox *chkPreCustom = nullptr;
    QLineEdit *edtPreCustom = nullptr;
    QCheckBox *chkPreDate = nullptr;
    QLineEdit *edtPreDate = nullptr;
    QLabel *lbl2 = nullptr;
    QLineEdit *edtBeginNum = nullptr;
    QLabel *lbl3 = nullptr;
    QLabel *lblPreview = nullptr;
    QLabel *lblMsg = nullptr;
    QPushButton *btnSave = nullptr;
    StatusLine *tmrAutoHideMsg = nullptr;

    void LoadNumberSettings();
    void UpdatePreview();
    void btnSaveClick();
    // Another desk's add moved the shared counter: the window shows where it stands now,
    // unless the operator is typing a number of their own.
    void FollowStoredNumber();

Q_SIGNALS:
    // The settings were written; the main window shows the next number they compose.
    void NumberSettingsSaved();

protected:
    void showEvent(QShowEvent *event) override;

private:
    QString FReceiptNOPreCustom;
    QString FReceiptNOPreDate;
    QString FReceiptNOBeginNum;
};
