#include "manualentry/forms/manual_entry_install.h"

#include "hierarchy/database_edit_levels.h"
#include "hierarchy/forms/database_edit_contributions.h"
#include "hierarchy/forms/frmDatabaseEdit.h"
#include "hierarchy/forms/frmDatabaseEdit_measurement_list.h"
#include "manualentry/forms/frmKeypad.h"
#include "manualentry/forms/frmMESetting.h"
#include "manualentry/forms/frmMETrend.h"
#include "manualentry/me_alarm.h"
#include "manualentry/me_value_list.h"
#include "manualentry/me_values.h"
#include "measurements/alarm_band_refresh.h"
#include "measurements/alarm_status.h"
#include "measurements/measurement_list.h"
#include "platform/views/forms/keyed_tree_view.h"
#include "platform/views/forms/list_items_view.h"
#include "platform/windows/prompter.h"
#include "shared/forms/main_window_services.h"
#include "shared/globals.h"
#include "shared/translation.h"

#include <QPushButton>
#include <QToolButton>
#include <memory>

namespace {

// The Delete command on the value list: asks once, then deletes the selected values in one
// transaction with the mark of the alarm status; a failure (a refused mark too) deletes none
// and says so.
void deleteSelectedValues(frmDatabaseEdit &editor)
{
    ListItems &list = editor.lvListView->list();
    Connection *connection = openMainConnection();
    const MsgResult answer = prompter().message(
        ModShare::TranslateMessage(QStringLiteral("Delete this measurement(s)"), 108)
            + QLatin1Char('?'),
        MsgButtons::YesNo, MsgIcon::Exclamation, 1);
    if (answer == MsgResult::Yes && connection) {
        QStringList doomed;
        for (const QString &key : list.keys())
            if (list.row(key).selected() && MeasurementListKey::parse(key).kind == QLatin1String("HP"))
                doomed << key;
        QString refusal;
        const bool deleted = inTransaction(*connection, [&] {
            for (const QString &key : doomed)
                if (!modManualEntry::DeleteMEValue(*connection, MeasurementListKey::parse(key).dataId)) {
                    refusal = connection->lastError();
                    return false;
                }
            if (!doomed.isEmpty() && !modONLINE::SetAlarmStatusMustUpdate(*connection)) {
                refusal = modONLINE::AlarmStatusRefusal(*connection);
                return false;
            }
            return true;
        });
        if (deleted && !doomed.isEmpty()) {
            for (const QString &key : doomed)
                list.remove(key);
            // A band that a lock kept from its record says "Not read" until its next refresh
            // reads it.
            std::ignore = modONLINE::RefreshAlarmStatus(editor.mainWindow().commandBar(), connection);
        } else if (!deleted) {
            prompter().message(!refusal.isEmpty() ? refusal : connection->lastError(),
                               MsgButtons::OK, MsgIcon::Critical, 1,
                               QStringLiteral("DeleteMEValue"));
        }
    }
    if (list.rowCount() == 0) {
        editor.cmdDelete->setEnabled(false);
        editor.cmdShow->setEnabled(false);
    }
    editor.lvListView->setFocus();
}

// A manual-entry point's values in the editor's list, with their delete.
class PointValues : public DatabaseEdit::ListContribution {
public:
    bool fill(frmDatabaseEdit &editor, std::int32_t pointId) override
    {
        // The list's clicks, keys and popup work for values as for measurements: its handlers
        // are made here too, in an editor that has shown no direction yet, or the list's
        // Delete would fall to the tree and offer the point itself.
        DatabaseEditMeasurementList::of(editor);
        Connection *connection = openMainConnection();
        return !connection
               || modManualEntry::FillMEListView(*connection, editor.lvListView->list(), pointId);
    }
    void deleteSelected(frmDatabaseEdit &editor) override { deleteSelectedValues(editor); }
};

// Show on a manual-entry point: its manual-entry trend window.
class PointTrendOpener : public DatabaseEdit::TrendOpener {
public:
    void showTrend(frmDatabaseEdit &editor, std::int32_t pointId) override
    {
        METrendWindows::ShowMETrendWindow(&editor.mainWindow(), pointId);
    }
};

} // namespace

void InstallManualEntry(MainWindowServices &window)
{
    modManualEntry::InstallAlarmJudge();
    // The handler lives in the main window, so the window outlives it.
    window.setCommandHandler(QStringLiteral("frmMain.ShowManualEntry"),
                             [&window](const QString &) { frmKeypad::ShowManualEntry(window); });
}

void AddManualEntryToDatabaseEditor(DatabaseEditContributions &contributions)
{
    frmMESetting::AddToDatabaseEditor(contributions);
    contributions.addList(DatabaseEdit::Level::ValuePoint, std::make_unique<PointValues>());
    contributions.addTrendOpener(DatabaseEdit::Level::ValuePoint, std::make_unique<PointTrendOpener>());
}
