// The word processor of the desktop: documents the program hands over are written to files of
// their own in the user's data folder and opened with the desktop's default application for their
// type.
#pragma once

#include <QString>
#include <functional>

class QUrl;

namespace WordProcessor {

// How a document is opened; the desktop's default application unless a test installs its own.
// False when nothing could open it.
using Opener = std::function<bool(const QUrl &)>;
// Installs `opener`; an empty one puts the desktop's back.
void setOpener(Opener opener);

// The folder of the handed-over documents: "Documents" in the program's user data folder
// ($XDG_DATA_HOME/Tavrel/Documents), made (private to the user) when missing; empty when it
// cannot be. The application that opens a document may save it in place, so the folder outlives
// the session: never the runtime folder, which is emptied at logout.
QString documentFolder();

// Opens the file with the default application; false when none could.
[[nodiscard]] bool open(const QString &path);

} // namespace WordProcessor
