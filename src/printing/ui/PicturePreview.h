#pragma once

#include <QAbstractButton>
#include <QPixmap>

// The preview of a picture printed on receipts (logo, QR code): the whole picture fitted
// into the box with its proportions kept, so a QR code is never squeezed into something
// a phone cannot read. Clicking it chooses another picture.
class PicturePreview : public QAbstractButton
{
    Q_OBJECT

public:
    explicit PicturePreview(QWidget *parent = nullptr);

    // False when the file cannot be read as a picture; the preview then keeps what it showed.
    bool LoadPicture(const QString &filePath);
    QPixmap Picture() const { return FPicture; }

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QPixmap FPicture;
};
