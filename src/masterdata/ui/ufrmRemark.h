#pragma once

#include "masterdata/ui/ufrmBaseForm.h"

// The ready-made receipt remarks the receipt editor offers, newest first. Opened from
// "基础资料" → "备注".
class TfrmRemark : public TfrmBaseForm
{
    Q_OBJECT

public:
    explicit TfrmRemark(QWidget *parent = nullptr);

    void InitRemarkGrid();
    void ReadRemarkField();
    void ClearRemarkField();

    void FormShow() override;
    void sgListClick() override;
    void btnAddClick() override;
    void btnUpdateClick() override;
    void btnDeleteClick() override;
    void btnCleanClick() override;
};
