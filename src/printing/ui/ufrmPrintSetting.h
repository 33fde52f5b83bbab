#pragma once

#include <QWidget>

#include <functional>

class PicturePreview;
class QCheckBox;
class QDoubleSpinBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QTabWidget;
class QToolButton;
class StatusLine;

// The print settings: on the first tab what every receipt shows (title, logo, QR code,
// bottom remark), kept in the database; on the second how copies are printed (one label
// per sheet or all parts on one sheet, copies, the three copy labels, the offsets for
// pre-printed paper), kept in the configuration file. Loaded once, when created.
class TfrmPrintSetting : public QWidget
{
    Q_OBJECT

public:
    // Asked for a picture file, starting near the current one; an empty text means the
    // operator cancelled.
    using PictureChooser = std::function<QString(QWidget *parent, const QString &currentPath)>;

    explicit TfrmPrintSetting(QWidget *parent = nullptr);

    // Tests choose pictures without a dialog.
    void SetPictureChooser(PictureChooser chooser);

    QTabWidget *spgcntrl1 = nullptr;

    QWidget *stbsht1 = nullptr;
    QLabel *lbl6 = nullptr;
    PicturePreview *imgLogo = nullptr;
    QLabel *lbl8 = nullptr;
    PicturePreview *imgQRCode = nullptr;
    QLabel *lbl5 = nullptr;
    QLineEdit *edtLogo = nullptr;
    QToolButton *imgSelectLogo = nullptr;
    QLabel *lbl7 = nullptr;
    QLineEdit *edtQRCode = nullptr;
    QToolButton *imgSelectQRCode = nullptr;
    QLabel *lbl1 = nullptr;
    QLineEdit *edtRecepitTitle = nullptr;
    QLabel *lbl3 = nullptr;
    QPlainTextEdit *mmBottomRemark = nullptr;
    QPushButton *btnSaveBase = nullptr;

    QWidget *stbsht2 = nullptr;
    QGroupBox *grp1 = nullptr;
    QRadioButton *rbtnOnePaperOneLian = nullptr;
    QRadioButton *rbtnOnePaperMuitiLian = nullptr;
    QLabel *sLabel1 = nullptr;
    QLineEdit *edtPrintCopies = nullptr;
    QCheckBox *chkLian1 = nullptr;
    QLineEdit *edtLian1 = nullptr;
    QCheckBox *chkLian2 = nullptr;
    QLineEdit *edtLian2 = nullptr;
    QCheckBox *chkLian3 = nullptr;
    QLineEdit *edtLian3 = nullptr;
    QLabel *lblOffsetX = nullptr;
    QDoubleSpinBox *edtOffsetX = nullptr;
    QLabel *lblOffsetY = nullptr;
    QDoubleSpinBox *edtOffsetY = nullptr;
    QPushButton *btnSaveLian = nullptr;

    StatusLine *tmrAutoHideMsg = nullptr;

    void LoadPrintSettings();
    void imgSelectLogoClick();
    void imgSelectQRCodeClick();
    void btnSaveBaseClick();
    void btnSaveLianClick();
    void chkLianClick();

private:
    QWidget *CreateBasicPage();
    QWidget *CreateCopiesPage();
    // Runs the chooser; a confirmed choice replaces path. Then, unless path is blank, the
    // edit shows it and the preview shows the file when it exists.
    void ChoosePicture(QString &path, QLineEdit *edit, PicturePreview *preview);
    void ShowResult(bool saved);

    PictureChooser FChoosePicture;
    QString FLogo;
    QString FQRCode;
    QString FReceiptTitle;
    QString FBottomRemark;
};
