/*
 * Builds the rows the machine copy tests compare. fillSource adds a plant with two machines and
 * gives the copied one a picture, a description, two notes, four points with Z2ID references,
 * three directions and measurements in Data, TimeSignalData and EnvelopeData, counting in
 * SourceMachine the rows a copy should carry. fillDestination adds a plant with machines, points
 * and directions of its own, so the destination's new ids differ from the source's. Every add and
 * statement goes through mustAdd or mustExec, which turn a failure into a test failure and let the
 * filling go on.
 */
#include "templates/machine_copy_fixture.h"

#include "hierarchy/hierarchy_records.h"

#include <gtest/gtest.h>

namespace MachineCopyFixture {

namespace {

// The id is read after the add has set it (the arguments of a call are evaluated in any order).
std::int32_t mustAdd(const modDatabase::HierarchyResult &result, const std::int32_t &id)
{
    // A failed add only fails the test; the id is returned whatever it then holds.
    EXPECT_TRUE(result.done) << result.error.toStdString();
    return id;
}

void mustExec(Connection &db, const QString &sql, const QVariantList &params = {})
{
    // The message carries the statement and the connection's last error, so a failing insert names
    // itself.
    EXPECT_TRUE(db.exec(sql, params)) << sql.toStdString() << ": " << db.lastError().toStdString();
}

// One measurement row of a table, with an image of its own or Null on every third row.
void addMeasurement(Connection &db, const QString &table, std::int32_t directionId,
                    std::int32_t pointId, double date, bool reference, int n)
{
    // Data keeps its image in Specdata, the other tables in a column named like the table:
    // TimeSignalData rows fill TimeSignalData.
    const QString image = table == QLatin1String("Data") ? QStringLiteral("Specdata") : table;
    // The null is typed as a byte array so the bound column stays NULL. Example: n = 3 gives NULL,
    // n = 4 gives 64 + 4 = 68 bytes of 'E'.
    const QVariant bytes = n % 3 == 0 ? QVariant(QMetaType(QMetaType::QByteArray))
                                      : QVariant(QByteArray(64 + n % 7, char('A' + n % 26)));
    mustExec(db,
             QStringLiteral("INSERT INTO %1 (DirectionID, PointID, MeasDate, TransDate, "
                            "TotalRMSV, BaseLine, MeasSpeed, Unit, FlagKey, %2) "
                            "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)")
                 .arg(table, image),
             {directionId, pointId, date, date + 0.5, 1.25 + n * 0.01, reference ? 1 : 0,
              1480.5, QStringLiteral("mm/s"), QString::number(n), bytes});
}

} // namespace

QByteArray picture()
{
    // The length 6 keeps the embedded zero byte that a plain C string would end at; with the loop
    // the picture is 306 bytes.
    QByteArray bytes("BM\0\1\2\3", 6);
    for (int i = 0; i < 300; ++i)
        bytes.append(char(i * 7));
    return bytes;
}

SourceMachine fillSource(Connection &db, int days)
{
    using namespace modDatabase;
    SourceMachine m;
    // One variable receives every new id; each mustAdd reads it right after its own add.
    std::int32_t id = 0;
    m.plantId = mustAdd(AddPlant(db, QStringLiteral("Plant A"), id), id);
    m.otherMachineId = mustAdd(AddMachine(db, m.plantId, QStringLiteral("Other"), id), id);
    // A point on the other machine, kept as the target of the third point's reference leaving the
    // copied machine.
    const std::int32_t foreignPoint =
        mustAdd(AddPoint(db, m.otherMachineId, QStringLiteral("Elsewhere"), id, 0), id);
    m.machineId = mustAdd(AddMachine(db, m.plantId, QStringLiteral("Fan \"1\""), id), id);
    // Settings are given non-default values so a column left out of the copy shows as a
    // difference; TreeOrder 7 is the place the ordering test names.
    mustExec(db,
             QStringLiteral("UPDATE Machine SET Note = ?, ValueRPM = ?, TreeOrder = ?, "
                            "FlagAlarm = ?, MachPicture = ?, LblRPM = ? WHERE MachineID = ?"),
             {QStringLiteral("Short note"), 1485.5, 7, 2, picture(), QStringLiteral("Main"),
              m.machineId});
    mustExec(db, QStringLiteral("INSERT INTO MachDesc (MachineID, Description) VALUES (?, ?)"),
             {m.machineId, QStringLiteral("{\\rtf1 The description}")});
    mustExec(db,
             QStringLiteral("INSERT INTO NotePad (MachineID, NoteDate, FlagLogic, FlagLong, "
                            "FlagByte, Notes) VALUES (?, ?, ?, ?, ?, ?)"),
             {m.machineId, 45000.75, 1, 5, 2, QStringLiteral("{\\rtf1 first}")});
    mustExec(db,
             QStringLiteral("INSERT INTO NotePad (MachineID, NoteDate, FlagLogic, FlagLong, "
                            "FlagByte, Notes) VALUES (?, ?, ?, ?, ?, ?)"),
             {m.machineId, 45010.0, 0, 0, 0, QStringLiteral("{\\rtf1 second}")});

    // The kind passed to AddPoint for each of the four points; the first and last share kind 0.
    const std::uint8_t kinds[] = {0, 1, 2, 0};
    const char *names[] = {"Motor DE", "Oil level", "Bearing temperature", "Fan NDE"};
    for (int i = 0; i < 4; ++i)
        m.points << mustAdd(AddPoint(db, m.machineId, QString::fromLatin1(names[i]), id, kinds[i]),
                            id);
    // The first two refer to each other, the third to a point of another machine, the last to
    // none.
    const std::int32_t references[] = {m.points[1], m.points[0], foreignPoint, 0};
    // Example: i = 0..3 gives TreeOrder 10, 9, 8, 7, FlagAlarm 0..3 and CoefBPFO1 3.5..6.5.
    for (int i = 0; i < 4; ++i)
        mustExec(db,
                 QStringLiteral("UPDATE Point SET Z2ID = ?, TreeOrder = ?, FlagAlarm = ?, "
                                "BearType1 = ?, CoefBPFO1 = ? WHERE PointID = ?"),
                 {references[i], 10 - i, i % 4, QStringLiteral("6205"), 3.5 + i, m.points[i]});

    // Two directions under the first point and one under the fourth; the second and third points
    // have none.
    m.directions << mustAdd(AddDirection(db, m.points[0], QStringLiteral("H"), id), id)
                 << mustAdd(AddDirection(db, m.points[0], QStringLiteral("V"), id), id)
                 << mustAdd(AddDirection(db, m.points[3], QStringLiteral("A"), id), id);
    for (int i = 0; i < m.directions.size(); ++i)
        mustExec(db,
                 QStringLiteral("UPDATE Direction SET FlagAlarm = ?, TreeOrder = ? "
                                "WHERE DirectionID = ?"),
                 {i + 1, 20 + i, m.directions[i]});

    // Manual-entry values on the manual and temperature points, and stray ones on a vibration
    // point, which are never copied.
    for (int p = 0; p < 3; ++p)
        for (int n = 0; n < 5; ++n) {
            // Five values on each of the first three points, the first of each marked as BaseLine.
            mustExec(db,
                     QStringLiteral("INSERT INTO MEData (PointID, MeasDate, TransDate, MEValue, "
                                    "BaseLine) VALUES (?, ?, ?, ?, ?)"),
                     {m.points[p], 45000.0 + n, 45000.5 + n, 20.5 + n, n == 0 ? 1 : 0});
            // Only points 1 and 2 count, so meRows ends at 2 × 5 = 10.
            if (p > 0)
                ++m.meRows;
        }

    // n runs across all three tables, so every measurement row gets its own FlagKey and image; the
    // failure test names one row by it.
    int n = 0;
    // All measurement inserts run in one transaction; the lambda returns true for it to be kept.
    EXPECT_TRUE(inTransaction(db, [&] {
    for (int d = 0; d < m.directions.size(); ++d) {
        // Directions 0 and 1 belong to the first point and direction 2 to the fourth, as added
        // above.
        const std::int32_t pointId = d < 2 ? m.points[0] : m.points[3];
        for (int day = 0; day < days; ++day)
            for (int half = 0; half < 2; ++half) {
                // One Data reference row a direction, on day 3; with fewer than 4 days Data holds
                // none.
                const bool reference = day == 3 && half == 0;
                addMeasurement(db, QStringLiteral("Data"), m.directions[d], pointId,
                               45000.0 + day + half * 0.5, reference, n++);
                ++m.dataRows;
                m.referenceRows += reference;
            }
        // Three rows each in TimeSignalData and EnvelopeData a direction; k = 1 and k = 2 mark two
        // references. With 5 days: dataRows 3 × 10 = 30, referenceRows 3 × (1 + 2) = 9.
        for (int k = 0; k < 3; ++k) {
            addMeasurement(db, QStringLiteral("TimeSignalData"), m.directions[d], pointId,
                           45100.0 + k, k == 1, n++);
            addMeasurement(db, QStringLiteral("EnvelopeData"), m.directions[d], pointId,
                           45100.0 + k, k == 2, n++);
            m.referenceRows += (k == 1) + (k == 2);
        }
    }
    return true;
    }));
    return m;
}

std::int32_t fillDestination(Connection &db)
{
    using namespace modDatabase;
    std::int32_t id = 0;
    const std::int32_t plantId = mustAdd(AddPlant(db, QStringLiteral("Receiving plant"), id), id);
    const std::int32_t machineId =
        mustAdd(AddMachine(db, plantId, QStringLiteral("Already there"), id), id);
    // A second machine whose id is not kept; the ordering test sets its TreeOrder by name.
    mustAdd(AddMachine(db, plantId, QStringLiteral("Spare"), id), id);
    // Five points, each with a direction, so the destination's next point and direction ids lie
    // beyond these.
    for (int i = 0; i < 5; ++i) {
        const std::int32_t pointId =
            mustAdd(AddPoint(db, machineId, QStringLiteral("P%1").arg(i), id, 0), id);
        mustAdd(AddDirection(db, pointId, QStringLiteral("D"), id), id);
    }
    return plantId;
}

} // namespace MachineCopyFixture
