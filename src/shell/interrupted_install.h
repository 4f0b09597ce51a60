// The start-up's word about a service-pack install into the program folder that was cut off.
#pragma once

namespace modGeneral {

// When an install was cut off in the program folder while it replaced files (the installer's
// marker names it, and its journal is in reach), tells the user that the program's files may be
// partly old and partly new, and that the installer puts them back when it is started again
// with the programs closed. What the installer would only tell (an install whose journal was
// taken away, with which files stand new; the journal of another install; a marker or journal
// that is no file) is told as the installer tells it. A finished install says nothing.
void WarnOfInterruptedInstall();

} // namespace modGeneral
