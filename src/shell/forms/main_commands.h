// Installs on the main window the handlers of its commands, the store of the last used tools
// and the alarm-status check of its timer.
#pragma once

class frmMain;

// Called once, after the main window is created. Commands whose windows the program does not
// have yet get no handler, so their tools stay on the bar but disabled.
void InstallMainCommands(frmMain &window);
