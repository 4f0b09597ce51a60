// The one way a window tells that the database refused a change: the sentence, and below it the
// engine's reason.
#pragma once

#include <QString>

namespace ModShare {

// "The database refused the change." (message 8059), followed by the reason when there is one.
QString RefusedChangeText(const QString &reason);

// RefusedChangeText in a critical box titled `title`.
void ReportRefusedChange(const QString &reason, const QString &title);

// A store of what was typed that the database refused as a window was to leave its item (close,
// or go to another): `told` says so and why, and `question` asks whether to leave without the
// change. No, the default, keeps it: true, and the window stays on its item with what was typed,
// to be stored at the next Save, move or close. A lock the store met costs the rest of the user's
// action no second wait, though the question's box lets events run.
bool KeepRefusedChange(const QString &told, const QString &question, const QString &title);

} // namespace ModShare
