// Everything a trend of one measuring direction needs, read in one call: the newest overall,
// bearing-condition and envelope values, each point with its alarm colour and word, and the
// direction's limits, units and detector.
#pragma once

#include <QString>
#include <QVector>
#include <QtGlobal>

// One point of a trend.
struct TrendRecord {
    double MeasDate = 0;      // day number with the time as fraction
    float Value = 0;          // overall value in display units, BC in g, or envelope in gE
    bool Baseline = false;    // the row is the direction's baseline measurement
    qint32 DataID = 0;        // key of the row in Data or EnvelopeData
    qint32 Colour = 0;        // AlarmColourNone, ...Ok, ...Warning or ...Danger
    QString AlarmText;        // translated alarm word; empty without limits
    double TransDate = 0;     // transfer date-time of the row
};

// The three arrays hold positions 0 to count: position 1 is the oldest point, position count
// the newest, position 0 is cleared and unused. An array whose table has no row for the
// direction is left as the caller passed it, with its count 0.
struct TrendData {
    // In: the most Data rows to read, 0 for all; out: the number read.
    qint32 OverallCount = 0;
    QVector<TrendRecord> OverallTrend;
    // Always the OverallCount returned: the same Data rows with their bearing-condition value.
    qint32 BCCount = 0;
    QVector<TrendRecord> BCTrend;
    float OverallMax = 0;     // largest overall value read; left as passed when none
    float BCMax = 0;
    QString DetectorName;     // of the overall values; left as passed when none
    QString UnitName;
    // The direction's limits, unit and detector as stored (a missing direction gives zeros).
    float OverallW = 0;
    float OverallD = 0;
    float OverallWg = 0;
    float OverallDg = 0;
    quint8 AlarmUnit = 0;
    quint8 AlarmAverage = 0;
    // In: the most EnvelopeData rows to read, 0 for all; out: the number read.
    qint32 EnvelopeCount = 0;
    QVector<TrendRecord> EnvelopeTrend;
    float EnvelopeMax = 0;
    float EnvelopeWarning = 0;   // NarrowAL1, or 9999 when not set
    float EnvelopeDanger = 0;    // NarrowAL2, or 9999 when not set
};

class Connection;

namespace modDatabase {

// Reads the newest complete Data rows (FlagByte 0, units 0 to 8, never mV) and the newest
// EnvelopeData rows of the direction, oldest first. When the direction's baseline row lies
// outside the window it takes position 1. True when any array got a row. A failing statement
// ends the read with false and *error (when given) saying why; what was read stays. Limits that
// could not be read end it before any row is read: no point is marked without them.
[[nodiscard]] bool ReadTrendData(Connection &connection, qint32 directionId, bool metricUnits,
                   TrendData &trend, QString *error = nullptr);

} // namespace modDatabase
