/*
 * Helpers shared by the designer's panels: a spin box that converts between millimetres and the
 * template's integer hundredths, a colour swatch for buttons, and a quiet combo box selection. The
 * setters block signals, so a panel filling itself from the template does not report its own
 * values back as edits.
 */
#include "DesignerWidgets.h"

#include <QComboBox>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QSignalBlocker>

#include <cmath>

MillimetreBox::MillimetreBox(const char *name, double least, double most, QWidget *parent)
    : QDoubleSpinBox(parent)
{
    setObjectName(QLatin1String(name));
    setDecimals(2);
    setRange(least, most);
    setSingleStep(0.5);
    setSuffix(QStringLiteral(" mm"));
    setKeyboardTracking(false);
    setAccelerated(true);
    connect(this, &QDoubleSpinBox::valueChanged, this, [this] { Q_EMIT HundredthsEntered(Hundredths()); });
}

int MillimetreBox::Hundredths() const
{
    // Rounds instead of truncating: 0.29 × 100 is slightly below 29 in double and would truncate
    // to 28.
    return int(std::lround(value() * 100));
}

void MillimetreBox::SetHundredths(int hundredths)
{
    // The blocker silences valueChanged, so HundredthsEntered is not emitted for a value set from
    // code.
    const QSignalBlocker blocker(this);
    setValue(hundredths / 100.0);
}

void ShowColor(QPushButton *button, const QColor &color)
{
    QPixmap swatch(14, 14);
    swatch.fill(Qt::transparent);
    QPainter painter(&swatch);
    if (color.isValid()) {
        painter.fillRect(swatch.rect(), color);
    } else {
        painter.fillRect(swatch.rect(), Qt::white);
        painter.setPen(QColor(0xd3, 0x2f, 0x2f));
        painter.drawLine(0, 13, 13, 0);
    }
    painter.setPen(QColor(0x80, 0x80, 0x80));
    painter.drawRect(0, 0, 13, 13);
    button->setIcon(QIcon(swatch));
}

void SelectData(QComboBox *combo, const QVariant &value)
{
    const QSignalBlocker blocker(combo);
    // With no matching data findData gives -1, which leaves no entry selected.
    combo->setCurrentIndex(combo->findData(value));
}
