/*
 * Connects the main window's named commands to handlers. Each handler is registered with
 * setCommandHandler under a string such as "frmMain.ArrangeCascade", and the window itself is
 * reached through a QPointer, so a command dispatched after the window is destroyed does nothing.
 * The same pass sets hooks for last-used tools, the alarm timer and the database progress display.
 * InstallMainCommands runs the local install helpers first, then passes the window to other
 * modules' installers, some with its contributions. The machine plots, quick view and selection
 * view receive callbacks that create frmMETrend windows.
 */
#include "shell/forms/main_commands.h"
#include "templates/forms/template_contributions.h"

#include "database/admin/forms/create_database_command.h"
#include "database/admin/forms/maintenance_command.h"
#include "database/connection/forms/registry_main_commands.h"
#include "hierarchy/forms/frmDatabaseEdit_main_commands.h"
#include "instrument/forms/instrument_main_commands.h"
#include "documents/forms/notepad_windows.h"
#include "manualentry/forms/frmMETrend.h"
#include "manualentry/forms/frmSelColorMETrend.h"
#include "manualentry/forms/manual_entry_install.h"
#include "measurements/alarm_band_refresh.h"
#include "measurements/alarm_update.h"
#include "measurements/database_progress.h"
#include "platform/sql/lock_wait.h"
#include "platform/views/forms/picture_box_widget.h"
#include "platform/windows/forms/qt_command_bar.h"
#include "reports/forms/report_main_commands.h"
#include "routes/forms/route_main_commands.h"
#include "shell/alarm_check_timer.h"
#include "shared/forms/child_forms.h"
#include "shell/forms/frmFTPDownload.h"
#include "shell/forms/frmMain.h"
#include "shell/forms/window_commands.h"
#include "templates/forms/machine_exchange_command.h"
#include "shared/globals.h"
#include "shell/forms/composition.h"
#include "shell/forms/frmOption.h"
#include "shared/forms/frmP.h"
#include "shell/forms/frmTip.h"
#include "shell/last_used_tools.h"
#include "shared/printer_page.h"
#include "shared/program_help.h"
#include "shared/progress_bar.h"
#include "trends/forms/frmQuickView.h"
#include "trends/forms/frmSelColorTrend.h"
#include "trends/forms/machine_plots_window.h"
#include "trends/forms/frmViewLoad.h"
#include "trends/forms/trend_window_life.h"
#include "manualentry/forms/frmMETrend.h"
#include "trends/trend_commands.h"

#include <QMdiArea>
#include <QPointer>
#include <functional>
#include <memory>
#include <tuple>

namespace {

using Handler = std::function<void(frmMain &window)>;

// Installs a handler that ignores the clicked tool's name and does nothing once the window is
// gone.
void install(frmMain &window, const char *action, Handler handler)
{
    // The QPointer becomes null when the frmMain is destroyed, so the check inside the lambda
    // turns a late dispatch into a no-op instead of a dangling reference.
    QPointer<frmMain> main(&window);
    // The handler is moved into the lambda, so each command owns its own copy.
    window.setCommandHandler(QString::fromLatin1(action),
                             [main, handler = std::move(handler)](const QString &) {
                                 if (main)
                                     handler(*main);
                             });
}

// Null when the MDI area has no current sub-window; the trend commands below receive that null as
// it is.
QObject *activeChild(frmMain &window)
{
    return MainCommands::ActiveChild(*window.MDIClient());
}

void installLastUsedTools(frmMain &window)
{
    QPointer<frmMain> main(&window);
    // The command bar's store keeps, per section, the name of the tool last used there.
    window.hooks.SaveLastKey = [main](const QString &section, const QString &toolName) {
        if (main)
            modGeneral::SaveLastKey(main->ABar2(), section, toolName);
    };
    // The argument here is a button name, not a tool name. An empty lookup result means nothing
    // was recorded for that button, and the click does nothing.
    window.setCommandHandler(QStringLiteral("frmMain.ClickButtonLast"),
                             [main](const QString &button) {
                                 if (!main)
                                     return;
                                 const QString last =
                                     modGeneral::LastToolOfButton(main->ABar2(), button);
                                 // Dispatched as a click, so it is stored as last used again.
                                 if (!last.isEmpty())
                                     main->ABar2_ToolClick(last);
                             });
}

void installAlarmCheck(frmMain &window)
{
    QPointer<frmMain> main(&window);
    // Held in a shared_ptr so the hook copied into window.hooks keeps the timer alive as long as
    // the hook exists. When the window is gone, the callback returns true without reading
    // anything.
    auto timer = std::make_shared<modGeneral::AlarmCheckTimer>([main] {
        // A tick never waits for a database another program holds locked: it gives up at
        // once, and the next tick looks again. What it met is none of the user's action under
        // way, which still waits once.
        LockWait::BackgroundRead background;
        // The BackgroundRead guard lives only for this statement, so only the alarm refresh runs
        // under its no-wait rule.
        return !main || modONLINE::RefreshAlarmStatus(main->ABar2(), openMainConnection());
    });
    // Each tick of the window's alarm timer reaches the AlarmCheckTimer through this hook.
    window.hooks.timCKAlarm_Timer = [timer] { timer->timCKAlarm_Timer(); };
}

// The database progress bar: frmP in the status pane of the database name while it shows.
class StatusBarProgress : public QObject, public DatabaseProgressDisplay {
    Q_OBJECT
public:
    // Parented to the window, so Qt deletes it with the window. Construction makes it the global
    // database progress display at once.
    explicit StatusBarProgress(frmMain &window) : QObject(&window), window(window)
    {
        modDatabase::SetDatabaseProgressDisplay(this);
    }
    ~StatusBarProgress() override
    {
        // Another main window's display, installed since, stays.
        if (globals().Hooks.DatabaseProgress == this)
            modDatabase::SetDatabaseProgressDisplay(nullptr);
        // bar is a QPointer: if the frmP has already been destroyed elsewhere, it reads null and
        // the delete does nothing.
        delete bar;
    }
    StatusBarProgress(const StatusBarProgress &) = delete;
    StatusBarProgress &operator=(const StatusBarProgress &) = delete;

    // When hiding, the pane lets go of the widget before the widget is deleted, so the pane never
    // holds a destroyed widget. Showing again reuses an existing bar and only re-places it in the
    // pane.
    void showDatabaseProgress(bool show) override
    {
        const QString pane = QStringLiteral("lblStaDatabase");
        if (!show) {
            window.ABar2View().setPaneWidget(pane, nullptr);
            delete bar;
            return;
        }
        if (!bar)
            bar = new frmP;
        window.ABar2View().setPaneWidget(pane, bar);
        bar->show();
        // Escape reaches the command bar through the main window's keys.
        window.activateWindow();
        window.setFocus();
    }

    // Drawing before the first show, or after a hide, is ignored because bar is null then.
    void drawDatabaseProgress(float fraction, const QString &text, quint32 colour) override
    {
        if (bar)
            ModShare::DrawProgressBar(bar->Picture1->picture(), fraction, text, colour, false);
    }

private:
    // A reference, valid because this object is the window's child and dies no later than the
    // window.
    frmMain &window;
    // Created lazily by the first show and deleted on each hide.
    QPointer<frmP> bar;
};

// The new object is owned by the window through its QObject parent.
void installAlarmUpdate(frmMain &window)
{
    new StatusBarProgress(window);
    install(window, "modONLINE.ConfirmAlarmStatusUpdate", [](frmMain &w) {
        modONLINE::ConfirmAlarmStatusUpdate(w.ABar2(), openMainConnection());
    });
}

void installWindowCommands(frmMain &window)
{
    using namespace MainCommands;
    install(window, "frmMain.ExitProgram", [](frmMain &w) { w.close(); });
    // Without its program the loader's tool has no command, and shows disabled.
    if (LoaderPresent())
        install(window, "frmMain.ShowTransfer_LOADER", [](frmMain &) { ShowTransfer_LOADER(); });
    install(window, "frmMain.ArrangeMachinePlots",
            [](frmMain &w) { ArrangeMachinePlots(*w.MDIClient()); });
    install(window, "frmMain.ArrangeCascade", [](frmMain &w) { ArrangeCascade(*w.MDIClient()); });
    install(window, "frmMain.ArrangeHorizontal",
            [](frmMain &w) { ArrangeTiled(*w.MDIClient(), Qt::Horizontal); });
    install(window, "frmMain.ArrangeVertical",
            [](frmMain &w) { ArrangeTiled(*w.MDIClient(), Qt::Vertical); });
    // One handler serves both help commands; each opens the window's help file with the window
    // title.
    const Handler help = [](frmMain &w) { ProgramHelp::ShowHelp(w.HelpFile, w.windowTitle()); };
    install(window, "frmMain.ShowHelpContents", help);
    install(window, "frmMain.ShowHelpSearch", help);
    install(window, "frmMain.ShowAbout", [](frmMain &w) { ShowAbout(&w); });
    install(window, "frmMain.PrinterSetup", [](frmMain &) { modGeneral::PrinterSetup(); });
    // A window kept by the user keeps every window open; it asked, and is in front.
    install(window, "frmMain.CloseAllWindows",
            [](frmMain &) { std::ignore = modGeneral::UnloadChildForms(); });
    install(window, "frmMain.ShowOptions", [](frmMain &w) { frmOption::ShowOptions(&w, &w.ABar2()); });
    install(window, "frmMain.ShowTipOfDay", [](frmMain &w) { frmTip::ShowTipOfDay(&w); });
    install(window, "frmMain.CheckForUpdates",
            [](frmMain &w) { frmFTPDownload::CheckForUpdates(&w); });
}

// The machine plots open a manual-entry point's trend window through this.
QWidget *openPreparedMETrend(MainWindowServices *mainWindow, std::int32_t pointId,
                             const Trends::PrepareTrendWindow &prepare)
{
    // The caller's prepare step runs first, then the point is set, then RefreshDraw, so the first
    // draw sees both.
    return TrendWindowLife::Open(mainWindow, new frmMETrend(mainWindow), [&](frmMETrend &trend) {
        if (prepare)
            prepare(&trend);
        trend.setPointID(pointId);
        trend.RefreshDraw();
    });
}

void installTrendCommands(frmMain &window)
{
    using namespace MainCommands;
    install(window, "frmMain.ShowMachinePlots",
            [](frmMain &w) { frmTrendSpecView::ShowMachinePlots(w, &openPreparedMETrend); });
    install(window, "frmMain.ToggleTrendGrid", [](frmMain &w) { ToggleTrendGrid(activeChild(w)); });
    install(window, "frmMain.ToggleAlarmLimits",
            [](frmMain &w) { ToggleAlarmLimits(activeChild(w)); });
    install(window, "frmMain.MakeSameAmplitude",
            [](frmMain &w) { MakeSameAmplitude(activeChild(w)); });
    install(window, "frmMain.ToggleSyncCursor", [](frmMain &w) { ToggleSyncCursor(w.ABar2()); });
    // Levels 0, 1 and 2 stand for global, machine and point linking, as the command names show.
    install(window, "frmMain.SetLinkLevelGlobal", [](frmMain &) { SetLinkLevel(0); });
    install(window, "frmMain.SetLinkLevelMachine", [](frmMain &) { SetLinkLevel(1); });
    install(window, "frmMain.SetLinkLevelPoint", [](frmMain &) { SetLinkLevel(2); });

    install(window, "ActiveForm.Copy2Clip", [](frmMain &w) {
        // CallActiveMember receives the active child, which may be null, together with a pointer
        // to the TrendCommandTarget member to call.
        CallActiveMember(activeChild(w), &TrendCommandTarget::Copy2Clip);
    });
    install(window, "ActiveForm.Copy2Word", [](frmMain &w) {
        CallActiveMember(activeChild(w), &TrendCommandTarget::Copy2Word);
    });
    install(window, "ActiveForm.Send2WordReport", [](frmMain &w) {
        CallActiveMember(activeChild(w), &TrendCommandTarget::Send2WordReport);
    });
    install(window, "ActiveForm.ShowReport", [](frmMain &w) {
        CallActiveMember(activeChild(w), &TrendCommandTarget::ShowReport);
    });
    install(window, "frmMain.ToggleNotepad",
            [](frmMain &w) { Notepad::ToggleNotepad(activeChild(w)); });
    install(window, "frmMain.ShowMachineDescription",
            [](frmMain &w) { Notepad::ShowMachineDescription(activeChild(w)); });
    install(window, "frmMain.ShowTrendColors",
            [](frmMain &w) {
                // Both colour dialogs are offered the same active child, one after the other.
                frmSelColorTrend::ShowTrendColors(activeChild(w), &w);
                frmSelColorMETrend::ShowTrendColors(activeChild(w), &w);
            });
    // The quick view embeds a manual-entry trend window, which manual entry makes.
    install(window, "frmMain.ShowQuickView", [](frmMain &w) {
        // The factory creates the manual-entry trend window that the quick view embeds, with the
        // main window's services as its argument.
        frmQuickView::ShowQuickView(
            w, [](MainWindowServices &main) -> QWidget * { return new frmMETrend(&main); });
    });
    install(window, "frmMain.ArrangeQuickView", [](frmMain &) { frmQuickView::ArrangeQuickView(); });
}

// The selection view opens manual-entry trend windows as the machine plots do, but with the
// cursor on the newest value, as its trend windows of directions open.
QWidget *openMETrendOnNewest(MainWindowServices *mainWindow, std::int32_t pointId,
                             const Trends::PrepareTrendWindow &prepare)
{
    // The caller's prepare runs first. The cursor is then put on the newest value, but only when
    // the window really is an frmMETrend; qobject_cast gives null otherwise. openPreparedMETrend
    // then sets the point and draws.
    return openPreparedMETrend(mainWindow, pointId, [&prepare](QWidget *window) {
        if (prepare)
            prepare(window);
        if (auto *trend = qobject_cast<frmMETrend *>(window))
            trend->setCursorOnNewest(true);
    });
}

// The selection view, which tiles the child windows as the Window menu does.
void installSelectionView(frmMain &window)
{
    install(window, "frmMain.ShowViewSelection", [](frmMain &w) {
        // The arrange callback is handed to the selection view. The QPointer makes a later call
        // harmless if the window is gone by then.
        QPointer<frmMain> main(&w);
        frmViewLoad::ShowViewSelection(
            w, {&openMETrendOnNewest,
                [main] {
                    if (main)
                        MainCommands::ArrangeTiled(*main->MDIClient(), Qt::Horizontal);
                }});
    });
}

} // namespace

// The local helpers run first, so the window's own commands and hooks exist before other modules
// add theirs.
void InstallMainCommands(frmMain &window)
{
    installLastUsedTools(window);
    installAlarmCheck(window);
    installAlarmUpdate(window);
    installWindowCommands(window);
    installTrendCommands(window);
    installSelectionView(window);
    InstallDatabaseEditCommands(window, window.contributions().databaseEdit);
    InstallTemplateCommands(window);
    // Another active database: the alarm band shows its alarm status.
    QPointer<frmMain> main(&window);
    // This refresh uses the connection already held in globals, not openMainConnection.
    InstallRegistryCommands(window, [main] {
        // Under another program's lock the band says that the record was not read; its next
        // refresh reads it again.
        if (main)
            std::ignore =
                modONLINE::RefreshAlarmStatus(main->ABar2(), globals().MainConnection.get());
    });
    InstallRouteCommands(window);
    InstallManualEntry(window);
    // transferPoints is dereferenced here and shared by the instrument and report installers.
    InstallInstrumentCommands(window, *window.contributions().transferPoints);
    Reports::InstallReportCommands(window, *window.contributions().transferPoints);
    Templates::InstallMachineExchangeCommand(window);
    DatabaseAdmin::InstallCreateDatabaseCommand(window);
    DatabaseAdmin::InstallMaintenanceCommand(window);
}

#include "main_commands.moc"
