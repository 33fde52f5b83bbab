#pragma once

#include <QAbstractButton>

// The small circular-arrow picture beside a list that reloads it from the database. Tab
// reaches it and Space presses it; its tool tip is what a screen reader calls it.
class RefreshPicture : public QAbstractButton
{
    Q_OBJECT

public:
    explicit RefreshPicture(QWidget *parent = nullptr);

    QSize sizeHint() const override;

protected:
    bool event(QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    QString FTip;
};
