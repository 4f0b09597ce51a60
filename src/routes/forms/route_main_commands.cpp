/*
 * Registers three main-window command handlers by name. Two of them set the route editor's mode
 * (routes or filters) and open it; the third shows the active-filter dialog.
 */
#include "routes/forms/route_main_commands.h"

#include "routes/forms/frmRouteEdit.h"
#include "routes/forms/frmRouteFilter.h"
#include "shared/forms/main_window_services.h"

namespace {

void showEditor(MainWindowServices &window, std::uint8_t typeRoute)
{
    // The mode is set first because ShowRouteEdit is given only the window.
    frmRouteEdit::setTypeRoute(typeRoute);
    frmRouteEdit::ShowRouteEdit(window);
}

} // namespace

void InstallRouteCommands(MainWindowServices &window)
{
    // The handlers live in the main window, so the window outlives them.
    window.setCommandHandler(QStringLiteral("frmMain.ShowRouteEdit"), [&window](const QString &) {
        showEditor(window, RouteEditor::EditRoutes);
    });
    window.setCommandHandler(QStringLiteral("frmMain.ShowFilterEdit"), [&window](const QString &) {
        showEditor(window, RouteEditor::EditFilters);
    });
    window.setCommandHandler(QStringLiteral("frmMain.ShowRouteFilter"), [&window](const QString &) {
        frmRouteFilter::ShowRouteFilter(window);
    });
}
