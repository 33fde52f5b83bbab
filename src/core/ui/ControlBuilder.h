#pragma once

#include <QString>

// The windows are built in code, and every control a rule, a translation or a test looks
// up carries its name as its objectName from the moment it is made:
//
//     edtName = Named(new QLineEdit(grpCtrl), "edtName");
template<typename Widget>
Widget *Named(Widget *widget, const char *name)
{
    widget->setObjectName(QLatin1String(name));
    return widget;
}
