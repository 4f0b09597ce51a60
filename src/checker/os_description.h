// The one-line description of the running system that the checker shows and logs, and the
// folder helpers of its system-folder lookup.
#pragma once

#include <QString>

namespace modSysInfo {

// What the description is made of, read from the running system by readSystemFacts.
struct SystemFacts {
    QString osRelease;   // the text of /etc/os-release (or /usr/lib/os-release); empty if none
    QString sysname;     // uname: "Linux"; empty when uname failed
    QString release;     // uname: the kernel release
    QString machine;     // uname: "x86_64", "aarch64", "i686", ...
};
SystemFacts readSystemFacts();

// "Linux ", the edition text and " (x64)" or " (x32)". The edition is the distribution's
// PRETTY_NAME (else NAME and VERSION) followed by ", kernel " and the kernel release; without
// either it is " Unknown System", so the line then holds two blanks after "Linux".
QString describe(const SystemFacts &facts);
inline QString GetOSDescription() { return describe(readSystemFacts()); }

// Removes trailing blanks, then appends "/" unless the path ends with "/" or "\".
void AddBackslash(QString &path);

} // namespace modSysInfo

namespace ModGeneral {

// The system's folder of shared libraries with a trailing "/": the multiarch folder of the C
// library (/usr/lib/x86_64-linux-gnu/) when there is one, else /usr/lib/; empty when neither
// exists. The check log looks for each file there.
QString GetSystemDirectory();

// The text up to its first NUL, or the whole text when it has none.
QString TrimAtNull(const QString &text);

} // namespace ModGeneral
