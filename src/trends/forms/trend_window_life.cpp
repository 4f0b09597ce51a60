/*
 * Carries the shared life of the trend-like windows: sizing a new one for the main window's MDI
 * child area, placing it there, bringing an existing one forward, and closing the shared notes,
 * description and colour windows when the last one goes. Each entry point that takes a
 * MainWindowServices pointer accepts null, falling back to a standalone window or doing nothing.
 */
#include "trends/forms/trend_window_life.h"

#include "platform/windows/command_bar.h"
#include "platform/windows/forms/child_frame.h"
#include "shared/forms/main_window_services.h"
#include "shared/globals.h"
#include "trends/trend_window_size.h"

#include <QMdiArea>
#include <QMdiSubWindow>
#include <QWidget>

namespace TrendWindowLife {

namespace {

CommandTool *lifeTool(MainWindowServices *mainWindow, const QString &name)
{
    // A null main window yields no tool, so callers skip enabling or hiding it.
    return mainWindow ? mainWindow->commandBar().tool(name) : nullptr;
}

void closeWidget(QObject *window)
{
    if (auto *widget = qobject_cast<QWidget *>(window))
        widget->close();
}

} // namespace

QSize LoadSize(MainWindowServices &mainWindow, QSize designed, QSize minimum)
{
    QMdiArea &area = mainWindow.childArea();
    return Trends::NewWindowSize(area.viewport()->size(), ChildFrame::decoration(area), designed, minimum);
}

void Place(MainWindowServices *mainWindow, QWidget *window, std::function<void()> activated)
{
    if (!mainWindow) {
        window->setAttribute(Qt::WA_DeleteOnClose);
        return;
    }
    QMdiArea *area = &mainWindow->childArea();
    QMdiSubWindow *sub = area->addSubWindow(window);
    // Here delete-on-close is set on the sub-window, not the widget; the widget, now its child, is
    // deleted with it.
    sub->setAttribute(Qt::WA_DeleteOnClose);
    // The window is the connection's context, so the connection ends when the window is destroyed;
    // activations of other sub-windows are filtered out by comparing with `sub`.
    QObject::connect(area, &QMdiArea::subWindowActivated, window,
                     [sub, activated = std::move(activated)](QMdiSubWindow *active) {
                         if (active == sub)
                             activated();
                     });
}

void BringForward(QWidget *window)
{
    auto *sub = qobject_cast<QMdiSubWindow *>(window->parentWidget());
    if (!sub) {
        window->show();
        window->raise();
        window->activateWindow();
        return;
    }
    // A minimised child window is restored first, so it comes back at its normal geometry before
    // it is made active.
    if (sub->isMinimized())
        sub->showNormal();
    sub->show();
    window->show();
    if (QMdiArea *area = sub->mdiArea())
        area->setActiveSubWindow(sub);
    sub->raise();
}

bool LastTrendWindow()
{
    // Both names are counted together: with one trend window and one manual-entry trend window
    // loaded the sum is 2, so neither is the last.
    return Forms::byName(TrendWindowName).size() + Forms::byName(METrendWindowName).size() == 1;
}

void SetNotesToolEnabled(MainWindowServices *mainWindow, bool enabled)
{
    if (CommandTool *tool = lifeTool(mainWindow, QStringLiteral("butNotepad")))
        tool->setEnabled(enabled);
}

void CloseSharedWindows(MainWindowServices *mainWindow, bool machinePlot)
{
    SetNotesToolEnabled(mainWindow, false);
    closeWidget(globals().DescriptionWindow.data());
    closeWidget(globals().NotesWindow.data());
    for (const QString &dialog : {TrendColoursName, METrendColoursName})
        for (QObject *window : Forms::byName(dialog))
            closeWidget(window);
    if (machinePlot)
        if (CommandTool *tool = lifeTool(mainWindow, QStringLiteral("butWArrMachinePlots")))
            tool->setVisible(false);
}

} // namespace TrendWindowLife
