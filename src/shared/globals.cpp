/*
 * Holds the single Globals behind globals(); resetGlobals assigns a fresh default one, destroying
 * the connections the old one owned.
 */
#include "shared/globals.h"

namespace {
Globals state;
}

Globals &globals() { return state; }
void resetGlobals() { state = Globals{}; }

Connection *openMainConnection()
{
    Connection *connection = globals().MainConnection.get();
    return connection && connection->isOpen() ? connection : nullptr;
}

DataChanges &dataChanges() { return *globals().Changes; }
