/*
 * Builds the print settings window as two tabs: one for the receipt's title, logo, QR code picture
 * and bottom remark, one for the copy layout, copy count, three copy labels and the paper offsets.
 * The constructor builds both pages and wires their buttons and edits. It then reads the stored
 * values into the controls once, through LoadPrintSettings, and translates the window after that.
 * Each tab saves separately: btnSaveBaseClick writes a TPrintSetting through SavePrintSetting, and
 * btnSaveLianClick writes MultiPartPrintSettings through WriteMultiPartPrintSettings. Both report
 * the outcome with the time of day in the window title, through a StatusLine that sets that title.
 */
#include "ufrmPrintSetting.h"

#include "common/AppPaths.h"
#include "core/StatusLine.h"
#include "core/ui/ControlBuilder.h"
#include "core/ui/WindowConventions.h"
#include "localisation/LanguageHelper.h"
#include "localisation/ui/FormTranslator.h"
#include "printing/PrintSettings.h"
#include "printing/ui/PicturePreview.h"

#include <QCheckBox>
#include <QDoubleSpinBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QStyle>
#include <QTabWidget>
#include <QTime>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// Window title at start, and the first argument of the StatusLine that later writes save results
// into the title.
const QString IdleCaption = QStringLiteral("打印设置");

// The stub label is always printed; the box shows that and cannot be unchecked.
class RequiredCheckBox : public QCheckBox
{
public:
    using QCheckBox::QCheckBox;

protected:
    // Empty override: a click never changes the state, so the box stays checked as
    // CreateCopiesPage sets it, while clicked is still emitted.
    void nextCheckState() override {}
};

// Default PictureChooser, installed by the constructor: asks for a jpg, png or bmp file and
// returns its path, or an empty string when the dialog is cancelled.
QString ChoosePictureFile(QWidget *parent, const QString &currentPath)
{
    const QFileInfo current(currentPath.trimmed());
    // Starts in the folder of the current path when that path is not blank and its folder exists;
    // otherwise, for example with a path whose folder was removed, it starts in AppDir().
    const QString folder
        = !currentPath.trimmed().isEmpty() && current.dir().exists() ? current.absolutePath() : AppDir();
    // The dialog is no child of the window, so its title is translated here.
    const QString title
        = LanguageTable::Load(CurrentLanguageName()).Translate(QStringLiteral("选择 Logo 图片"));
    // Pictures copied from cameras and phones often end in upper case.
    return QFileDialog::getOpenFileName(
        parent, title, folder, QStringLiteral("jpg (*.jpg *.JPG);;png (*.png *.PNG);;bmp (*.bmp *.BMP)"));
}

// Offset box in millimetres: -50.0 to 50.0 in steps of 0.5 with one decimal. QDoubleSpinBox rounds
// and clamps what setValue receives, so a stored 1.26 is shown, and saved again, as 1.3, and a
// stored 60 as 50.0.
QDoubleSpinBox *NewOffsetBox(QWidget *parent, const char *name)
{
    auto *box = Named(new QDoubleSpinBox(parent), name);
    box->setRange(-50.0, 50.0);
    box->setDecimals(1);
    box->setSingleStep(0.5);
    box->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    box->setMinimumWidth(90);
    return box;
}

} // namespace

TfrmPrintSetting::TfrmPrintSetting(QWidget *parent)
    : QWidget(parent, Qt::Window)
{
    setObjectName(QStringLiteral("frmPrintSetting"));
    setWindowTitle(IdleCaption);

    // Both pages are built before any connect below, because the connects use the widget pointers
    // that the page builders assign.
    spgcntrl1 = Named(new QTabWidget(this), "spgcntrl1");
    stbsht1 = CreateBasicPage();
    stbsht2 = CreateCopiesPage();
    spgcntrl1->addTab(stbsht1, QStringLiteral("基本信息"));
    spgcntrl1->addTab(stbsht2, QStringLiteral("多联打印"));
    // The copy settings are what operators come here for most.
    spgcntrl1->setCurrentIndex(1);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(10, 10, 10, 10);
    layout->addWidget(spgcntrl1);

    // The window has no status bar, so save results are written into its title through this
    // callback.
    tmrAutoHideMsg = new StatusLine(
        IdleCaption, [this](const QString &text) { setWindowTitle(text); }, this);

    // SetPictureChooser can replace this later, for example with a chooser that needs no dialog.
    FChoosePicture = ChoosePictureFile;

    // For each picture, the preview and the folder button run the same handler, so a click on the
    // picture also chooses a file.
    connect(imgLogo, &QAbstractButton::clicked, this, &TfrmPrintSetting::imgSelectLogoClick);
    connect(imgSelectLogo, &QAbstractButton::clicked, this, &TfrmPrintSetting::imgSelectLogoClick);
    connect(imgQRCode, &QAbstractButton::clicked, this, &TfrmPrintSetting::imgSelectQRCodeClick);
    connect(imgSelectQRCode, &QAbstractButton::clicked, this, &TfrmPrintSetting::imgSelectQRCodeClick);
    connect(btnSaveBase, &QPushButton::clicked, this, &TfrmPrintSetting::btnSaveBaseClick);
    connect(btnSaveLian, &QPushButton::clicked, this, &TfrmPrintSetting::btnSaveLianClick);
    // Each box updates which label edits are enabled. chkLian1 also emits clicked even though it
    // never toggles, which leaves edtLian1 enabled.
    for (QCheckBox *box : {chkLian1, chkLian2, chkLian3})
        connect(box, &QCheckBox::clicked, this, &TfrmPrintSetting::chkLianClick);
    // Enter in an edit saves the tab it is on, as the default button of each tab.
    for (QLineEdit *edit : {edtLogo, edtQRCode, edtRecepitTitle})
        connect(edit, &QLineEdit::returnPressed, btnSaveBase, &QPushButton::click);
    for (QLineEdit *edit : {edtPrintCopies, edtLian1, edtLian2, edtLian3})
        connect(edit, &QLineEdit::returnPressed, btnSaveLian, &QPushButton::click);
    InstallEscapeCloses(this);

    // Stored values overwrite the defaults set while the pages were built; when no basic setting
    // is found, the first tab keeps those defaults.
    LoadPrintSettings();
    TranslateForm(this);
    // At least 600 by 460, and larger when the layouts need more.
    resize(sizeHint().expandedTo(QSize(600, 460)));
}

QWidget *TfrmPrintSetting::CreateBasicPage()
{
    auto *page = Named(new QWidget, "stbsht1");

    lbl6 = Named(new QLabel(QStringLiteral("LOGO\n预览图"), page), "lbl6");
    imgLogo = Named(new PicturePreview(page), "imgLogo");
    lbl8 = Named(new QLabel(QStringLiteral("二维码\n预览图"), page), "lbl8");
    imgQRCode = Named(new PicturePreview(page), "imgQRCode");
    for (QLabel *caption : {lbl6, lbl8})
        caption->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    lbl6->setBuddy(imgLogo);
    lbl8->setBuddy(imgQRCode);

    lbl5 = Named(new QLabel(QStringLiteral("LOGO"), page), "lbl5");
    edtLogo = Named(new QLineEdit(page), "edtLogo");
    imgSelectLogo = Named(new QToolButton(page), "imgSelectLogo");
    lbl7 = Named(new QLabel(QStringLiteral("二维码"), page), "lbl7");
    edtQRCode = Named(new QLineEdit(page), "edtQRCode");
    imgSelectQRCode = Named(new QToolButton(page), "imgSelectQRCode");
    for (QToolButton *button : {imgSelectLogo, imgSelectQRCode}) {
        button->setIcon(style()->standardIcon(QStyle::SP_DirOpenIcon));
        button->setToolTip(QStringLiteral("选择图片"));
        button->setAutoRaise(true);
        button->setCursor(Qt::PointingHandCursor);
    }
    lbl5->setBuddy(edtLogo);
    lbl7->setBuddy(edtQRCode);
    imgSelectLogo->setAccessibleName(QStringLiteral("选择 Logo 图片"));
    imgSelectQRCode->setAccessibleName(QStringLiteral("选择二维码图片"));
    lbl1 = Named(new QLabel(QStringLiteral("收据标题"), page), "lbl1");
    // The default title shown until a stored setting is loaded over it.
    edtRecepitTitle = Named(new QLineEdit(QStringLiteral("收 款 收 据"), page), "edtRecepitTitle");
    lbl3 = Named(new QLabel(QStringLiteral("下方备注: 如地址、电话等显示于收据最下方 "), page), "lbl3");
    mmBottomRemark = Named(new QPlainTextEdit(QStringLiteral(" "), page), "mmBottomRemark");
    mmBottomRemark->setLineWrapMode(QPlainTextEdit::NoWrap);
    // Enter makes the next line; Tab goes on to the next control.
    mmBottomRemark->setTabChangesFocus(true);
    lbl1->setBuddy(edtRecepitTitle);
    lbl3->setBuddy(mmBottomRemark);
    // Wrapping is off and both scroll bars stay visible, so long remark lines scroll sideways
    // instead of breaking.
    mmBottomRemark->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    mmBottomRemark->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    btnSaveBase = Named(new QPushButton(QStringLiteral("保存"), page), "btnSaveBase");
    btnSaveBase->setDefault(true);
    btnSaveBase->setMinimumWidth(96);

    auto *previews = new QHBoxLayout;
    previews->setSpacing(10);
    previews->addWidget(lbl6);
    // The two previews share the spare width equally; the captions keep their own size.
    previews->addWidget(imgLogo, 1);
    previews->addSpacing(16);
    previews->addWidget(lbl8);
    previews->addWidget(imgQRCode, 1);

    auto *fields = new QGridLayout;
    fields->setHorizontalSpacing(8);
    fields->setVerticalSpacing(8);
    fields->addWidget(lbl5, 0, 0);
    fields->addWidget(edtLogo, 0, 1);
    fields->addWidget(imgSelectLogo, 0, 2);
    fields->addWidget(lbl7, 1, 0);
    fields->addWidget(edtQRCode, 1, 1);
    fields->addWidget(imgSelectQRCode, 1, 2);
    fields->addWidget(lbl1, 2, 0);
    // The title field spans the edit and button columns, since it has no chooser button.
    fields->addWidget(edtRecepitTitle, 2, 1, 1, 2);
    // Only the edit column grows with the window.
    fields->setColumnStretch(1, 1);

    auto *bottom = new QHBoxLayout;
    bottom->addStretch(1);
    bottom->addWidget(btnSaveBase);

    auto *layout = new QVBoxLayout(page);
    layout->setContentsMargins(14, 14, 14, 14);
    layout->setSpacing(10);
    // Stretch 3 for the previews against 2 for the remark: of 100 spare pixels of height, 60 go to
    // the pictures and 40 to the remark.
    layout->addLayout(previews, 3);
    layout->addLayout(fields);
    layout->addSpacing(4);
    layout->addWidget(lbl3);
    layout->addWidget(mmBottomRemark, 2);
    layout->addLayout(bottom);
    return page;
}

// Builds the second tab and assigns its widget members. LoadPrintSettings sets every field here
// from ReadMultiPartPrintSettings, so these defaults are shown only before that call.
QWidget *TfrmPrintSetting::CreateCopiesPage()
{
    auto *page = Named(new QWidget, "stbsht2");

    grp1 = Named(new QGroupBox(QStringLiteral("默认打印方法"), page), "grp1");
    rbtnOnePaperOneLian
        = Named(new QRadioButton(QStringLiteral("一纸一联（当使用一纸一联打印模板时请选择此项）"), grp1),
                "rbtnOnePaperOneLian");
    rbtnOnePaperMuitiLian
        = Named(new QRadioButton(QStringLiteral("一纸多联（当使用一纸多联打印模板时请选择此项）"), grp1),
                "rbtnOnePaperMuitiLian");
    rbtnOnePaperOneLian->setChecked(true);
    auto *modes = new QVBoxLayout(grp1);
    modes->setSpacing(8);
    modes->addWidget(rbtnOnePaperOneLian);
    modes->addWidget(rbtnOnePaperMuitiLian);

    sLabel1 = Named(new QLabel(QStringLiteral("默认打印份数"), page), "sLabel1");
    edtPrintCopies = Named(new QLineEdit(QStringLiteral("1"), page), "edtPrintCopies");
    // Only digits are accepted, and an empty text also passes, so the copy count is stored as the
    // text typed, which may be empty.
    edtPrintCopies->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), edtPrintCopies));
    edtPrintCopies->setMaximumWidth(90);
    sLabel1->setBuddy(edtPrintCopies);

    // The first label is always printed, so its box starts checked and RequiredCheckBox keeps it
    // that way.
    chkLian1 = Named(new RequiredCheckBox(QStringLiteral("第一联标签"), page), "chkLian1");
    chkLian1->setChecked(true);
    chkLian1->setToolTip(QStringLiteral("第一联是必须的"));
    edtLian1 = Named(new QLineEdit(QStringLiteral("①存根联"), page), "edtLian1");
    edtLian1->setToolTip(QStringLiteral("第一联是必须的"));
    chkLian2 = Named(new QCheckBox(QStringLiteral("第二联标签"), page), "chkLian2");
    edtLian2 = Named(new QLineEdit(QStringLiteral("②客户联"), page), "edtLian2");
    chkLian3 = Named(new QCheckBox(QStringLiteral("第三联标签"), page), "chkLian3");
    edtLian3 = Named(new QLineEdit(QStringLiteral("③财务联"), page), "edtLian3");

    lblOffsetX = Named(new QLabel(QStringLiteral("左右偏移(毫米)"), page), "lblOffsetX");
    edtOffsetX = NewOffsetBox(page, "edtOffsetX");
    lblOffsetY = Named(new QLabel(QStringLiteral("上下偏移(毫米)"), page), "lblOffsetY");
    edtOffsetY = NewOffsetBox(page, "edtOffsetY");
    auto *offsetHint
        = Named(new QLabel(QStringLiteral("正数向右、向下移动，负数向左、向上移动"), page), "lblOffsetHint");
    // Greyed out so that it reads as a hint beside the offsets rather than as a field.
    offsetHint->setEnabled(false);
    lblOffsetX->setBuddy(edtOffsetX);
    lblOffsetY->setBuddy(edtOffsetY);
    // The check box beside each label field says which copy it names.
    edtLian1->setAccessibleName(QStringLiteral("第一联标签"));
    edtLian2->setAccessibleName(QStringLiteral("第二联标签"));
    edtLian3->setAccessibleName(QStringLiteral("第三联标签"));

    btnSaveLian = Named(new QPushButton(QStringLiteral("保存"), page), "btnSaveLian");
    btnSaveLian->setDefault(true);
    btnSaveLian->setMinimumWidth(96);

    auto *separator = new QFrame(page);
    separator->setFrameShape(QFrame::HLine);
    separator->setFrameShadow(QFrame::Sunken);

    auto *fields = new QGridLayout;
    fields->setHorizontalSpacing(12);
    fields->setVerticalSpacing(8);
    fields->addWidget(sLabel1, 0, 0);
    fields->addWidget(edtPrintCopies, 0, 1, Qt::AlignLeft);
    fields->addWidget(chkLian1, 1, 0);
    fields->addWidget(edtLian1, 1, 1);
    fields->addWidget(chkLian2, 2, 0);
    fields->addWidget(edtLian2, 2, 1);
    fields->addWidget(chkLian3, 3, 0);
    fields->addWidget(edtLian3, 3, 1);
    fields->addWidget(separator, 4, 0, 1, 2);
    fields->addWidget(lblOffsetX, 5, 0);
    fields->addWidget(edtOffsetX, 5, 1, Qt::AlignLeft);
    fields->addWidget(lblOffsetY, 6, 0);
    fields->addWidget(edtOffsetY, 6, 1, Qt::AlignLeft);
    fields->addWidget(offsetHint, 7, 1);
    fields->setColumnStretch(1, 1);

    auto *bottom = new QHBoxLayout;
    bottom->addStretch(1);
    bottom->addWidget(btnSaveLian);

    auto *layout = new QVBoxLayout(page);
    layout->setContentsMargins(14, 14, 14, 14);
    layout->setSpacing(14);
    layout->addWidget(grp1);
    layout->addLayout(fields);
    layout->addStretch(1);
    layout->addLayout(bottom);
    return page;
}

// Replaces the chooser used by both pictures. An empty function makes every choice count as
// cancelled, so ChoosePicture only reshows the current path.
void TfrmPrintSetting::SetPictureChooser(PictureChooser chooser)
{
    FChoosePicture = std::move(chooser);
}

// Fills the copy tab first, then the basic tab, and the basic tab only when a stored setting is
// found.
void TfrmPrintSetting::LoadPrintSettings()
{
    const MultiPartPrintSettings copies = ReadMultiPartPrintSettings();
    (copies.isOnePaperOneLian ? rbtnOnePaperOneLian : rbtnOnePaperMuitiLian)->setChecked(true);
    edtPrintCopies->setText(copies.PrintCopies);
    chkLian2->setChecked(copies.isLian2);
    chkLian3->setChecked(copies.isLian3);
    edtLian1->setText(copies.Lian1);
    edtLian2->setText(copies.Lian2);
    edtLian3->setText(copies.Lian3);
    edtOffsetX->setValue(copies.PrintOffsetX);
    edtOffsetY->setValue(copies.PrintOffsetY);
    // setChecked does not emit clicked, so the label edits are enabled here to match the loaded
    // check states.
    chkLianClick();

    const std::optional<TPrintSetting> setting = LoadPrintSetting();
    // Without a stored basic setting, FLogo, FQRCode, FReceiptTitle and FBottomRemark stay empty
    // and the first tab keeps its built defaults.
    if (!setting)
        return;
    FLogo = setting->Logo;
    edtLogo->setText(FLogo);
    // A path that names no existing file is still shown in the edit, but the preview is left as it
    // was.
    if (QFileInfo(FLogo).isFile())
        imgLogo->LoadPicture(FLogo);
    FQRCode = setting->QRCode;
    edtQRCode->setText(FQRCode);
    if (QFileInfo(FQRCode).isFile())
        imgQRCode->LoadPicture(FQRCode);
    FReceiptTitle = setting->ReceiptTitle;
    FBottomRemark = setting->BottomRemark;
    edtRecepitTitle->setText(FReceiptTitle);
    // Remarks stored by older desks end their lines in CR LF; the edit keeps one break each.
    QString remark = FBottomRemark;
    remark.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    mmBottomRemark->clear();
    mmBottomRemark->setPlainText(remark);
}

void TfrmPrintSetting::ChoosePicture(QString &path, QLineEdit *edit, PicturePreview *preview)
{
    // The chooser starts from the member, not from the edit text, so a path typed into the edit by
    // hand does not set the dialog's folder, and a confirmed choice overwrites it.
    const QString chosen = FChoosePicture ? FChoosePicture(this, path) : QString();
    // The path is kept exactly as chosen, single quotes included: the statement quotes it,
    // and a path without its quotes names a file that does not exist.
    if (!chosen.isEmpty())
        path = chosen;
    // A blank path after a cancelled choice changes nothing; for example, cancelling while no logo
    // is set leaves the edit and the preview untouched.
    if (path.trimmed().isEmpty())
        return;
    edit->setText(path);
    if (QFileInfo(path).isFile())
        preview->LoadPicture(path);
}

void TfrmPrintSetting::imgSelectLogoClick()
{
    ChoosePicture(FLogo, edtLogo, imgLogo);
}

void TfrmPrintSetting::imgSelectQRCodeClick()
{
    ChoosePicture(FQRCode, edtQRCode, imgQRCode);
}

// Saves the first tab as the record with id 1. The paths come from the edits, not from FLogo or
// FQRCode, so a path typed by hand is what gets stored.
void TfrmPrintSetting::btnSaveBaseClick()
{
    TPrintSetting setting;
    setting.id = QStringLiteral("1");
    setting.Logo = edtLogo->text();
    setting.QRCode = edtQRCode->text();
    setting.ReceiptTitle = edtRecepitTitle->text();
    setting.BottomRemark = mmBottomRemark->toPlainText();
    // The cached values are updated before the save result is known, so they hold the typed values
    // even when saving fails.
    FReceiptTitle = setting.ReceiptTitle;
    FBottomRemark = setting.BottomRemark;
    ShowResult(SavePrintSetting(setting));
}

// Saves the whole second tab, including the text of labels whose boxes are unchecked and both
// offsets.
void TfrmPrintSetting::btnSaveLianClick()
{
    MultiPartPrintSettings copies;
    copies.isOnePaperOneLian = rbtnOnePaperOneLian->isChecked();
    copies.PrintCopies = edtPrintCopies->text();
    copies.isLian2 = chkLian2->isChecked();
    copies.isLian3 = chkLian3->isChecked();
    // A switched-off label keeps its text, so switching it on again needs no retyping.
    copies.Lian1 = edtLian1->text();
    copies.Lian2 = edtLian2->text();
    copies.Lian3 = edtLian3->text();
    // The values as shown: rounded to one decimal and within plus or minus 50.
    copies.PrintOffsetX = edtOffsetX->value();
    copies.PrintOffsetY = edtOffsetY->value();
    ShowResult(WriteMultiPartPrintSettings(copies));
}

// Each label edit is enabled exactly when its box is checked; edtLian1 stays enabled because
// chkLian1 cannot be unchecked.
void TfrmPrintSetting::chkLianClick()
{
    edtLian1->setEnabled(chkLian1->isChecked());
    edtLian2->setEnabled(chkLian2->isChecked());
    edtLian3->setEnabled(chkLian3->isChecked());
}

// Writes success or failure followed by the time of day, so a save at 14:03:09 ends the title with
// 14:03:09, and two saves in a row can be told apart.
void TfrmPrintSetting::ShowResult(bool saved)
{
    const QString outcome
        = saved ? QStringLiteral("打印设置 提示: 保存成功 ") : QStringLiteral("打印设置 提示: 保存失败 ");
    tmrAutoHideMsg->ShowMessage(outcome + QTime::currentTime().toString(QStringLiteral("HH:mm:ss")), false);
}
