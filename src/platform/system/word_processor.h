// The word processor of the desktop: documents the program hands over are written to files of
// their own in a per-user folder and opened with the desktop's default application for their type.
#pragma once

#include <QByteArray>
#include <QString>
#include <functional>

class QUrl;

namespace WordProcessor {

// How a document is opened; the desktop's default application unless a test installs its own.
// False when nothing could open it.
using Opener = std::function<bool(const QUrl &)>;
// Installs `opener`; an empty one puts the desktop's back.
void setOpener(Opener opener);

// The per-user folder of the handed-over documents, made (private to the user) when missing;
// empty when there is none.
QString documentFolder();

// Writes `bytes` to a new file with a unique name ending in `suffix` ("rtf") in that folder
// and returns its path; the empty text, with the reason in `error`, when it could not.
QString writeDocument(const QByteArray &bytes, const QString &suffix, QString *error = nullptr);

// Opens the file with the default application; false when none could.
bool open(const QString &path);

// The per-user folder where documents that no application opened are kept for the user:
// "Documents" in the program's user data folder, which outlives the session (the folder of the
// handed-over documents is emptied at logout). Made (private to the user) when missing; empty
// when it cannot be.
QString keptFolder();

// Moves a handed-over document into keptFolder(), under its own name unless a kept document has
// that name already (then under a new unique one), and returns its new path; the empty text, with the reason in `error`, when it could not, in
// which case the document stays where it was.
QString keepDocument(const QString &path, QString *error = nullptr);

} // namespace WordProcessor
