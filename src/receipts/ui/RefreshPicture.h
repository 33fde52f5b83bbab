#pragma once

#include <QAbstractButton>

// The small circular-arrow picture beside a list that reloads it from the database. A
// picture, not a button: it takes no keyboard focus and shows a hand cursor.
class RefreshPicture : public QAbstractButton
{
    Q_OBJECT

public:
    explicit RefreshPicture(QWidget *parent = nullptr);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
};
