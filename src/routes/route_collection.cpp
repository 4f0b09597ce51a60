/*
 * Maps a direction's stored collection fields to the panel's four choices and back, and builds the
 * texts of the two combo boxes. It also writes a choice to one direction or to every direction of
 * its machine. Save uses Take to derive the column values and runs its update as the callback of
 * AlarmLimits::SaveWithAlarmMark.
 */
#include "routes/route_collection.h"

#include "platform/sql/connection.h"

namespace RouteCollection {

namespace {

constexpr float RouteResolution = 0.5f;
constexpr qint16 RouteSamples = 8;

} // namespace

Choice Shown(const DirectionSettings &settings)
{
    Choice choice;
    // For example, RFmax 2000 is above 1600 but not above 3200, so it gives index 1 (3200 Hz).
    // Exactly 3200 also gives 1, and any value up to 1600 gives 0.
    choice.fmaxIndex = settings.RFmax > 3200 ? 2 : settings.RFmax > 1600 ? 1 : 0;
    // A NarrowAL4 of 750 gives index 1 (1000 Hz); 2500 or anything higher gives 3.
    choice.filterIndex = settings.NarrowAL4 > 2000   ? 3
                         : settings.NarrowAL4 > 1000 ? 2
                         : settings.NarrowAL4 > 500  ? 1
                                                     : 0;
    choice.collectBC = settings.RCollectBC;
    choice.collectEnvelope = settings.NarrowAL3 != 0;
    return choice;
}

void Take(const Choice &choice, DirectionSettings &settings)
{
    settings.RCollectBC = choice.collectBC;
    settings.NarrowAL3 = choice.collectEnvelope ? 1 : 0;
    // qBound keeps a bad index inside the tables: -1 reads as 0 and 7 as 3.
    settings.NarrowAL4 = FilterHz[qBound(0, choice.filterIndex, 3)];
    settings.RCollectTime = false;
    settings.RFmax = FmaxHz[qBound(0, choice.fmaxIndex, 2)];
    settings.RResolution = RouteResolution;
    settings.RSampleNos = RouteSamples;
    settings.RTransdID = 0;
}

QStringList FmaxTexts(int factor)
{
    QStringList texts;
    // With factor 60 the entries read 96000, 192000 and 384000.
    for (const float hz : FmaxHz)
        texts << QString::number(qint64(hz) * factor);
    return texts;
}

QStringList FilterTexts()
{
    QStringList texts;
    for (const float hz : FilterHz)
        texts << QString::number(qint64(hz));
    return texts;
}

SaveOutcome Save(Connection &connection, std::int32_t directionId, const Choice &choice,
                 bool wholeMachine)
{
    DirectionSettings values;
    Take(choice, values);
    int written = 0;
    SaveOutcome outcome = AlarmLimits::SaveWithAlarmMark(connection, [&](QString &failure) {
        QString which = QStringLiteral(" WHERE DirectionID = ?");
        QVariant id = directionId;
        if (wholeMachine) {
            // A machine that could not be read fails the save (the engine's reason), rather
            // than passing as a direction that is gone.
            const std::optional<qint32> machineId =
                AlarmLimits::MachineOfDirection(connection, directionId);
            if (!machineId) {
                failure = connection.lastError();
                return false;
            }
            which = QStringLiteral(
                " WHERE PointID IN (SELECT PointID FROM Point WHERE MachineID = ?)");
            id = *machineId;
            // A machine id of 0 or less clears the filter, so nothing is counted or updated and
            // the callback still returns true.
            if (*machineId <= 0)
                which.clear();
        }
        if (!which.isEmpty()) {
            // The matching rows are counted before the update, so the outcome can report how many
            // directions were written. An invalid count fails the callback and leaves failure
            // unset.
            const QVariant found =
                connection.scalar(QStringLiteral("SELECT COUNT(*) FROM Direction") + which, {id});
            if (!found.isValid())
                return false;
            written = found.toInt();
            if (!connection.exec(
                    QStringLiteral("UPDATE Direction SET RCollectBC = ?, RCollectTime = ?, "
                                   "RFmax = ?, RResolution = ?, RSampleNos = ?, RTransdID = ?, "
                                   "NarrowAL3 = ?, NarrowAL4 = ?")
                        + which,
                    {values.RCollectBC, values.RCollectTime, double(values.RFmax),
                     double(values.RResolution), int(values.RSampleNos), int(values.RTransdID),
                     int(values.NarrowAL3), double(values.NarrowAL4), id}))
                return false;
        }
        return true;
    });
    // The count is reported only when the whole save went through.
    if (outcome.saved)
        outcome.written = written;
    return outcome;
}

} // namespace RouteCollection
