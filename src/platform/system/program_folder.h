// Where the program folder is, and how the program's Windows-style relative paths map into it.
#pragma once

#include <QString>

namespace ProgramFolder {

// The folder of the instrument's firmware images inside the program folder: the installer puts
// the image there, the update check downloads into it and the firmware loader offers the newest
// image from it. One name for all three, since Linux tells "BIN" and "bin" apart.
inline constexpr char ImageFolderName[] = "BIN";

// The folder named by TAVREL_HOME when set, else the folder of the running executable.
QString path();

// Joins the program folder and a path written with "\" separators ("\Data\TDemo.lv3"),
// giving a native path.
QString file(const QString &relative);

// Turns a path written with "\" separators into a native one.
QString nativePath(const QString &windowsPath);

// The per-user data folder: $XDG_DATA_HOME/Tavrel, or ~/.local/share/Tavrel.
QString userDataFolder();

// Where the program writes a file of its own that belongs in the program folder: there when
// the program folder can be written, otherwise in the per-user data folder (made when
// missing), so that an installation the user may not write to still gets its files.
QString writableFile(const QString &relative);

} // namespace ProgramFolder
