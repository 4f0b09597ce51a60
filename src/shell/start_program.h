// The start-up steps of the main program, run once inside the splash window.
#pragma once

#include <QString>
#include <functional>

namespace modGeneral {

// What the start-up steps leave to the windows. An empty hook is skipped.
struct StartupHooks {
    // Shows a step on the splash's progress bar: the done fraction and the step's text.
    std::function<void(float fraction, const QString &text)> progress;
    // Creates the long-lived notes and description editor windows, not yet loaded.
    std::function<void()> createEditorWindows;
    // Builds the main window's command bar; its first touch loads the main window.
    std::function<void()> refreshCommandBar;
};

// Opens the messages database, reads the installation and printer settings, sets the shared
// globals, creates Template.tp7 and the connection registry Tavrel.dat when they are missing,
// opens the registry for the run and then the active database, and builds the command bar.
// False when Tavrel.dat could not be created or opened: the user has been told, and the program
// cannot go on without it.
[[nodiscard]] bool StartProgram(const StartupHooks &hooks);

} // namespace modGeneral
