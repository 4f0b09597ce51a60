// The installer's small file and folder functions: quotes, trailing separators, existence and
// use of files.
#pragma once

#include <QString>

namespace modCabLumavex {

// Trims blanks at both ends; a text then both starting and ending with a double quote loses them.
QString StripQuotes(const QString &text);

// Trims trailing blanks and appends "/" unless the text ends with "/" or "\".
void AddTrailingSlash(QString &text);

// Trims blanks at both ends and appends "/" unless the text ends with "/" or "\".
QString NormalizePath(const QString &text);

// Whether the path (quotes stripped, one trailing separator dropped) names a file that can be
// opened for reading.
[[nodiscard]] bool FileExists(const QString &path);

// Whether the path names a folder.
[[nodiscard]] bool FolderExists(const QString &path);

// Whether another process holds the file open (as a running program keeps its database, even
// idle and without a lock) or holds a lock on it. Processes of other users are seen only by
// their locks. A missing file is not in use.
[[nodiscard]] bool IsFileInUse(const QString &path);

} // namespace modCabLumavex
