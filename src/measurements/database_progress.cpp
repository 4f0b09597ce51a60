#include "measurements/database_progress.h"

#include <QCoreApplication>

namespace modDatabase {

namespace {
DatabaseProgressDisplay *currentDisplay = nullptr;
}

void SetDatabaseProgressDisplay(DatabaseProgressDisplay *display)
{
    currentDisplay = display;
}

void ShowDatabaseProgress(bool show)
{
    if (currentDisplay) {
        currentDisplay->showDatabaseProgress(show);
        if (show)
            currentDisplay->drawDatabaseProgress(0, QStringLiteral(" "), DatabaseProgressColour);
    }
    QCoreApplication::processEvents();
}

void DrawDatabaseProgress(float fraction, const QString &text)
{
    if (currentDisplay)
        currentDisplay->drawDatabaseProgress(fraction, text, DatabaseProgressColour);
}

} // namespace modDatabase
