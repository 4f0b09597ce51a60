/*
 * Turns one look at the shared alarm-status record into the tool states of the alarm band.
 * LookAtAlarmStatus reads the record and falls back to UnreadAlarmBandState when the read fails.
 * Otherwise it calls AlarmBandStateFor and advances the global LastAlarmUpdateSeen, so each new
 * stamp triggers one tree refresh.
 */
#include "measurements/alarm_band_state.h"

#include "platform/sql/connection.h"

#include "platform/vb/vbformat.h"
#include "shared/globals.h"
#include "shared/translation.h"

namespace modONLINE {

namespace {

QString updateRequired()
{
    return ModShare::TranslateMessage(QStringLiteral("Alarm status update required"), 363);
}

const QString UpToDateIcon = QStringLiteral("dialog-ok-apply");
const QString UpdateRequiredIcon = QStringLiteral("dialog-warning");

} // namespace

AlarmBandState AlarmBandStateFor(const std::optional<AlarmStatusRecord> &record,
                                 double lastUpdateSeen)
{
    AlarmBandState state;
    // With no row the button stays released with the update-required text, the date stays disabled
    // and blank, and refreshTrees stays false.
    if (!record) {
        state.refreshTooltip = updateRequired();
        state.refreshIcon = UpdateRequiredIcon;
        state.refreshCaption = state.refreshTooltip;
        return state;
    }

    state.refreshPressed = !record->FlagMustUpdate;
    state.refreshTooltip = state.refreshPressed
        ? ModShare::TranslateMessage(QStringLiteral("No any changes in alarm status"), 361)
        : updateRequired();
    state.refreshIcon = state.refreshPressed ? UpToDateIcon : UpdateRequiredIcon;
    state.refreshCaption = state.refreshTooltip;
    state.dateEnabled = true;
    // A LastUpdate of 0 leaves the date caption empty rather than showing day zero.
    if (record->LastUpdate != 0)
        state.dateCaption = VB::formatDate(record->LastUpdate, QStringLiteral("Medium Date"))
            + QLatin1Char('\n') + VB::formatDate(record->LastUpdate, QStringLiteral("Long Time"));
    // The comparison is exact, so any change of the stored stamp, earlier or later, asks for a
    // tree refresh.
    state.refreshTrees = record->LastUpdate != lastUpdateSeen;
    return state;
}

AlarmBandState UnreadAlarmBandState(const QString &why, bool locked)
{
    AlarmBandState state;
    const QString notRead = QStringLiteral("Alarm status not read");
    state.refreshCaption = notRead;
    state.refreshTooltip = notRead + QStringLiteral(": ") + why;
    state.refreshIcon = UpdateRequiredIcon;
    state.dateCaption = locked ? ModShare::TranslateMessage(
                                     QStringLiteral("Not read: the database is locked"), 10161)
                               : QStringLiteral("Not read");
    state.lockRefused = locked;
    return state;
}

AlarmBandState LookAtAlarmStatus(Connection &connection)
{
    QString failure;
    const std::optional<AlarmStatusRecord> record = ReadAlarmStatus(connection, &failure);
    // A failure text, not a null record, marks a failed read, because an empty table also gives
    // nullopt but leaves failure empty.
    if (!failure.isEmpty())
        return UnreadAlarmBandState(failure, connection.lastErrorIsLocked());
    double &seen = globals().LastAlarmUpdateSeen;
    AlarmBandState state = AlarmBandStateFor(record, seen);
    // refreshTrees is only true when a record was read, so record holds a value here.
    if (state.refreshTrees)
        seen = record->LastUpdate;
    return state;
}

} // namespace modONLINE
