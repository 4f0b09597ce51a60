#include "shell/forms/program.h"

#include "documents/forms/notepad_windows.h"
#include "measurements/alarm_band_refresh.h"
#include "shared/globals.h"
#include "shared/ini_settings.h"
#include "platform/windows/command_bar.h"
#include "shell/forms/frmMain.h"
#include "shell/forms/frmOption.h"
#include "shell/forms/frmSplash.h"
#include "shell/forms/frmTip.h"
#include "shell/forms/main_commands.h"
#include "shell/interrupted_install.h"

#include <tuple>

namespace modGeneral {

bool Main()
{
    // Created now, loaded by the first touch of its command bar at the end of start-up.
    MainForm = new frmMain;
    InstallMainCommands(*MainForm);
    frmOption::SetReportDesignEditor(&Notepad::EditReportDesign);
    MainForm->hooks.EndProgram = [] { EndProgram(); };
    // A window that ends the program (the transfer window without its converter library) ends
    // it through the same shutdown, with its exit code.
    globals().Hooks.EndProgram = [](int code) { EndProgram(code); };
    StampUserSettings();
    ChooseLanguageOnFirstStart();
    WarnOfInterruptedInstall();

    StartupHooks steps;
    steps.refreshCommandBar = [] { RefreshCommandBar(); };
    steps.createEditorWindows = [] {
        // The notes window shows on three tools of the main window whether it is open.
        Notepad::CreateEditorWindows(MainForm, [](bool open) {
            if (!MainForm)
                return;
            for (const char *name : {"butNotepad", "butSShowNotepad", "butTShowNotepad"})
                if (CommandTool *tool = MainForm->ABar2().tool(QString::fromLatin1(name)))
                    tool->setChecked(open);
        });
    };
    {
        frmSplash splash(steps);
        splash.exec();
        if (!splash.Started())
            return false;
    }

    MainForm->show();
    // Under another program's lock the band says that the record was not read; its next
    // refresh reads it again.
    std::ignore = modONLINE::RefreshAlarmStatus(MainForm->ABar2(), openMainConnection());
    frmTip::ShowAtStartup(MainForm);
    return true;
}

} // namespace modGeneral
