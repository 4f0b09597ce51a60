#include "shell/forms/program.h"

#include "measurements/alarm_band_refresh.h"
#include "shared/globals.h"
#include "shared/ini_settings.h"
#include "shell/forms/frmMain.h"
#include "shell/forms/frmSplash.h"
#include "shell/forms/frmTip.h"
#include "shell/forms/main_commands.h"

namespace modGeneral {

bool Main()
{
    // Created now, loaded by the first touch of its command bar at the end of start-up.
    MainForm = new frmMain;
    InstallMainCommands(*MainForm);
    MainForm->hooks.EndProgram = [] { EndProgram(); };
    StampUserSettings();
    ChooseLanguageOnFirstStart();

    StartupHooks steps;
    steps.refreshCommandBar = [] { RefreshCommandBar(); };
    {
        frmSplash splash(steps);
        splash.exec();
        if (!splash.Started())
            return false;
    }

    MainForm->show();
    modONLINE::RefreshAlarmStatus(MainForm->ABar2(), openMainConnection());
    frmTip::ShowAtStartup(MainForm);
    return true;
}

} // namespace modGeneral
