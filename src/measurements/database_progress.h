// The progress bar that takes the place of the database name in the main window's status bar
// while a long database operation runs.
#pragma once

#include <QString>
#include <QtGlobal>

// The main window shows the bar; core code only asks for it.
class DatabaseProgressDisplay {
public:
    virtual ~DatabaseProgressDisplay() = default;
    // Show: the status bar hosts the bar in place of the database name, the bar is cleared and
    // the main window takes the keyboard focus so that Escape reaches its command bar. Hide:
    // the database name comes back.
    virtual void showDatabaseProgress(bool show) = 0;
    // Redraws the bar (fraction 0 to 1, a text, a 0x00BBGGRR colour, filled from the left).
    virtual void drawDatabaseProgress(float fraction, const QString &text, quint32 colour) = 0;
};

namespace modDatabase {

// The colour of the database progress bar: dark blue.
constexpr quint32 DatabaseProgressColour = 0xC00000;

// The display of the running program; none (null) until the main window sets it.
void SetDatabaseProgressDisplay(DatabaseProgressDisplay *display);

// Shows or hides the bar, then yields once to the event loop.
void ShowDatabaseProgress(bool show);
// Draws the bar when it is there.
void DrawDatabaseProgress(float fraction, const QString &text);

} // namespace modDatabase
