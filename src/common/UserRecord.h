#pragma once

#include <QString>

// One row of tb_User. Every field travels as text, as the rest of the program expects.
struct TUser
{
    QString id;
    QString UserName;
    QString RealName;
    QString PWD; // the password hash; empty for an account without a password
    QString Power;
    QString Status;
};
