// The main window's commands that arrange its child windows, open the about box and start the
// firmware loader.
#pragma once

#include <Qt>

class QMdiArea;
class QObject;
class QString;
class QWidget;

namespace MainCommands {

// The active child window of the area (the one last active while the program is in the
// background); null when there is none.
QObject *ActiveChild(const QMdiArea &area);

void ArrangeCascade(QMdiArea &area);
// The shown child windows that are not minimized as full-width bands one above the other
// (Qt::Horizontal) or as full-height columns side by side (Qt::Vertical), the active one first.
void ArrangeTiled(QMdiArea &area, Qt::Orientation orientation);
// Restores every maximized, then every minimized window, and places the plot windows of the
// machine plots in a column at the left of the area, in the order of their NrOrder, from the top
// of the area unscrolled; the area's scroll bar reaches those below its edge.
void ArrangeMachinePlots(QMdiArea &area);

// The firmware loader "brennik" of the program folder is there to be started: its command is
// installed only then, so that without the program its tool shows disabled.
bool LoaderPresent();
// Starts the firmware loader of the program folder on its own; nothing when it is missing.
void ShowTransfer_LOADER();

// The about box, modal over `owner`.
void ShowAbout(QWidget *owner);

} // namespace MainCommands
