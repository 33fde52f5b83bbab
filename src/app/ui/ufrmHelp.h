#pragma once

#include <QWidget>

class QLabel;

// Who may do what at the desk, in a few lines. Any click or Escape puts it away.
class TfrmHelp : public QWidget
{
    Q_OBJECT

public:
    explicit TfrmHelp(QWidget *parent = nullptr);

    QLabel *lblMsg = nullptr;

    static QString HelpText();

protected:
    void mousePressEvent(QMouseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void FormCreate();
    void FormClick();
};
