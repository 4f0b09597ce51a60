// The last used tool of each drop-down button's popup: stored when it runs, repeated when the
// button itself is clicked.
#pragma once

#include <QString>

class CommandBar;

namespace modGeneral {

// Stores toolName under "LastKey" `section` ("Transfer", "View" or "Report"), then renews the
// tips of the three drop-down buttons. A store that cannot be written ends the call.
void SaveLastKey(CommandBar &bar, const QString &section, const QString &toolName);

// The tool that a click on the drop-down button `buttonName` (compared exactly) repeats: the
// stored last tool of its popup, as the bar names it. Empty when the button is none of the
// three, when its popup holds no such tool or the tool cannot be used, and for a Transfer tool
// that is no transfer window (the Transfer default names none).
QString LastToolOfButton(const CommandBar &bar, const QString &buttonName);

} // namespace modGeneral
