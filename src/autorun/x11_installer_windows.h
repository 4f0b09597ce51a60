// The installer window watch on an X11 desktop: the windows of the menu's own installers (and
// of the processes they started) are found through the window manager's client list and their
// process ids; libxcb is loaded when first needed, so the menu runs where there is none.
#pragma once

#include "autorun/installer_watch.h"

#include <memory>

namespace AutorunWatch {

class X11InstallerWindows : public InstallerWindows {
public:
    X11InstallerWindows();
    ~X11InstallerWindows() override;
    X11InstallerWindows(const X11InstallerWindows &) = delete;
    X11InstallerWindows &operator=(const X11InstallerWindows &) = delete;

    bool showNotOnTop(const WatchedTitle &title, const QList<qint64> &processes) override;

private:
    struct Display;
    std::unique_ptr<Display> display;
    bool tried = false;
};

// The processes and every process they started, at any depth, as /proc shows them now.
QList<qint64> withDescendants(const QList<qint64> &processes);

} // namespace AutorunWatch
