#include "shell/forms/composition.h"

#include "hierarchy/forms/frmAlarmSetting.h"
#include "hierarchy/forms/frmDatabaseEdit_measurement_list.h"
#include "manualentry/forms/manual_entry_install.h"
#include "manualentry/me_transfer_values.h"
#include "routes/forms/frmRouteSetting.h"
#include "templates/forms/template_contributions.h"
#include "trends/forms/trend_contributions.h"

#include <array>

std::span<const DatabaseEditPart> DatabaseEditParts()
{
    static constexpr std::array<DatabaseEditPart, 6> parts{
        // A direction: its alarm-limit panel and its route-settings panel.
        &frmAlarmSetting::AddToDatabaseEditor,
        &frmRouteSetting::AddToDatabaseEditor,
        // A direction's measurements in the list, with their delete.
        &AddDatabaseEditMeasurementList,
        // A direction's trend window; the trend windows read again as the editor closes.
        &AddTrendsToDatabaseEditor,
        // A manual-entry point: its settings panel, its values and its trend window.
        &AddManualEntryToDatabaseEditor,
        // A machine: copy and paste through the template library, the picture zoom.
        &AddTemplatesToDatabaseEditor,
    };
    return parts;
}

void ComposeContributions(ProgramContributions &contributions)
{
    for (const DatabaseEditPart part : DatabaseEditParts())
        part(contributions.databaseEdit);
    // The transfer report's temperature and speed points are manual entry's.
    contributions.transferPoints = std::make_unique<modManualEntry::TransferValuesReader>();
}
