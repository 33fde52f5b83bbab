#pragma once

#include <QIcon>
#include <QString>

// The program's pictures live in a static library; their registration must be asked for
// before the first use.
void InitProgramResources();

QIcon ProgramIcon();

// The icon as a file a desktop launcher can point at: AppDir + "Data/piaofang.svg",
// written when it is not there yet. Empty when it cannot be written.
QString ProgramIconFile();
