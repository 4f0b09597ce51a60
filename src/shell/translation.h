// Translation of the program's texts by message number through the messages database.
#pragma once

#include <QString>

namespace ModShare {

// Reads the translation keys of Tavrel.ini, opens the messages database for the whole run and
// sets the unit words. Called once, first thing at start-up.
void InitTranslation();

// The text of message `number` in the chosen language, with `english` as the fallback.
QString TranslateMessage(const QString &english, int number);

// Closes the messages database (shutdown); failures are ignored.
void CloseTranslation();

} // namespace ModShare
