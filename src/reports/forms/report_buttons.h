// The picture buttons of the report windows.
#pragma once

#include <QString>

class QPushButton;
class QWidget;

namespace Reports {

// A button with a theme icon, a caption and a tooltip (none when empty) that Enter does not
// press unless it is made the default.
QPushButton *ReportButton(QWidget *parent, const char *name, const char *icon,
                          const QString &caption, const QString &tip = {});

// Opens the machine's description in the description window, modally, unless that window is
// open already.
void ShowDescriptionOf(qint32 machineId);

} // namespace Reports
