// Checks of the names and folders typed into the create-database wizard, made before any of
// them is written into a statement, so that no typed text can change what a statement does.
#pragma once

#include <QString>

namespace TypedNames {

// A name that both servers take as a plain identifier without quoting: an ASCII letter, then
// ASCII letters, digits or underscores. Database names, Oracle user names and the server
// password must be one.
bool isPlainIdentifier(const QString &name);

// A folder text that can stand inside a quoted file name of a statement: no quote characters,
// no statement separator, no control characters. Any other character is the server's to judge.
bool isSafePathText(const QString &path);

// The messages given when a check fails. They never repeat the refused text.
QString invalidDatabaseNameMessage();
QString invalidPathMessage();
QString invalidServerPasswordMessage();

} // namespace TypedNames
