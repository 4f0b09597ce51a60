#include "shell/forms/frmMain.h"
#include "shared/ini_settings.h"

#include "platform/windows/command_bar.h"
#include "platform/windows/forms/qt_command_bar.h"
#include "platform/windows/forms/mdi_scrolling.h"
#include "platform/windows/forms_registry.h"
#include "platform/windows/prompter.h"
#include "platform/system/settings.h"
#include "platform/vb/vb_numbers.h"
#include "platform/vb/vbformat.h"
#include "shell/command_bar_layout.h"
#include "shell/command_bar_refresh.h"
#include "shell/command_dispatch.h"
#include "shell/forms/composition.h"
#include "shell/program_icon.h"
#include "platform/windows/forms/key_codes.h"
#include "shared/forms/child_forms.h"
#include "shared/globals.h"
#include "shared/translation.h"

#include <QApplication>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QMdiArea>
#include <QTimer>
#include <QtDebug>
#include <exception>

QPointer<frmMain> MainForm;

namespace {

using modGeneral::AppName;

// The shift state of a key event as the bar reports it: 1 Shift, 2 Ctrl, 4 Alt.
int shiftState(Qt::KeyboardModifiers modifiers)
{
    return (modifiers.testFlag(Qt::ShiftModifier) ? 1 : 0)
           | (modifiers.testFlag(Qt::ControlModifier) ? 2 : 0)
           | (modifiers.testFlag(Qt::AltModifier) ? 4 : 0);
}

// A command's error that it does not handle itself ends the click without a message; the
// main window goes on working.
template <typename Work> void ignoringErrors(const QString &what, Work &&work)
{
    try {
        work();
    } catch (const std::exception &error) {
        qWarning() << what << "failed:" << error.what();
    } catch (...) {
        qWarning() << what << "failed";
    }
}

} // namespace

frmMain::frmMain(QWidget *parent)
    : QMainWindow(parent), timCKAlarm(new QTimer(this)),
      composed(std::make_unique<ProgramContributions>()), bar(std::make_unique<CommandBar>()),
      mdiArea(new QMdiArea(this)), clock(new QTimer(this))
{
    setObjectName(QStringLiteral("frmMain"));
    ComposeContributions(*composed);
    // The application's icon, so that every child window carries it too.
    QApplication::setWindowIcon(modGeneral::ProgramIcon());
    setWindowIcon(modGeneral::ProgramIcon());
    setCentralWidget(mdiArea);
    MdiScrolling::showScrollBarsAsNeeded(*mdiArea);
    setWindowState(Qt::WindowMaximized);

    modGeneral::BuildCommandBar(*bar);
    barView = new QtCommandBar(*bar, *this);
    barView->setWindowListArea(mdiArea);
    connect(bar.get(), &CommandBar::ToolClick, this, &frmMain::ABar2_ToolClick);
    connect(bar.get(), &CommandBar::KeyDown, this, &frmMain::ABar2_KeyDown);
    markToolsWithoutAction();

    timCKAlarm->setInterval(1000);
    connect(timCKAlarm, &QTimer::timeout, this, &frmMain::timCKAlarm_Timer);
    // The time and date panes keep up with the clock.
    clock->setInterval(1000);
    connect(clock, &QTimer::timeout, this, &frmMain::showClock);
}

frmMain::~frmMain()
{
    // The view goes before the bar whose tools it follows.
    delete barView;
    barView = nullptr;
}

CommandBar &frmMain::ABar2()
{
    if (!loaded)
        MDIForm_Load();
    return *bar;
}

void frmMain::MDIForm_Load()
{
    loaded = true;
    Forms::add(this, QStringLiteral("frmMain"));
    modGeneral::TranslateCommandBar(*bar);
    HelpFile = globals().HelpFilePath;
    // Cursor synchronisation of the trend windows is off after every start.
    Settings::SaveSetting(AppName, QStringLiteral("Trend"), QStringLiteral("SincroCursor"),
                          QStringLiteral("0"));
    // A stored level that is no byte counts as 0 rather than stopping the load.
    const double level = VB::roundHalfEven(VB::val(Settings::GetSetting(
        AppName, QStringLiteral("Trend"), QStringLiteral("LevelSincro"), QStringLiteral("0"))));
    globals().LinkLevel = level >= 0 && level <= 255 ? std::uint8_t(level) : 0;
    refreshCommandBar();
    showClock();
    clock->start();
    timCKAlarm->start();
}

void frmMain::refreshCommandBar()
{
    modGeneral::RefreshCommandBar(ABar2());
    setWindowTitle(modGeneral::MainCaption());
}

void frmMain::timCKAlarm_Timer()
{
    if (hooks.timCKAlarm_Timer)
        hooks.timCKAlarm_Timer();
}

void frmMain::showClock()
{
    const double now = VB::now();
    if (CommandTool *time = bar->tool(QStringLiteral("lblTime")))
        time->setCaption(VB::formatDate(now, QStringLiteral("Short Time")));
    if (CommandTool *date = bar->tool(QStringLiteral("lblDate")))
        date->setCaption(VB::formatDate(now, QStringLiteral("Short Date")));
}

void frmMain::MDIForm_QueryUnload(bool &Cancel, int UnloadMode)
{
    Q_UNUSED(UnloadMode);
    const MsgResult answer = prompter().message(
        ModShare::TranslateMessage(QStringLiteral("Exit this program?"), 88), MsgButtons::YesNo,
        MsgIcon::Question, 1, QStringLiteral("Tavrel"));
    if (answer != MsgResult::Yes) {
        Cancel = true;
        return;
    }
    Cancel = false;
    MDIForm_Unload(Cancel);
}

void frmMain::MDIForm_Unload(bool &Cancel)
{
    // The end is one decision: a child window that keeps it (a text it could not store, kept
    // by the user) has asked and is in front, and no window has closed.
    if (!modGeneral::UnloadChildForms()) {
        Cancel = true;
        return;
    }
    unloading = true;
    timCKAlarm->stop();
    clock->stop();
    if (hooks.EndProgram)
        hooks.EndProgram();
}

void frmMain::closeEvent(QCloseEvent *event)
{
    if (unloading) {
        event->accept();
        return;
    }
    bool cancel = false;
    MDIForm_QueryUnload(cancel, 0);
    if (cancel)
        event->ignore();
    else
        event->accept();
}

void frmMain::showEvent(QShowEvent *event)
{
    ABar2();
    QMainWindow::showEvent(event);
}

void frmMain::keyPressEvent(QKeyEvent *event)
{
    // Qt's codes of the letters and digits are the bar's; Escape is 27 there.
    const int keyCode = event->key() == Qt::Key_Escape ? KeyCode::Escape : event->key();
    ABar2().keyDown(keyCode, shiftState(event->modifiers()));
    QMainWindow::keyPressEvent(event);
}

void frmMain::ABar2_KeyDown(int KeyCode, int Shift)
{
    Q_UNUSED(Shift);
    if (KeyCode == KeyCode::Escape)
        globals().AbortFlag = true;
}

void frmMain::ABar2_ToolClick(const QString &toolName)
{
    const modGeneral::CommandRoute *route = modGeneral::FindCommandRoute(toolName);
    if (!route)
        return;
    const QString stored = QString::fromLatin1(route->stored);
    if (!stored.isEmpty() && hooks.SaveLastKey) {
        // Storing may fail; the tool runs all the same.
        ignoringErrors(QStringLiteral("SaveLastKey"), [&] { hooks.SaveLastKey(stored, toolName); });
    }
    const QString action = QString::fromLatin1(route->action);
    // A copy: the action may install other handlers while it runs.
    const CommandHandler handler = handlers.value(action);
    if (handler)
        ignoringErrors(action, [&] { handler(toolName); });
}

bool frmMain::setCommandHandler(const QString &action, CommandHandler handler)
{
    if (!modGeneral::IsCommandAction(action)) {
        qWarning() << "frmMain: no tool runs" << action;
        return false;
    }
    if (handler)
        handlers.insert(action, std::move(handler));
    else
        handlers.remove(action);
    markToolsWithoutAction();
    return true;
}

void frmMain::markToolsWithoutAction()
{
    for (const modGeneral::CommandRoute &route : modGeneral::CommandRoutes()) {
        if (CommandTool *tool = bar->tool(QString::fromLatin1(route.tool)))
            tool->setInert(!handlers.contains(QString::fromLatin1(route.action)));
    }
}

namespace modGeneral {

void RefreshCommandBar()
{
    if (MainForm)
        MainForm->refreshCommandBar();
}

void RestoreToolButtons()
{
    if (MainForm)
        RestoreToolButtons(MainForm->ABar2());
}

} // namespace modGeneral
