// What the name dialogs (frmEditItem, frmNewPoint) share: OK on their name box, and a
// width that shows their caption whole.
#pragma once

#include <QString>

class QLineEdit;
class QWidget;

namespace NameEntry {

// OK on a name box whose names may have at most `limit` characters (0: no limit). Sets
// `result` and answers true when the dialog may close; for a name that is too long it tells
// the user, selects the characters beyond the limit and answers false.
bool takeTypedName(QLineEdit *box, int limit, QString &result);

// The width in pixels at which a dialog designed `designedWidth` pixels wide shows its caption
// whole in the title bar, within the screen.
int captionFitWidth(const QWidget &dialog, int designedWidth);

} // namespace NameEntry
