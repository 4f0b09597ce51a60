// The result of the name-entry dialogs: the name exactly as typed, or the cancel marker.
#pragma once

#include <QString>

namespace NameEntry {

// What a name-entry dialog hands back when the user cancelled or left the name blank. Callers
// compare with it exactly; a user who types this word gets the cancel result as well.
inline const QString Cancelled = QStringLiteral("CaNcEl");

// The result of OK: the typed text unchanged, blanks included, unless it is blank throughout.
inline QString acceptedResult(const QString &typed)
{
    return typed.trimmed().isEmpty() ? Cancelled : typed;
}

inline bool isCancelled(const QString &result)
{
    return result == Cancelled;
}

} // namespace NameEntry
