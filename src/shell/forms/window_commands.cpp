#include "shell/forms/window_commands.h"

#include "platform/windows/forms/child_frame.h"
#include "platform/windows/forms/mdi_scrolling.h"
#include "platform/windows/forms_registry.h"
#include "platform/system/program_folder.h"
#include "platform/windows/prompter.h"
#include "shell/child_window_arrangement.h"
#include "shell/forms/frmAbout.h"
#include "shared/action_lock_wait.h"
#include "trends/trend_command_target.h"
#include "trends/trend_commands.h"
#include "shared/translation.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QProcess>
#include <algorithm>

namespace MainCommands {

namespace {

// The widget that carries a loaded window's frame: its sub-window when it is a child window.
QWidget *frameOf(QObject *window)
{
    auto *widget = qobject_cast<QWidget *>(window);
    return widget ? ChildFrame::frameOf(widget) : nullptr;
}

// Every loaded window but the main window, as frames.
QList<QPointer<QWidget>> loadedFrames()
{
    QList<QPointer<QWidget>> frames;
    for (QObject *window : Forms::all()) {
        if (Forms::nameOf(window) == QLatin1String("frmMain"))
            continue;
        if (QWidget *frame = frameOf(window))
            frames.append(frame);
    }
    return frames;
}

void restoreWhere(const QList<QPointer<QWidget>> &frames, Qt::WindowState state)
{
    for (const QPointer<QWidget> &frame : frames) {
        if (frame && frame->windowState().testFlag(state))
            frame->showNormal();
    }
}

struct PlotWindow {
    std::int32_t nrOrder;
    QPointer<QWidget> frame;
};

QList<PlotWindow> plotWindows()
{
    QList<PlotWindow> plots;
    for (QObject *window : Forms::all()) {
        const QString name = Forms::nameOf(window);
        if (name != TrendWindowName && name != METrendWindowName)
            continue;
        auto *trend = dynamic_cast<TrendCommandTarget *>(window);
        QWidget *frame = frameOf(window);
        if (trend && frame && trend->IsTrendSpectrum())
            plots.append({trend->NrOrder(), frame});
    }
    return plots;
}

} // namespace

QObject *ActiveChild(const QMdiArea &area)
{
    QMdiSubWindow *sub = area.currentSubWindow();
    return sub ? sub->widget() : nullptr;
}

void ArrangeCascade(QMdiArea &area)
{
    area.cascadeSubWindows();
}

void ArrangeTiled(QMdiArea &area, Qt::Orientation orientation)
{
    QList<QMdiSubWindow *> windows = area.subWindowList(QMdiArea::StackingOrder);
    std::reverse(windows.begin(), windows.end());
    windows.erase(std::remove_if(windows.begin(), windows.end(),
                                 [](QMdiSubWindow *sub) {
                                     return !sub->isVisible() || sub->isMinimized();
                                 }),
                  windows.end());
    const auto tile = [&](const QRect &inside) {
        const QList<QRect> places = TileBands(inside, int(windows.size()), orientation);
        for (int i = 0; i < windows.size(); ++i) {
            if (windows[i]->isMaximized())
                windows[i]->showNormal();
            windows[i]->setGeometry(places[i]);
        }
    };
    // Tiled, the windows fit in the area, so the scroll bars that windows beyond its edges
    // brought up go: the tiles take the area's whole inside. Where a scroll bar stays (for a
    // minimised window beyond an edge), they are tiled again in the view it leaves.
    tile(QRect(QPoint(0, 0), area.contentsRect().size()));
    // The area shows or hides its scroll bars in a queued call.
    QCoreApplication::sendPostedEvents(&area, QEvent::MetaCall);
    if (area.viewport()->size() != area.contentsRect().size())
        tile(area.viewport()->rect());
}

void ArrangeMachinePlots(QMdiArea &area)
{
    const QList<PlotWindow> plots = plotWindows();
    std::vector<std::int32_t> orders;
    for (const PlotWindow &plot : plots)
        orders.push_back(plot.nrOrder);

    const QList<QPointer<QWidget>> frames = loadedFrames();
    restoreWhere(frames, Qt::WindowMaximized);
    restoreWhere(frames, Qt::WindowMinimized);

    // The column begins at the top of the area as it stands unscrolled; what it leaves below
    // the area's edge the area's scroll bar reaches.
    MdiScrolling::scrollToOrigin(area);
    // One size for the whole column: the area's inside whether or not the column's length
    // brings up a scroll bar.
    const QSize size = MachinePlotSize(area.contentsRect().size());
    int top = 0;
    // A plot drawn at its new size may read the database: a lock of another program costs the
    // arrangement one wait, not one per plot.
    ActionLockWait lockWait;
    for (int index : MachinePlotOrder(orders)) {
        // Events run between two placements: a plot window closed meanwhile is passed over.
        QWidget *frame = plots[index].frame;
        if (!frame)
            continue;
        frame->setGeometry(0, top, size.width(), size.height());
        top += frame->height();
        lockWait.afterStep();
        QCoreApplication::processEvents();
    }
}

namespace {

QString loaderFile()
{
    return ProgramFolder::path() + QStringLiteral("/brennik");
}

} // namespace

bool LoaderPresent()
{
    const QFileInfo info(loaderFile());
    return info.isFile() && info.isExecutable();
}

void ShowTransfer_LOADER()
{
    // The program may have gone since its command was installed.
    if (LoaderPresent())
        QProcess::startDetached(loaderFile(), {}, ProgramFolder::path());
}

void ShowAbout(QWidget *owner)
{
    frmAbout about(owner);
    about.exec();
}

} // namespace MainCommands
