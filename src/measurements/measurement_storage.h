// Storing a measured record with its spectrum in Data, reading a stored spectrum back, and the
// date window by which statements find a row by its date.
#pragma once

#include <QByteArray>
#include <QString>
#include <QVector>
#include <QtGlobal>

class Connection;

// One measurement of a transfer file with its spectrum, as it is stored.
struct MeasurementRecord {
    qint32 FlagByte = 0;     // 0 a measurement, 1 a record without measured values; others not stored
    double MeasDate = 0;     // day numbers
    double TransDate = 0;
    qint32 UnitCode = 0;
    quint8 AverageCode = 0;
    float MeasSpeed = 0;
    float BC = 0;            // -1 (no value) is stored as 0
    qint32 NoLines = 0;
    float BandWidth = 0;
    float ValuePeakMaxV = 0;
    float FreqPeakMaxV = 0;
    float TotalRMSD = 0;
    float TotalRMSV = 0;
    float TotalRMSA = 0;
    float TotalPeakD = 0;
    float TotalPeakV = 0;
    float TotalPeakA = 0;
    QByteArray SpecData;     // the spectrum image
    QString Note;            // appended to the machine's note of the measurement's day
    float Sensitivity = 0;
    QString Unit;            // blank: the name of UnitCode is stored
};

namespace modDatabase {

// " column >= date-1e-10 AND column <=date+1e-10 ": the condition that a date column lies
// within 1e-10 day (about 9 microseconds) of `date`, the bounds written with "." whatever the
// user's locale, ready to follow " AND ".
QString DateWindowCondition(const QString &column, double date);

// The same window between two date columns, for statements that pair the rows of two tables:
// " column >= other - 1e-10 AND column <= other + 1e-10 ".
QString DateWindowBetween(const QString &column, const QString &other);

// Whether SaveSpectrumRecord writes the record as a row: a record of kind 1 always, one of kind
// 0 only when its displacement, velocity and acceleration totals are all non-zero.
bool IsStoredAsRow(const MeasurementRecord &record);

// Stores the record as a row of the direction in Data, overwriting the row of the same kind
// and date (within the date window) when there is one; a record that IsStoredAsRow refuses is
// not stored. For every record of kind 0 or 1 the note is appended to the machine's note of
// that day, which is created when missing. The first statement refused ends the work (the
// database may have ended the caller's transaction there): false, and the connection's
// lastError() says why. True when every step succeeded (or nothing was to be written).
[[nodiscard]] bool SaveSpectrumRecord(Connection &connection, qint32 directionId, MeasurementRecord &record);

// Reads the spectrum of a Data row. The amplitudes get indices 0 to lineCount + 5, line k at
// index k + 1, lines that the image lacks and the other indices 0. When bandwidth × peakLine
// is at most 1.5 Hz, peakLine becomes the zero-based line of the highest non-negative
// amplitude above 1.5 Hz (the later of equal ones); otherwise it is kept. False, touching no
// output, when the row is missing or cannot be read (its image is Null among them).
[[nodiscard]] bool ReadSpectrum(Connection &connection, qint32 dataId, float &bandwidth, qint32 &lineCount,
                  QVector<float> &amplitudes, qint32 &peakLine);

} // namespace modDatabase
