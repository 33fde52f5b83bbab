/*
 * A dialog for editing one report item's content. A text item gets a multi-line editor with a list
 * of fields that are inserted in square brackets; any other kind gets a picture file and a picture
 * field. The item passed in is kept whole, and Item() returns a copy in which only the members
 * whose widgets were built are replaced, so a caller reads it after the dialog is accepted.
 * TranslateForm runs once every widget exists.
 */
#include "DesignerTextDialog.h"

#include "localisation/ui/FormTranslator.h"
#include "report/ui/DesignerFieldList.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
// Line breaks and tabs are text; other control characters cannot be written to a
// template file and would only print as boxes.
QString Printable(const QString &text)
{
    // Keeps every character except control characters other than line feed and tab. For example, a
    // pasted "\r\n" becomes "\n".
    QString result;
    result.reserve(text.size());
    for (const QChar c : text)
        if (c == u'\n' || c == u'\t' || !(c.category() == QChar::Other_Control))
            result += c;
    return result;
}
} // namespace

DesignerTextDialog::DesignerTextDialog(const ReportItem &item, const LanguageTable &language, QWidget *parent)
    : QDialog(parent)
    , FItem(item)
{
    setObjectName(QStringLiteral("frmItemText"));
    setWindowTitle(QStringLiteral("编辑内容"));
    auto *layout = new QVBoxLayout(this);

    // Only text items get the editor; every other kind, not just pictures, gets the picture
    // fields.
    if (item.Kind == ItemKind::Text) {
        auto *hint = new QLabel(QStringLiteral("方括号中的字段打印时换成收据的内容，例如 [d.mRoomNo]"), this);
        hint->setObjectName(QStringLiteral("lblTextHint"));
        hint->setWordWrap(true);
        layout->addWidget(hint);
        edtText = new QPlainTextEdit(item.Text, this);
        edtText->setObjectName(QStringLiteral("edtText"));
        edtText->setMinimumSize(420, 160);
        layout->addWidget(edtText, 1);

        cbbInsertField = new QComboBox(this);
        cbbInsertField->setObjectName(QStringLiteral("cbbInsertField"));
        // Each entry shows the name and its translated description but carries the bare name as
        // data, which the insert button wraps in brackets. Page and Pages follow the receipt and
        // settings fields.
        const QList<DesignerFieldList::Field> fields
            = DesignerFieldList::ReceiptFields() + DesignerFieldList::SettingsFields();
        for (const DesignerFieldList::Field &field : fields)
            cbbInsertField->addItem(field.Name + QStringLiteral("  ") + language.Translate(field.Description),
                                    field.Name);
        cbbInsertField->addItem(QStringLiteral("Page  ") + language.Translate(QStringLiteral("页码")),
                                QStringLiteral("Page"));
        cbbInsertField->addItem(QStringLiteral("Pages  ") + language.Translate(QStringLiteral("总页数")),
                                QStringLiteral("Pages"));
        btnInsertField = new QPushButton(QStringLiteral("插入字段"), this);
        btnInsertField->setObjectName(QStringLiteral("btnInsertField"));
        auto *insert = new QHBoxLayout;
        insert->addWidget(cbbInsertField, 1);
        insert->addWidget(btnInsertField);
        layout->addLayout(insert);
        connect(btnInsertField, &QPushButton::clicked, this, [this] {
            edtText->insertPlainText(QLatin1Char('[') + cbbInsertField->currentData().toString()
                                     + QLatin1Char(']'));
            // Focus goes back to the editor so typing can continue after the insert.
            edtText->setFocus();
        });
    } else {
        auto *form = new QFormLayout;
        edtPictureFile = new QLineEdit(item.File, this);
        edtPictureFile->setObjectName(QStringLiteral("edtPictureFile"));
        edtPictureFile->setMinimumWidth(360);
        cbbPictureField = new QComboBox(this);
        cbbPictureField->setObjectName(QStringLiteral("cbbPictureField"));
        // The combo box is editable so any field name can be typed, not only the listed ones; the
        // empty first entry stands for no field.
        cbbPictureField->setEditable(true);
        cbbPictureField->addItems({QString(), QStringLiteral("s.Logo"), QStringLiteral("s.QRCode")});
        cbbPictureField->setCurrentText(item.Field);
        form->addRow(QStringLiteral("图片文件"), edtPictureFile);
        form->addRow(QStringLiteral("图片字段"), cbbPictureField);
        layout->addLayout(form);
    }

    btnOk = new QPushButton(QStringLiteral("确定"), this);
    btnOk->setObjectName(QStringLiteral("btnOk"));
    btnOk->setDefault(item.Kind != ItemKind::Text); // Enter is a line break in a text
    btnCancel = new QPushButton(QStringLiteral("取消"), this);
    btnCancel->setObjectName(QStringLiteral("btnCancel"));
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(btnOk);
    buttons->addWidget(btnCancel);
    layout->addLayout(buttons);
    connect(btnOk, &QPushButton::clicked, this, &QDialog::accept);
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);

    // The item's name is appended only after TranslateForm has run, so nothing it does to the
    // title reaches the name.
    TranslateForm(this, language);
    setWindowTitle(windowTitle() + QStringLiteral(" - ") + item.Name);
}

ReportItem DesignerTextDialog::Item() const
{
    // Only members whose widgets exist are replaced. File and field are trimmed; text is filtered
    // but keeps its leading and trailing spaces.
    ReportItem item = FItem;
    if (edtText)
        item.Text = Printable(edtText->toPlainText());
    if (edtPictureFile)
        item.File = edtPictureFile->text().trimmed();
    if (cbbPictureField)
        item.Field = cbbPictureField->currentText().trimmed();
    return item;
}
