/*
 * Forwards show, hide and draw requests for the database progress bar to the
 * DatabaseProgressDisplay in the global hooks, doing nothing without one.
 */
#include "measurements/database_progress.h"

#include "shared/globals.h"

#include <QCoreApplication>

namespace modDatabase {

void SetDatabaseProgressDisplay(DatabaseProgressDisplay *display)
{
    globals().Hooks.DatabaseProgress = display;
}

void ShowDatabaseProgress(bool show)
{
    // The event loop may run a command that installs another display: read it once.
    if (DatabaseProgressDisplay *currentDisplay = globals().Hooks.DatabaseProgress) {
        currentDisplay->showDatabaseProgress(show);
        if (show)
            currentDisplay->drawDatabaseProgress(0, QStringLiteral(" "), DatabaseProgressColour);
    }
    // The yield happens with or without a display, so callers always get one pass of the event
    // loop.
    QCoreApplication::processEvents();
}

void DrawDatabaseProgress(float fraction, const QString &text)
{
    if (DatabaseProgressDisplay *currentDisplay = globals().Hooks.DatabaseProgress)
        currentDisplay->drawDatabaseProgress(fraction, text, DatabaseProgressColour);
}

} // namespace modDatabase
