// The one rule by which the starts of the installer and of the main program tell how each file an
// interrupted install names stands now, whichever record names it (the install's marker or its
// journal): as the install left it, as it was before the install, or otherwise. A file counts as
// the install's only when it is the very file the install put in place, with the bytes the
// install recorded before it did; a file changed by hand, or brought again by another install
// (even with the same bytes), stands otherwise.
#pragma once

#include "installer/folder_handle.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

namespace FileStanding {

// What a record of an install tells of one of its files.
struct Recorded {
    QString relative; // inside the program folder, "/" between folders
    // The digest of the file before the install; empty: none stood there; nullopt: not known.
    std::optional<QByteArray> before;
    // The digest of the file the install put in place; empty: not recorded.
    QByteArray brought;
    // That file as the rename into place keeps it; nullopt: not recorded.
    std::optional<PlacedFile> placed;
};

// The files of a record by how they stand, each list in the record's order.
struct Standing {
    QStringList asLeft;    // as the install left them
    QStringList asBefore;  // as before the install
    QStringList otherwise; // neither, or not readable
    bool allAsBefore() const { return asLeft.isEmpty() && otherwise.isEmpty(); }
    // Every file stands as before the install or as it left it: putting the install back loses
    // nothing anyone made since.
    bool mayBePutBack() const { return otherwise.isEmpty(); }
};

// How the files of `files` stand below `root`, read through no link and opened without waiting
// on a pipe.
[[nodiscard]] Standing judge(const FolderHandle &root, const std::vector<Recorded> &files);

// The list lines ("       - name") of `files`.
QString listed(const QStringList &files);

} // namespace FileStanding
