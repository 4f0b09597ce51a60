// The start-up's word about a service-pack install into the program folder that was cut off.
#pragma once

namespace modGeneral {

// When an install was cut off in the program folder while it replaced files and the installer
// will put it back (its journal in reach, no other install's marker in the way, every file
// standing as before it or as it left it, and every backup it needs as it kept them), tells the
// user which of the program's files stand new and which as before, and that the installer puts
// them back when it is started again with the programs closed. What the installer would only
// tell (an install whose journal was taken away, or whose files do not all stand as before it or
// as it left it, or whose backups are not as it kept them, with which files stand how; the
// journal of another install; a marker or journal that is no file) is told as the installer
// tells it. A finished install says nothing, and nor does one whose files all stand as before.
void WarnOfInterruptedInstall();

} // namespace modGeneral
