#pragma once

#include <QPushButton>

// A push button of the desk: never smaller than the desk was designed with, larger when a
// translated caption needs it. (A fixed minimum size would cut a longer caption instead.)
class DeskButton : public QPushButton
{
public:
    DeskButton(const QString &text, const QSize &designSize, QWidget *parent = nullptr)
        : QPushButton(text, parent)
        , FDesignSize(designSize)
    {
        setSizePolicy(QSizePolicy::Minimum, QSizePolicy::Fixed);
    }

    QSize sizeHint() const override { return QPushButton::sizeHint().expandedTo(FDesignSize); }
    QSize minimumSizeHint() const override { return sizeHint(); }

private:
    QSize FDesignSize;
};
