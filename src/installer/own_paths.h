// The installer follows no link on its way: the folders it empties or writes into must be real
// folders, and a file it replaces must not be a link, whoever made them.
#pragma once

#include "installer/folder_handle.h"

#include <QString>

namespace OwnPaths {

// The folder part of a path inside the program folder ("a/b" for "a/b/c", "" for "c") and its
// last part ("c").
QString folderOf(const QString &relative);
QString fileNameOf(const QString &relative);

// What stands at `name` in `folder` when it is no regular file, in words ("a link", "a folder",
// "a named pipe", "a socket", "a device"), a link not followed; empty when a regular file or
// nothing stands there.
QString notAFile(const FolderHandle &folder, const QString &name);

// Whether anything stands at `path`, a link that leads nowhere included.
[[nodiscard]] bool standsThere(const QString &path);
// Whether a link stands at `path` itself.
[[nodiscard]] bool isLink(const QString &path);

// Why a folder the installer empties or fills cannot be used: empty when nothing stands at
// `path` or it is a real folder; otherwise the text for the user, naming `shownAs`.
QString folderRefusal(const QString &path, const QString &shownAs);

// Whether the regular file `name` in `folder` (a link not followed) has more than one name: a
// hard link, whose other names may be anywhere, outside the program folder too.
[[nodiscard]] bool hasOtherNames(const FolderHandle &folder, const QString &name);

// Whether `name` in `folder` is a part file the installer left when it was cut off while it wrote
// a file (FolderHandle::makeFile): `prefix` and six letters or digits, a regular file with no
// other name, owned by the user the installer runs as. Anything else at such a name is someone
// else's.
[[nodiscard]] bool isOwnPart(const FolderHandle &folder, const QString &name,
                             const QString &prefix);

// Why `name` in `folder`, where the installer unpacks or makes ready a file of its own, is none:
// a link, a file with another name (a hard link), or no regular file, each refused naming
// `shownAs`. Empty when a regular file with one name, or nothing, stands there.
QString notOwnFile(const FolderHandle &folder, const QString &name, const QString &shownAs);

// The refusal of a link where the installer expected its own folder or file, naming `shownAs`.
QString linkRefusal(const QString &shownAs);

// The folder `name` in `parent`, opened when it is a folder itself, not a link. Otherwise not
// open, with *error the text for the user naming `shownAs` (a link, no folder, missing).
FolderHandle ownFolder(const FolderHandle &parent, const QString &name, const QString &shownAs,
                       QString *error);

// The refusal of whatever stands at `name` in `parent` where a folder the installer holds open
// stood: a link, or another folder or file put in its place. Names `shownAs`.
QString takenFolder(const FolderHandle &parent, const QString &name, const QString &shownAs);

// Why the file `relative` below `root` ("/" between its parts) cannot be written without
// following a link: a folder part that is a link or no folder, or a file that is a link. Empty
// when every part that exists is a real folder and the file, if there, is no link.
QString linkOnTheWay(const QString &root, const QString &relative);

} // namespace OwnPaths
