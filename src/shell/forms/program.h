// The life of the main program: its entry, its run and its end.
#pragma once

#include <cstdlib>

namespace modGeneral {

// The program entry: stamps the per-user settings, on the first start writes the default
// Tavrel.ini and asks for the language, then runs the start-up steps in the splash window.
// Installs the program's end (EndProgram) for the main window and for every window that ends
// the program with an exit code. False when start-up could not go on; the user has been told
// why.
bool Main();

// The program between the making and the end of its application object: Main, the event loop
// until it returns, then the shutdown. Gives the exit code: the event loop's, EXIT_FAILURE when
// start-up could not go on. When it returns, the main window is gone and every kept connection
// is closed and dropped, so nothing is left for static destructors to close after the
// application object and Qt's database registry are gone.
int RunProgram();

// The first-start part of Main: when Tavrel.ini is missing from the program folder, writes
// the default file and shows the language choice, which changes only its language.
void ChooseLanguageOnFirstStart();

// The steps of the program's end: unloads the child windows, closes the messages database and
// the active database. Failures are passed over: a window that refuses its close has stored
// and reported what it could, and is named in the log; it keeps no other window open.
void ShutDownProgram();

// Closes and drops every connection the program keeps: the messages database, the active
// database, the connection registry and the instrument's converter.
void ReleaseConnections();

// Ends the program at once with `code` after ShutDownProgram and ReleaseConnections; no close
// handler of a window runs after it.
[[noreturn]] void EndProgram(int code = EXIT_SUCCESS);

} // namespace modGeneral
