#pragma once

#include "common/ReceiptRecords.h"

// The room and the remark being edited in their windows. The id is the row the operator
// clicked last; it stays until another row is clicked, also across an add, a clear and
// closing the window, so "修改" and "删除" always act on that row.
TRoom &SelectedRoom();
TRemark &SelectedRemark();
