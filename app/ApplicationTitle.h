// The application title is formed from the executable's file name, never set
// by the program: it captions the error boxes.
#pragma once

#include <QString>

// Folder removed, cut at the first '.', every character after the first in
// lower case: "/opt/CALC.V2.EXE" gives "Calc".
QString TitleFromFile(const QString& executablePath);
