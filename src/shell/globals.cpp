/*
 * One shared Globals instance; resetGlobals assigns a fresh default-built one.
 */
#include "shell/globals.h"

namespace {
Globals state;
}

Globals &globals() { return state; }
void resetGlobals() { state = Globals{}; }
