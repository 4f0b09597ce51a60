// The record of a route sent to the instrument, one per load-record request: the header that
// names the database and the route, and one item per measurement to take (a direction, a
// temperature point or a speed point), each built from the database and packed into 242 bytes.
#pragma once

#include "instrument/link/instrument_frame.h"

#include <QString>
#include <cstdint>
#include <optional>

class Connection;

struct RouteLoadRecord {
    static constexpr int NameWidth = 15;
    static constexpr int UnitWidth = 4;
    static constexpr int Size = 242;

    std::int32_t RecordNo = 0;
    std::int32_t PlantID = 0;
    QString PlantName = QString(NameWidth, QChar(0));
    std::int32_t MachineID = 0;
    QString MachineName = QString(NameWidth, QChar(0));
    std::int32_t PointID = 0;
    QString PointName = QString(NameWidth, QChar(0));
    std::int32_t DirectionID = 0;
    QString DirectionName = QString(NameWidth, QChar(0));
    std::uint8_t InstrumentUnit = 0;
    std::uint8_t MeasureMask = 0;
    QString UnitText = QString(UnitWidth, QChar(0));
    float DangerLimitA = 0;
    float DangerLimitB = 0;
    float WarningLimitA = 0;
    float WarningLimitB = 0;
    float EnvelopeDanger = 0;
    float EnvelopeWarning = 0;
    float LastAcceleration = 0;
    float LastVelocity = 0;
    float LastDisplacement = 0;
    float LastValue = 0;
    float Emissivity = 0;
    float LastBearingCondition = 0;
    float LastEnvelope = 0;
    std::uint8_t SpectrumSetup = 0;
    std::uint8_t FmaxCode = 2;
};

namespace RouteLoadRecords {

// A name cut or padded with blanks to `width` characters.
QString Fitted(const QString &name, int width);

// The header: the database's registration number and name, the route and the item count.
RouteLoadRecord Header(std::int32_t registerId, const QString &databaseName, std::int32_t routeId,
                       const QString &routeName, std::int32_t itemCount);

// The item of a direction: names from the hierarchy, newest values, limits and collection
// settings. nullopt, with the reason in *error, when the direction cannot be read.
[[nodiscard]] std::optional<RouteLoadRecord> DirectionItem(Connection &connection,
                                                           std::int32_t directionId, bool metric,
                                                           QString *error);

// The item of a temperature ('T') or speed ('Z') point.
[[nodiscard]] std::optional<RouteLoadRecord> PointItem(Connection &connection, std::int32_t pointId,
                                                       char kind, QString *error);

// Frequency class of the route's top frequency (2, 3 or 4), bearing-condition filter class (1 to
// 4) and the instrument's code of the frequency class.
int FmaxClass(const QVariant &rFmax);
int FilterClass(const QVariant &narrowAL4);
std::uint8_t FmaxCodeOf(int fmaxClass);

// Writes the 242 data bytes of the record into the request (the rest of its data untouched)
// and sets the request's length.
void Pack(const RouteLoadRecord &record, InstrumentFrame &request);

} // namespace RouteLoadRecords
