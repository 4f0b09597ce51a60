/*
 * Builds the records a route load sends to the instrument and packs them into request frames.
 * Header fills record 0 with the register, database, route and item count. DirectionItem fills a
 * vibration direction from its names, newest overall and envelope values and alarm settings.
 * PointItem fills a temperature or speed point from its manual entry settings and newest value.
 * Each reader returns no record, with the reason in error when one is given, on a failed query or
 * an empty value instead of loading defaults. Pack writes one record in a fixed layout, and Fitted
 * keeps every text at its fixed width.
 */
#include "instrument/route_load_record.h"

#include "instrument/link/instrument_values.h"
#include "manualentry/me_settings.h"
#include "manualentry/me_values.h"
#include "measurements/direction_info.h"
#include "database/queries/row_limit.h"
#include "platform/sql/connection.h"
#include "shared/translation.h"

#include <cstring>

namespace RouteLoadRecords {

namespace {

// A number of a row; false for a Null or a text that is not one.
bool numberOf(const ResultSet &rows, const char *column, float &out)
{
    const QVariant v = rows.value(0, QLatin1String(column));
    if (v.isNull() || !v.isValid())
        return false;
    bool ok = false;
    // out is written even when the conversion fails; callers then treat the record as failed.
    out = float(v.toDouble(&ok));
    return ok;
}

// "Is the column 0?" as the collect settings are asked: Null is not 0.
bool isZero(const ResultSet &rows, const char *column)
{
    const QVariant v = rows.value(0, QLatin1String(column));
    // A Null setting therefore counts as not zero, and in DirectionItem turns its measure bit on.
    return !v.isNull() && v.isValid() && v.toDouble() == 0;
}

} // namespace

// Cuts to width characters or pads with spaces on the right: Fitted("Fan", 5) gives "Fan  " and
// Fitted("Compressor", 4) gives "Comp".
QString Fitted(const QString &name, int width)
{
    return name.left(width).leftJustified(width, QLatin1Char(' '));
}

// Record 0 reuses the name slots: the plant slot carries the register id and database name, the
// machine slot the route, and PointID the item count.
RouteLoadRecord Header(std::int32_t registerId, const QString &databaseName, std::int32_t routeId,
                       const QString &routeName, std::int32_t itemCount)
{
    RouteLoadRecord r;
    r.PlantID = registerId;
    r.PlantName = Fitted(databaseName, RouteLoadRecord::NameWidth);
    r.MachineID = routeId;
    r.MachineName = Fitted(routeName, RouteLoadRecord::NameWidth);
    r.PointID = itemCount;
    return r;
}

// Null counts as 0. The bounds are exclusive: 3200 gives 3, 1600 gives 2 and 3201 gives 4.
int FmaxClass(const QVariant &rFmax)
{
    const double f = rFmax.isNull() ? 0 : rFmax.toDouble();
    if (f > 3200)
        return 4;
    if (f > 1600)
        return 3;
    return 2;
}

// Only the exact values 1000, 2000 and 3000 map to 2, 3 and 4; Null and anything else give 1.
int FilterClass(const QVariant &narrowAL4)
{
    const double f = narrowAL4.isNull() ? 0 : narrowAL4.toDouble();
    if (f == 1000)
        return 2;
    if (f == 2000)
        return 3;
    if (f == 3000)
        return 4;
    return 1;
}

// Class 4 gives 7, class 3 gives 5, and any other class gives 2.
std::uint8_t FmaxCodeOf(int fmaxClass)
{
    return fmaxClass == 4 ? 7 : fmaxClass == 3 ? 5 : 2;
}

// Fails when the direction, its newest overall or envelope row, or its settings cannot be read, or
// when any value they need is Null.
std::optional<RouteLoadRecord> DirectionItem(Connection &connection, std::int32_t directionId,
                                             bool metric, QString *error)
{
    const auto info = modDatabase::GetDirectionInfo(connection, directionId, error);
    if (!info) {
        // A reason set by GetDirectionInfo is kept; only an empty one is replaced.
        if (error && error->isEmpty())
            *error = QStringLiteral("No direction %1").arg(directionId);
        return std::nullopt;
    }
    RouteLoadRecord r;
    r.PlantID = info->plantId;
    r.PlantName = Fitted(info->plantName, RouteLoadRecord::NameWidth);
    r.MachineID = info->machineId;
    r.MachineName = Fitted(info->machineName, RouteLoadRecord::NameWidth);
    r.PointID = info->pointId;
    r.PointName = Fitted(info->pointName, RouteLoadRecord::NameWidth);
    r.DirectionID = directionId;
    r.DirectionName = Fitted(info->directionName, RouteLoadRecord::NameWidth);

    const auto fail = [&](const QString &why) -> std::optional<RouteLoadRecord> {
        if (error)
            *error = why;
        return std::nullopt;
    };
    // Only the newest Data row with FlagByte 0 counts. With no such row, the last values stay as
    // RouteLoadRecord starts them.
    const auto overall = connection.query(
        modDatabase::LimitRows(QStringLiteral("SELECT TotalRMSA, TotalRMSV, TotalRMSD, BC FROM Data "
                                              "WHERE DirectionID = ? AND FlagByte = 0 "
                                              "ORDER BY MeasDate DESC"),
                               1, connection),
        {directionId});
    if (!overall)
        return fail(connection.lastError());
    if (!overall->isEmpty()) {
        float rmsd = 0;
        if (!numberOf(*overall, "TotalRMSA", r.LastAcceleration)
            || !numberOf(*overall, "TotalRMSV", r.LastVelocity)
            || !numberOf(*overall, "TotalRMSD", rmsd)
            || !numberOf(*overall, "BC", r.LastBearingCondition))
            return fail(QStringLiteral("A newest value of direction %1 is empty").arg(directionId));
        // Displacement is sent times 1000: a TotalRMSD of 0.025 goes out as 25.
        r.LastDisplacement = float(double(rmsd) * 1000.0);
    }
    const auto envelope = connection.query(
        modDatabase::LimitRows(QStringLiteral("SELECT TotalRMSA FROM EnvelopeData "
                                              "WHERE DirectionID = ? ORDER BY MeasDate DESC"),
                               1, connection),
        {directionId});
    if (!envelope)
        return fail(connection.lastError());
    // -1 marks a direction with no envelope row at all.
    r.LastEnvelope = -1.0f;
    if (!envelope->isEmpty() && !numberOf(*envelope, "TotalRMSA", r.LastEnvelope))
        return fail(QStringLiteral("The newest envelope of direction %1 is empty").arg(directionId));

    const auto settings = connection.query(
        QStringLiteral("SELECT AlarmUnit, AlarmAverage, RCollectBC, NarrowAL3, OverallD, OverallDg, "
                       "OverallW, OverallWg, NarrowAL1, NarrowAL2, RFmax, NarrowAL4 "
                       "FROM Direction WHERE DirectionID = ?"),
        {directionId});
    if (!settings)
        return fail(connection.lastError());
    if (settings->isEmpty())
        return fail(QStringLiteral("No direction %1").arg(directionId));
    // AlarmUnit picks the instrument unit code and which newest value goes out as LastValue. Units
    // 0 to 2 depend on metric: unit 2 gives 4 when metric and 19 otherwise.
    const int alarmUnit = settings->value(0, "AlarmUnit").toInt();
    switch (alarmUnit) {
    case 3:
        r.InstrumentUnit = 13;
        r.LastValue = r.LastAcceleration;
        break;
    case 0:
    case 1:
        r.InstrumentUnit = metric ? 1 : 16;
        r.LastValue = r.LastVelocity;
        break;
    case 2:
        r.InstrumentUnit = metric ? 4 : 19;
        r.LastValue = r.LastDisplacement;
        break;
    default:
        r.InstrumentUnit = 0;
        r.LastValue = 0;
    }
    // AlarmAverage 51 or 52 adds 1 or 2 to that code for any alarm unit: unit 2, metric, with
    // average 52 gives 6.
    switch (settings->value(0, "AlarmAverage").toInt()) {
    case 51: r.InstrumentUnit += 1; break;
    case 52: r.InstrumentUnit += 2; break;
    default: break;
    }
    // Bit 1 is always set; bits 2 and 4 follow RCollectBC and NarrowAL3.
    r.MeasureMask = 1;
    if (!isZero(*settings, "RCollectBC"))
        r.MeasureMask |= 2;
    if (!isZero(*settings, "NarrowAL3"))
        r.MeasureMask |= 4;
    r.UnitText = Fitted(ModShare::TranslateMessage(QStringLiteral("none"), 168),
                        RouteLoadRecord::UnitWidth);
    // NarrowAL1 fills the envelope warning and NarrowAL2 the envelope danger; a Null among the six
    // fails the direction.
    if (!numberOf(*settings, "OverallD", r.DangerLimitA)
        || !numberOf(*settings, "OverallDg", r.DangerLimitB)
        || !numberOf(*settings, "OverallW", r.WarningLimitA)
        || !numberOf(*settings, "OverallWg", r.WarningLimitB)
        || !numberOf(*settings, "NarrowAL1", r.EnvelopeWarning)
        || !numberOf(*settings, "NarrowAL2", r.EnvelopeDanger))
        return fail(QStringLiteral("A limit of direction %1 is empty").arg(directionId));
    const int fmax = FmaxClass(settings->value(0, "RFmax"));
    // The fmax class sits in the low bits, plus 8 times the filter class: RFmax 2000 and NarrowAL4
    // 2000 give 3 + 8 * 3 = 27, with FmaxCode 5.
    r.SpectrumSetup = std::uint8_t(fmax + 8 * FilterClass(settings->value(0, "NarrowAL4")));
    r.FmaxCode = FmaxCodeOf(fmax);
    return r;
}

std::optional<RouteLoadRecord> PointItem(Connection &connection, std::int32_t pointId, char kind,
                                         QString *error)
{
    // A point whose settings or newest value could not be read is not loaded with defaults or
    // zeros in their place: the load stops and says why.
    const auto fail = [&](const QString &reason) -> std::optional<RouteLoadRecord> {
        if (error)
            *error = reason;
        return std::nullopt;
    };
    const auto unread = [&](const QString &what) {
        return fail(QStringLiteral("The %1 of point %2 could not be read: %3")
                        .arg(what)
                        .arg(pointId)
                        .arg(connection.lastError()));
    };
    modManualEntry::PointPath path;
    // A failed read with no connection error means the point does not exist; otherwise the
    // connection's error is passed on.
    if (!modManualEntry::GetPointPath(connection, pointId, path))
        return connection.lastError().isEmpty() ? fail(QStringLiteral("No point %1").arg(pointId))
                                                : unread(QStringLiteral("names"));
    RouteLoadRecord r;
    r.PointID = pointId;
    // A point has no direction, so its own id fills the direction slot.
    r.DirectionID = pointId;
    r.PlantID = path.plantId;
    r.PlantName = Fitted(path.plantName, RouteLoadRecord::NameWidth);
    r.MachineID = path.machineId;
    r.MachineName = Fitted(path.machineName, RouteLoadRecord::NameWidth);
    r.PointName = Fitted(path.pointName, RouteLoadRecord::NameWidth);
    modManualEntry::ManualEntryPointSettings settings;
    if (!modManualEntry::GetMEPointSettings(connection, pointId, settings))
        return connection.lastError().isEmpty() ? fail(QStringLiteral("No point %1").arg(pointId))
                                                : unread(QStringLiteral("settings"));
    const QString unit = settings.UnitStr;
    // Temperature points get mask 8 and take their unit code from the second character of the unit
    // text: C gives 25, F gives 26 and anything else 0.
    if (kind == 'T') {
        r.DirectionName = Fitted(ModShare::TranslateMessage(QStringLiteral("Use IR Sensor"), 339),
                                 RouteLoadRecord::NameWidth);
        r.MeasureMask = 8;
        const QChar second = unit.size() > 1 ? unit.at(1) : QChar();
        r.InstrumentUnit = second == QLatin1Char('C') ? 25 : second == QLatin1Char('F') ? 26 : 0;
        r.Emissivity = settings.Z1;
    } else {
        r.DirectionName = Fitted(ModShare::TranslateMessage(QStringLiteral("Use speed Sensor"), 340),
                                 RouteLoadRecord::NameWidth);
        r.MeasureMask = 16;
        const QString upper = unit.toUpper();
        r.InstrumentUnit = upper == QLatin1String("HZ") ? 28 : upper == QLatin1String("RPM") ? 27 : 0;
    }
    r.UnitText = Fitted(unit, RouteLoadRecord::UnitWidth);
    // A failed read shows only through the connection's last error after the call.
    r.LastValue = modManualEntry::GetLastMEValue(connection, pointId);
    if (!connection.lastError().isEmpty())
        return unread(QStringLiteral("newest value"));
    r.DangerLimitA = settings.AHiD;
    r.DangerLimitB = settings.ALoD;
    r.WarningLimitA = settings.AHiW;
    r.WarningLimitB = settings.ALoW;
    // Points carry a fixed spectrum setup of 1 and fmax code 2.
    r.SpectrumSetup = 1;
    r.FmaxCode = 2;
    return r;
}

// Writes the fields in this order: the record number as 16 bits, four id and name pairs, the unit
// and mask bytes, the unit text, fourteen singles, the spectrum setup between two zero longs, 80
// reserved bytes, three bytes ending in the fmax code, and the "###" marker. Names are fitted
// again here, so a record built elsewhere still keeps the layout.
void Pack(const RouteLoadRecord &r, InstrumentFrame &request)
{
    using modDRAVONTransfer::SendCursor;
    SendCursor c(request);
    const QChar terminator(0);
    c.PutInteger(std::int16_t(r.RecordNo));
    for (const auto &[id, name] : {std::pair{r.PlantID, r.PlantName}, {r.MachineID, r.MachineName},
                                   {r.PointID, r.PointName}, {r.DirectionID, r.DirectionName}}) {
        c.PutLong(id);
        // Each text is followed by one NUL character.
        c.PutText(Fitted(name, RouteLoadRecord::NameWidth) + terminator);
    }
    c.PutByte(r.InstrumentUnit);
    c.PutByte(r.MeasureMask);
    c.PutText(Fitted(r.UnitText, RouteLoadRecord::UnitWidth) + terminator);
    // The envelope danger goes before the warning, and the thirteenth value is always 0.
    for (float v : {r.DangerLimitA, r.DangerLimitB, r.WarningLimitA, r.WarningLimitB,
                    r.EnvelopeDanger, r.EnvelopeWarning, r.LastAcceleration, r.LastVelocity,
                    r.LastDisplacement, r.LastValue, r.Emissivity, r.LastBearingCondition, 0.0f,
                    r.LastEnvelope})
        c.PutSingle(v);
    c.PutLong(0);
    c.PutByte(r.SpectrumSetup);
    c.PutLong(0);
    // The reserved block is written as zeros, whatever the request held before.
    std::memset(request.Data.data() + c.position(), 0, 80);
    c.Skip(80);
    c.PutByte(0);
    c.PutByte(0);
    c.PutByte(r.FmaxCode);
    c.PutText(QStringLiteral("###") + terminator);
    c.PutByte(0);
    // Length is the fixed record size, not the cursor position.
    request.Length = RouteLoadRecord::Size;
}

} // namespace RouteLoadRecords
