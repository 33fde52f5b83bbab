#pragma once

#include <QString>

// The program's one built-in look, laid over the whole application and taken off again
// at run time. Without it the desk shows the plain look of the desktop; the receipt grids
// keep their own colours either way.
inline const QString SkinName = QStringLiteral("竹青");

QString SkinStyleSheet();
void ApplySkin(bool active);
bool IsSkinActive();
