// The run of the translators' editor: finds the main program, opens its messages database and
// shows the grid until the user closes it.
#pragma once

#include "translator/forms/frmTranslateLVX.h"

#include <memory>

namespace modTranslate {

// Finds the main program and opens its messages database into `state`, then makes the grid
// window (not yet shown). Null when the program must end at once; the user has been told why.
std::unique_ptr<frmTranslateLVX> OpenEditor(EditorState &state);

// The whole run: the grid window shown until it closes. Returns the exit code.
int Main();

} // namespace modTranslate
