/*
 * Builds the receipt-number settings window and keeps a preview of the composed number in step
 * with its inputs. Settings are read again each time the window is shown, every checkbox click or
 * text change recomputes the three cached parts and the preview, and Save writes the settings,
 * emits NumberSettingsSaved whether or not the write worked, and reports the outcome on the
 * message line. FollowStoredNumber lets an outside caller refresh the running number while leaving
 * an operator's unsaved edit alone, which relies on Save clearing the edit's modified flag.
 */
#include "ufrmReceiptNO.h"

#include "core/StatusLine.h"
#include "core/ui/ControlBuilder.h"
#include "core/ui/WindowConventions.h"
#include "localisation/ui/FormTranslator.h"
#include "receipts/ReceiptNumber.h"

#include <QCheckBox>
#include <QDate>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

// The flags give a standalone window with minimise and close buttons but no maximise, in keeping
// with the fixed size set at the end of the constructor.
TfrmReceiptNO::TfrmReceiptNO(QWidget *parent)
    : QWidget(parent, Qt::Window | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint
                          | Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint
                          | Qt::WindowCloseButtonHint)
{
    setObjectName(QStringLiteral("frmReceiptNO"));
    setWindowTitle(QStringLiteral("收据编号"));

    lbl1 = Named(new QLabel(QStringLiteral("注意：收据编号不允许出现重复！"), this), "lbl1");
    lbl1->setStyleSheet(QStringLiteral("color: #b00020; font-weight: bold;"));
    chkPreCustom = Named(new QCheckBox(QStringLiteral("自定义前缀"), this), "chkPreCustom");
    edtPreCustom = Named(new QLineEdit(QStringLiteral("A"), this), "edtPreCustom");
    chkPreDate = Named(new QCheckBox(QStringLiteral("加日期前缀"), this), "chkPreDate");
    edtPreDate = Named(new QLineEdit(QStringLiteral("A"), this), "edtPreDate");
    // The date prefix is never typed: LoadNumberSettings fills it with today's date, and only
    // whether it is used is stored.
    edtPreDate->setReadOnly(true);
    lbl2 = Named(new QLabel(QStringLiteral("自定义起始数"), this), "lbl2");
    edtBeginNum = Named(new QLineEdit(QStringLiteral("0000001"), this), "edtBeginNum");
    lbl2->setBuddy(edtBeginNum);
    // Digits only: a running number with anything else in it could not be advanced.
    edtBeginNum->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), edtBeginNum));
    lbl3 = Named(new QLabel(QStringLiteral("最终编号预览"), this), "lbl3");
    // The starting texts here and in the edits are placeholders; LoadNumberSettings replaces them
    // with the stored settings before the window appears.
    lblPreview = Named(new QLabel(QStringLiteral("A0000001"), this), "lblPreview");
    QFont previewFont = lblPreview->font();
    previewFont.setBold(true);
    previewFont.setPointSizeF(previewFont.pointSizeF() * 1.3);
    lblPreview->setFont(previewFont);
    lblPreview->setTextInteractionFlags(Qt::TextSelectableByMouse);
    lblMsg = Named(new QLabel(QStringLiteral("提示"), this), "lblMsg");
    btnSave = Named(new QPushButton(QStringLiteral("保存"), this), "btnSave");
    btnSave->setDefault(true);

    for (QLineEdit *edit : {edtPreCustom, edtPreDate, edtBeginNum})
        edit->setMinimumWidth(160);

    auto *grid = new QGridLayout;
    grid->setHorizontalSpacing(12);
    grid->setVerticalSpacing(10);
    grid->addWidget(chkPreCustom, 0, 0);
    grid->addWidget(edtPreCustom, 0, 1);
    grid->addWidget(chkPreDate, 1, 0);
    grid->addWidget(edtPreDate, 1, 1);
    grid->addWidget(lbl2, 2, 0);
    grid->addWidget(edtBeginNum, 2, 1);
    grid->addWidget(lbl3, 3, 0);
    grid->addWidget(lblPreview, 3, 1);

    auto *bottom = new QHBoxLayout;
    bottom->addWidget(lblMsg, 1);
    bottom->addWidget(btnSave);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(16, 14, 16, 14);
    layout->setSpacing(12);
    layout->addWidget(lbl1);
    layout->addLayout(grid);
    layout->addStretch(1);
    layout->addLayout(bottom);

    tmrAutoHideMsg = new StatusLine(
        QStringLiteral("提示:"), [this](const QString &text) { lblMsg->setText(text); }, this);

    // clicked fires only on user action, not on setChecked, so LoadNumberSettings has to call
    // UpdatePreview itself after setting the boxes.
    connect(chkPreCustom, &QCheckBox::clicked, this, &TfrmReceiptNO::UpdatePreview);
    connect(chkPreDate, &QCheckBox::clicked, this, &TfrmReceiptNO::UpdatePreview);
    connect(edtPreCustom, &QLineEdit::textChanged, this, &TfrmReceiptNO::UpdatePreview);
    connect(edtPreDate, &QLineEdit::textChanged, this, &TfrmReceiptNO::UpdatePreview);
    connect(edtBeginNum, &QLineEdit::textChanged, this, &TfrmReceiptNO::UpdatePreview);
    connect(btnSave, &QPushButton::clicked, this, &TfrmReceiptNO::btnSaveClick);
    InstallEscapeCloses(this);

    TranslateForm(this);
    // Sizing comes after TranslateForm so the fixed size is taken from sizeHint with the texts as
    // they finally stand, and never less than 360 by 240.
    setFixedSize(sizeHint().expandedTo(QSize(360, 240)));
}

void TfrmReceiptNO::showEvent(QShowEvent *event)
{
    // Reading on every show discards unsaved edits from a previous opening and shows what is
    // stored now.
    LoadNumberSettings();
    QWidget::showEvent(event);
}

void TfrmReceiptNO::LoadNumberSettings()
{
    const ReceiptNumberSettings settings = ReadReceiptNumberSettings();
    // Always today's date as yyMMdd, whatever date was current when the settings were saved.
    edtPreDate->setText(QDate::currentDate().toString(QStringLiteral("yyMMdd")));
    edtPreCustom->setText(settings.PreCustom);
    // An empty stored prefix is what an unchecked box saves, so it reads back as unchecked.
    chkPreCustom->setChecked(!settings.PreCustom.isEmpty());
    chkPreDate->setChecked(settings.PreDate);
    // setText clears the edit's modified flag, so after loading FollowStoredNumber is free to
    // update the field.
    edtBeginNum->setText(settings.BeginNum);
    UpdatePreview();
}

void TfrmReceiptNO::FollowStoredNumber()
{
    // The flag is set only by the operator typing; setText here, LoadNumberSettings and a
    // successful Save all clear it.
    if (edtBeginNum->isModified())
        return;
    edtBeginNum->setText(ReadReceiptNumberSettings().BeginNum);
}

void TfrmReceiptNO::UpdatePreview()
{
    edtPreCustom->setEnabled(chkPreCustom->isChecked());
    edtPreDate->setEnabled(chkPreDate->isChecked());
    // A part whose box is unchecked adds nothing. With the custom box checked on "A", the date box
    // unchecked and "0000001" as the running number, the preview is "A0000001"; checking the date
    // box puts today's six digits between the two.
    FReceiptNOPreCustom = chkPreCustom->isChecked() ? edtPreCustom->text().trimmed() : QString();
    FReceiptNOPreDate = chkPreDate->isChecked() ? edtPreDate->text().trimmed() : QString();
    FReceiptNOBeginNum = edtBeginNum->text().trimmed();
    lblPreview->setText(FReceiptNOPreCustom + FReceiptNOPreDate + FReceiptNOBeginNum);
}

void TfrmReceiptNO::btnSaveClick()
{
    ReceiptNumberSettings settings;
    // Only a checked prefix is saved; an unchecked one is saved as empty, which is how
    // LoadNumberSettings tells the two apart.
    settings.PreCustom = chkPreCustom->isChecked() ? edtPreCustom->text().trimmed() : QString();
    settings.PreDate = chkPreDate->isChecked();
    settings.BeginNum = edtBeginNum->text().trimmed();
    const bool saved = WriteReceiptNumberSettings(settings);
    // After a failed write the typed number stays marked as modified, so FollowStoredNumber will
    // not overwrite it.
    if (saved)
        edtBeginNum->setModified(false);
    // Emitted even when the write failed; the message line below tells the two outcomes apart.
    Q_EMIT NumberSettingsSaved();
    tmrAutoHideMsg->ShowMessage(
        saved ? QStringLiteral("提示: 保存成功！") : QStringLiteral("提示: 保存失败！"), false);
}
