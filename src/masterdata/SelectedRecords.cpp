/*
 * One shared room and one shared remark, each a function-local static made on first use.
 */
#include "SelectedRecords.h"

TRoom &SelectedRoom()
{
    static TRoom room;
    return room;
}

TRemark &SelectedRemark()
{
    static TRemark remark;
    return remark;
}
