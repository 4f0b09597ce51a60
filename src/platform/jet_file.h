// Recognises database files of the classic Jet engine, which this build cannot open: the suite
// keeps its database files in SQLite, and a Jet file is refused rather than misread.
#pragma once

#include <QString>

namespace JetFile {

// True when the file at `path` begins with the header of a Jet or ACE database ("Standard Jet
// DB" or "Standard ACE DB" from byte 4 on). A missing or unreadable file is not a Jet file.
bool isJetDatabase(const QString &path);

} // namespace JetFile
