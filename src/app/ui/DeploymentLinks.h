#pragma once

#include <QString>

// Where the help menu sends the operator. They belong to the installation, not to the
// program: whoever installs the desk puts its own pages here (the service pages forward to
// the QQ and AliWangWang chats of its staff). The reserved ".example" names below lead
// nowhere until then.
inline const QString HomePageAddress = QStringLiteral("https://www.zhulisoft.example/");
inline const QString QQServiceAddress = QStringLiteral("https://www.zhulisoft.example/service/qq");
inline const QString WangWangServiceAddress
    = QStringLiteral("https://www.zhulisoft.example/service/wangwang");
