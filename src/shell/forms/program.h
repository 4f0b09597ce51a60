// The life of the main program: its entry and its end.
#pragma once

namespace modGeneral {

// The program entry: stamps the per-user settings, on the first start writes the default
// Tavrel.ini and asks for the language, then runs the start-up steps in the splash window.
// False when start-up could not go on; the user has been told why.
bool Main();

// The first-start part of Main: when Tavrel.ini is missing from the program folder, writes
// the default file and shows the language choice, which changes only its language.
void ChooseLanguageOnFirstStart();

// The steps of the program's end: unloads the child windows, closes the messages database and
// the active database. Failures are passed over.
void ShutDownProgram();

// Ends the program at once after ShutDownProgram; no close handler of a window runs after it.
[[noreturn]] void EndProgram();

} // namespace modGeneral
