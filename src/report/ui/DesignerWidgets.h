#pragma once

#include <QColor>
#include <QDoubleSpinBox>

class QComboBox;
class QPushButton;

// Small pieces the designer's panels share.

// A length in millimetres with two decimals, exactly the template's hundredths. It
// reports a value once it is entered (Enter, leaving the box, an arrow step), not on
// every keystroke, so typing "12.5" is one change and not three.
class MillimetreBox : public QDoubleSpinBox
{
    Q_OBJECT

public:
    MillimetreBox(const char *name, double least, double most, QWidget *parent = nullptr);

    int Hundredths() const;
    void SetHundredths(int hundredths); // without reporting it

Q_SIGNALS:
    void HundredthsEntered(int hundredths);
};

// A button that shows a colour and lets the operator choose another.
void ShowColor(QPushButton *button, const QColor &color);

// Selects the combo box entry whose data is value, without reporting it.
void SelectData(QComboBox *combo, const QVariant &value);
