#include "hierarchy/cascade_deletes.h"

#include "database/schema/busy_pointer.h"
#include "hierarchy/hierarchy_transaction.h"
#include "platform/connection.h"

namespace modDatabase {

namespace {

QString number(std::int32_t id) { return QString::number(id); }

// The ids of a snapshot; nullopt when the read fails.
std::optional<QVector<std::int32_t>> childIds(Connection &connection, const QString &sql)
{
    const auto rows = connection.query(sql);
    if (!rows)
        return std::nullopt;
    QVector<std::int32_t> ids;
    for (int r = 0; r < rows->size(); ++r)
        ids << rows->value(r, 0).toInt();
    return ids;
}

using Cascade = bool (*)(Connection &, std::int32_t, bool &);

// One level of the cascade: its children go first, through the level below, then the rows of
// other tables that refer to the item, then the item's own row (`deleted` tells whether there
// was one).
struct Level {
    const char *childSelect;   // the ids of the children; null for a level without any
    Cascade deleteChild;
    QStringList referring;     // statements the id is appended to
    const char *table;
    const char *idColumn;
    const char *ownDelete;
};

bool deleteLevel(Connection &connection, const Level &level, std::int32_t id, bool &deleted)
{
    const QString n = number(id);
    if (level.childSelect) {
        const auto children = childIds(connection, QString::fromLatin1(level.childSelect) + n);
        if (!children)
            return false;
        for (std::int32_t child : *children) {
            bool ignored = false;
            if (!level.deleteChild(connection, child, ignored))
                return false;
        }
    }
    for (const QString &statement : level.referring)
        if (!connection.exec(statement + n))
            return false;
    const auto count = connection.query(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE %2 = %3")
                                            .arg(QString::fromLatin1(level.table),
                                                 QString::fromLatin1(level.idColumn), n));
    if (!count || !connection.exec(QString::fromLatin1(level.ownDelete) + n))
        return false;
    deleted = count->value(0, 0).toInt() == 1;
    return true;
}

// A direction's measurements go with it: the spectra, the time signals (those of a spectrum's
// date and the ones without a spectrum alike) and the envelope values.
bool deleteDirection(Connection &connection, std::int32_t id, bool &deleted)
{
    static const Level level{nullptr, nullptr,
                             {QStringLiteral("DELETE FROM Data WHERE DirectionID="),
                              QStringLiteral("DELETE FROM TimeSignalData WHERE DirectionID="),
                              QStringLiteral("DELETE FROM EnvelopeData WHERE DirectionID="),
                              QStringLiteral(" DELETE FROM GDirection WHERE DirectionId="),
                              QStringLiteral(" DELETE FROM RDirection WHERE DirectionId=")},
                             "Direction", "DirectionID", " DELETE FROM Direction WHERE DirectionId="};
    return deleteLevel(connection, level, id, deleted);
}

bool deletePoint(Connection &connection, std::int32_t id, bool &deleted)
{
    static const Level level{"SELECT DirectionID FROM Direction WHERE PointID=", deleteDirection,
                             {QStringLiteral("DELETE FROM MEData WHERE PointID ="),
                              QStringLiteral("DELETE FROM RPoint WHERE PointID =")},
                             "Point", "PointID", "DELETE FROM Point WHERE PointID ="};
    return deleteLevel(connection, level, id, deleted);
}

bool deleteMachine(Connection &connection, std::int32_t id, bool &deleted)
{
    static const Level level{"SELECT PointID FROM Point WHERE MachineID=", deletePoint,
                             {QStringLiteral("DELETE FROM RMachine WHERE MachineID ="),
                              QStringLiteral("DELETE FROM GMachine WHERE MachineID ="),
                              QStringLiteral("DELETE FROM NotePad WHERE MachineID ="),
                              QStringLiteral("DELETE FROM MachDesc WHERE MachineID =")},
                             "Machine", "MachineID", "DELETE FROM Machine WHERE MachineID ="};
    return deleteLevel(connection, level, id, deleted);
}

bool deletePlant(Connection &connection, std::int32_t id, bool &deleted)
{
    static const Level level{"SELECT MachineID FROM Machine WHERE PlantID=", deleteMachine,
                             {QStringLiteral("DELETE FROM RPlant WHERE PlantID ="),
                              QStringLiteral("DELETE FROM GPlant WHERE PlantID =")},
                             "Plant", "PlantID", "DELETE FROM Plant WHERE PlantID ="};
    return deleteLevel(connection, level, id, deleted);
}

HierarchyResult deleteWhole(Connection &connection, std::int32_t id, Cascade cascade)
{
    BusyPointer busy;
    return runHierarchyChange(connection, [&](HierarchyResult &result) {
        return cascade(connection, id, result.done);
    });
}

} // namespace

HierarchyResult DeletePlant(Connection &connection, std::int32_t plantId)
{
    return deleteWhole(connection, plantId, deletePlant);
}

HierarchyResult DeleteMachine(Connection &connection, std::int32_t machineId)
{
    return deleteWhole(connection, machineId, deleteMachine);
}

HierarchyResult DeletePoint(Connection &connection, std::int32_t pointId)
{
    return deleteWhole(connection, pointId, deletePoint);
}

HierarchyResult DeleteDirection(Connection &connection, std::int32_t directionId)
{
    return deleteWhole(connection, directionId, deleteDirection);
}

bool DeletePointInOpenTransaction(Connection &connection, std::int32_t pointId, bool &deleted)
{
    deleted = false;
    return deletePoint(connection, pointId, deleted);
}

} // namespace modDatabase
