#pragma once

#include "localisation/LanguageHelper.h"
#include "report/ReportItem.h"

#include <QDialog>

class QComboBox;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

// The box a double click opens: the text of a text item, with the fields of "d" and "s"
// to put in, or the file and field of a picture.
class DesignerTextDialog : public QDialog
{
    Q_OBJECT

public:
    DesignerTextDialog(const ReportItem &item, const LanguageTable &language, QWidget *parent = nullptr);

    // The item with what the box holds now.
    ReportItem Item() const;

    QPlainTextEdit *edtText = nullptr;
    QComboBox *cbbInsertField = nullptr;
    QPushButton *btnInsertField = nullptr;
    QLineEdit *edtPictureFile = nullptr;
    QComboBox *cbbPictureField = nullptr;
    QPushButton *btnOk = nullptr;
    QPushButton *btnCancel = nullptr;

private:
    ReportItem FItem;
};
