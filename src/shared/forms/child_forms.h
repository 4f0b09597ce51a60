// Unloading the loaded windows of the program: one window, and every window but the main window,
// the latter as one decision that one kept window stops whole.
#pragma once

#include <QStringList>

class QObject;
class QWidget;

namespace modGeneral {

// Unloads one loaded window: asks it to close, which its close handler may refuse, and takes
// it out of the loaded windows when it closed. True when it is unloaded.
bool UnloadForm(QObject *window);

// Unloads every window but the main window "frmMain", as one decision: first every window that
// holds something to store is asked, in load order, whether it may close (ClosingConsent); the
// first that keeps its close stops it all, and then no later window is asked, the answers given
// go with the decision and no window closes. Once every window agreed they close: the quick views first,
// since they release their embedded trend windows as they close, then every other window in load
// order, each first told that it belongs to no quick view. A window that still refuses then (a
// transfer under way) stays open and comes to the front. True when no window but the main window
// is left.
[[nodiscard]] bool UnloadChildForms();

// The same close for an end that no window can stop (the installer takes over, the session
// ends): each window is asked once and closes when it agrees, and one that keeps its close (or
// refuses it, as a transfer under way does) stays without keeping the others.
void CloseChildFormsRegardless();

// Brings a window that kept a close to the front, with its frame, so that the user sees what was
// kept.
void BringUpWindow(QWidget *window);

} // namespace modGeneral
