#include "routes/forms/route_main_commands.h"

#include "routes/forms/frmRouteEdit.h"
#include "routes/forms/frmRouteFilter.h"
#include "routes/forms/frmRouteSetting.h"
#include "shell/forms/frmMain.h"

#include <QPointer>

namespace {

void showEditor(std::uint8_t typeRoute)
{
    frmRouteEdit::setTypeRoute(typeRoute);
    frmRouteEdit::ShowRouteEdit();
}

} // namespace

void InstallRouteCommands(frmMain &window)
{
    frmRouteSetting::InstallInDatabaseEditor();
    window.setCommandHandler(QStringLiteral("frmMain.ShowRouteEdit"),
                             [](const QString &) { showEditor(RouteEditor::EditRoutes); });
    window.setCommandHandler(QStringLiteral("frmMain.ShowFilterEdit"),
                             [](const QString &) { showEditor(RouteEditor::EditFilters); });
    QPointer<frmMain> main(&window);
    window.setCommandHandler(QStringLiteral("frmMain.ShowRouteFilter"), [main](const QString &) {
        if (main)
            frmRouteFilter::ShowRouteFilter(main);
    });
}
