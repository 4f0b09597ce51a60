// The installer window watch of the start menu: a window of an installer that the menu started
// is shown and taken off the always-on-top layer, so that it does not hide behind the menu or
// cover everything else. Windows of other programs are never touched.
#pragma once

#include <QList>
#include <QString>

namespace AutorunWatch {

// A window title the watch looks for: the whole title, or its beginning for an installer that
// puts its version after it.
struct WatchedTitle {
    QString text;
    bool beginningOnly = false;
    bool matches(const QString &title) const;
};

// The window titles looked for, in the order in which they are tried: the installers' own
// wizards of the medium, and the service-pack installer's window ("ServicePack Installer for
// Tavrel SP18") and message boxes ("Ambrin").
extern const QList<WatchedTitle> WatchedTitles;

// The desktop's windows as the watch sees them.
class InstallerWindows {
public:
    virtual ~InstallerWindows() = default;
    // Looks for a top-level window whose title `title` matches and that belongs to one of
    // `processes`; when there is one, shows it where it is, no longer on top of other windows,
    // and returns true.
    virtual bool showNotOnTop(const WatchedTitle &title, const QList<qint64> &processes) = 0;
};

// One turn of the watch: each watched title in turn until one is found. Nothing is looked for
// while none of the menu's own installers runs.
void watchTurn(InstallerWindows &windows, const QList<qint64> &processes);

} // namespace AutorunWatch
