// The start-up's word about a service-pack install into the program folder that was cut off.
#pragma once

namespace modGeneral {

// When an install was cut off in the program folder (its journal is still there), tells the
// user that the program's files may be partly old and partly new, and that the installer puts
// them back when it is started again with the programs closed. An install cut off while it
// replaced files whose backups were then taken away is told as the installer tells it: which
// files stand new, and that the backups must come back first.
void WarnOfInterruptedInstall();

} // namespace modGeneral
