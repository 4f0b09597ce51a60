#include "trends/forms/trend_contributions.h"

#include "hierarchy/forms/database_edit_contributions.h"
#include "hierarchy/forms/frmDatabaseEdit.h"
#include "trends/forms/frmTrend.h"
#include "trends/trend_commands.h"

#include <memory>

namespace {

// Show on a direction: its trend window, brought forward when it is open already.
class DirectionTrendOpener : public DatabaseEdit::TrendOpener {
public:
    void showTrend(frmDatabaseEdit &editor, std::int32_t directionId) override
    {
        Trends::ShowTrendWindow(&editor.mainWindow(), directionId);
    }
};

} // namespace

void AddTrendsToDatabaseEditor(DatabaseEditContributions &contributions)
{
    contributions.addTrendOpener(DatabaseEdit::Level::Direction,
                                 std::make_unique<DirectionTrendOpener>());
    // What the editor changed (names, limits, deleted measurements) shows in the trend windows.
    contributions.addCommand(DatabaseEdit::Command::RefreshTrendWindows,
                             DatabaseEdit::commandRunning(
                                 [](frmDatabaseEdit &) { MainCommands::RefreshAllForms(); }));
}
