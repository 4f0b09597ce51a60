// Opening the program's help file.
#pragma once

class QString;

namespace ProgramHelp {

// Opens the help file with the desktop's viewer; without one names message 89 in a box titled
// with `title`. A named file that is not there, or that no program of the desktop shows, is
// told in such a box with the file's path. The viewer has no separate contents and index pages
// to open.
void ShowHelp(const QString &helpFile, const QString &title);

} // namespace ProgramHelp
