// Where the program folder is, and how the program's Windows-style relative paths map into it.
#pragma once

#include <QString>

namespace ProgramFolder {

// The folder named by TAVREL_HOME when set, else the folder of the running executable.
QString path();

// Joins the program folder and a path written with "\" separators ("\Data\TDemo.lv3"),
// giving a native path.
QString file(const QString &relative);

// Turns a path written with "\" separators into a native one.
QString nativePath(const QString &windowsPath);

} // namespace ProgramFolder
