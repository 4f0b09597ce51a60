// The parts the report windows share: their picture buttons and the build of a report in the
// print preview's box.
#pragma once

#include <QString>
#include <functional>

class Connection;
class QDialog;
class QPushButton;
class QWidget;
class RichTextDocument;

namespace Reports {

// A button with a theme icon, a caption and a tooltip (none when empty) that Enter does not
// press unless it is made the default.
QPushButton *ReportButton(QWidget *parent, const char *name, const char *icon,
                          const QString &caption, const QString &tip = {});

// The buttons every report window has, with their captions and tips: the header and body
// design buttons, Print (or Preview) and Cancel.
QPushButton *HeaderButton(QWidget *parent);
QPushButton *BodyButton(QWidget *parent);
QPushButton *PrintButton(QWidget *parent, bool preview = false);
QPushButton *CancelButton(QWidget *parent);

// Puts the report together in the print preview's box with `build` (on MainConnection; a
// failure keeps what was built), hides `window`, shows the preview and closes `window` once the
// preview is closed. Nothing happens without a connection.
void PreviewFromBox(QDialog &window,
                    const std::function<void(RichTextDocument &box, Connection &connection)> &build);

// Opens the machine's description in the description window, modally, unless that window is
// open already.
void ShowDescriptionOf(qint32 machineId);

} // namespace Reports
