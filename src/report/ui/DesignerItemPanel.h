#pragma once

#include "localisation/LanguageHelper.h"
#include "report/ReportItem.h"

#include <QWidget>

#include <functional>

class DesignerScene;
class MillimetreBox;
class QCheckBox;
class QComboBox;
class QDoubleSpinBox;
class QFontComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;

// The properties of the selected items. It shows the item selected first; a change
// applies to every selected item that has the property, so ten guest cells get one font
// size at once. The name is the first item's alone.
class DesignerItemPanel : public QWidget
{
    Q_OBJECT

public:
    DesignerItemPanel(DesignerScene *scene, const LanguageTable &language, QWidget *parent = nullptr);

    void Refresh();

    QLineEdit *edtName = nullptr;
    QLabel *lblKindValue = nullptr;
    QPushButton *btnEditText = nullptr;
    MillimetreBox *edtX = nullptr;
    MillimetreBox *edtY = nullptr;
    MillimetreBox *edtWidth = nullptr;
    MillimetreBox *edtHeight = nullptr;
    QGroupBox *grpText = nullptr;
    QFontComboBox *cbbFont = nullptr;
    QDoubleSpinBox *edtFontSize = nullptr;
    QCheckBox *chkBold = nullptr;
    QCheckBox *chkItalic = nullptr;
    QCheckBox *chkUnderline = nullptr;
    QPushButton *btnColor = nullptr;
    QComboBox *cbbAlign = nullptr;
    QComboBox *cbbVAlign = nullptr;
    QCheckBox *chkWrap = nullptr;
    QCheckBox *chkVertical = nullptr;
    QCheckBox *chkShrink = nullptr;
    MillimetreBox *edtPadding = nullptr;
    QComboBox *cbbFormat = nullptr;
    QGroupBox *grpBorder = nullptr;
    QWidget *wgtBorders = nullptr;
    QCheckBox *chkBorderLeft = nullptr;
    QCheckBox *chkBorderTop = nullptr;
    QCheckBox *chkBorderRight = nullptr;
    QCheckBox *chkBorderBottom = nullptr;
    MillimetreBox *edtLineWidth = nullptr;
    QPushButton *btnLineColor = nullptr;
    QComboBox *cbbLineStyle = nullptr;
    QPushButton *btnFill = nullptr;
    QPushButton *btnNoFill = nullptr;
    QGroupBox *grpPicture = nullptr;
    QLineEdit *edtFile = nullptr;
    QPushButton *btnFile = nullptr;
    QComboBox *cbbField = nullptr;
    QComboBox *cbbFit = nullptr;

Q_SIGNALS:
    void EditTextRequested(const QString &name);

private:
    void BuildGeometry(QWidget *box);
    void BuildText(QWidget *box);
    void BuildBorder(QWidget *box);
    void BuildPicture(QWidget *box);
    void Connect();

    // Applies change to every selected item of the kinds it is for, as one undo step.
    void Apply(const QString &text, const std::function<bool(const ReportItem &)> &applies,
               const std::function<void(ReportItem &)> &change);
    void ApplyToText(const QString &text, const std::function<void(ReportItem &)> &change);
    void Rename();
    void ChooseColor(QColor ReportItem::*member, const QString &text);
    void SetBorder(int side, bool on);
    QString Tr(const char *text) const;

    DesignerScene *FScene;
    LanguageTable FLanguage;
    QGroupBox *FGeometry = nullptr;
};
