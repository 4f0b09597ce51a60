// The name-entry dialogs' decisions: the result of OK (the name exactly as typed, or the cancel
// marker), the names that are too long for their column, and the width the dialog needs for
// its caption.
#pragma once

#include <QRectF>
#include <QString>
#include <optional>

namespace NameEntry {

// What a name-entry dialog hands back when the user cancelled or left the name blank. Callers
// compare with it exactly; a user who types this word gets the cancel result as well.
inline const QString Cancelled = QStringLiteral("CaNcEl");

// The characters the Name column of the plant, machine, point and direction tables holds.
constexpr int HierarchyNameLength = 255;

// The result of OK: the typed text unchanged, blanks included, unless it is blank throughout.
inline QString acceptedResult(const QString &typed)
{
    return typed.trimmed().isEmpty() ? Cancelled : typed;
}

inline bool isCancelled(const QString &result)
{
    return result == Cancelled;
}

// A dialog's result as the name typed, or nullopt for the cancel result.
inline std::optional<QString> typedName(const QString &result)
{
    if (isCancelled(result))
        return std::nullopt;
    return result;
}

// What OK does with a typed text when names may have at most `limit` characters (0: no limit).
struct OkDecision {
    QString result;            // what the dialog hands back when it closes
    bool tooLong = false;      // refused: the dialog tells the user and stays open
    qsizetype overflowAt = 0;  // where the characters beyond the limit begin in the text
};
// Characters are counted as the engines count them, so a character outside the basic plane is
// one, not two. A blank text is a cancel, whatever its length.
OkDecision decideOk(const QString &typed, int limit);

// The message that refuses a name longer than `limit` characters.
QString tooLongMessage(int limit);

// A dialog's width: the designed width, or wider so that a caption `captionWidth` wide and the
// title bar's buttons (`frameAllowance`) fit, but not wider than `maximumWidth` (the screen; 0
// for none) unless the design is. All in one unit.
double dialogWidth(double designedWidth, double captionWidth, double frameAllowance,
                   double maximumWidth);

// Places of the name box and the two buttons of frmEditItem for a window `width` twips wide:
// the box spans the window with its designed margins, the buttons stay centred as designed.
struct DialogPlaces {
    QRectF text, ok, cancel;
};
DialogPlaces placesFor(double width);

} // namespace NameEntry
