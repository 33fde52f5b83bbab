#pragma once

#include "masterdata/ui/ufrmBaseForm.h"

// The rooms of the house with their price per night and deposit, which the receipt
// editor offers. Opened from "基础资料" → "房间信息".
class TfrmRoom : public TfrmBaseForm
{
    Q_OBJECT

public:
    explicit TfrmRoom(QWidget *parent = nullptr);

    QLabel *lbl6 = nullptr;
    QLineEdit *edtPrice = nullptr;
    QLabel *lblUnit = nullptr;
    QLineEdit *edtDeposit = nullptr;

    void InitRoomGrid();
    void LoadRoomList();
    void ReadRoomFields();
    bool InsertRoom();
    bool UpdateRoom();
    bool DeleteRoom();
    void ClearRoomFields();

    void FormShow() override;
    void sgListClick() override;
    void btnAddClick() override;
    void btnUpdateClick() override;
    void btnDeleteClick() override;
    void btnCleanClick() override;
    Qt::Alignment sgListGetAlignment(int column) const override;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
};
