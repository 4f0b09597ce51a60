// The one way a window tells that the database refused a change: the sentence, and below it the
// engine's reason.
#pragma once

#include <QString>

namespace ModShare {

// "The database refused the change." (message 8059), followed by the reason when there is one.
QString RefusedChangeText(const QString &reason);

// RefusedChangeText in a critical box titled `title`.
void ReportRefusedChange(const QString &reason, const QString &title);

} // namespace ModShare
