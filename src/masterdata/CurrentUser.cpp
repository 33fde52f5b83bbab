#include "CurrentUser.h"

namespace {
TCurrentUser &CurrentUserRecord()
{
    static TCurrentUser user;
    return user;
}
} // namespace

bool TCurrentUser::IsAdministrator() const
{
    return Power == AdministratorRole;
}

const TCurrentUser &CurrentUser()
{
    return CurrentUserRecord();
}

void SetCurrentUser(const TCurrentUser &user)
{
    CurrentUserRecord() = user;
}

bool IsAdministrator()
{
    return CurrentUser().IsAdministrator();
}
