// Unit and detector names, amplitude conversion and the number formats of displayed values.
#pragma once

#include <QString>
#include <QtGlobal>

namespace ModShare {

// Four bytes of a stored spectrum line, b0 the least significant, read as an IEEE 754 single.
float BytesToSingle(quint8 b0, quint8 b1, quint8 b2, quint8 b3);

// The translated name of a UnitCode (0 to 9); empty for any other code.
QString GetUnitName(int unitCode);
// The translated name of a detector: 0/50 RMS, 1/51 Peak, 2/52 P-P; empty for any other.
QString GetDetectorName(quint8 detector);

// A value for an axis label, its pattern chosen by the full scale; above 1000 in thousands
// with " K". A full scale of 0 gives "0"; a full scale or value that is not a number gives "".
QString FormatAmplitude(float value, float fullScale);
// A value beside a cursor, in a list or a print, its decimals chosen by the full scale.
QString FormatValue(float value, float fullScale);

// The smallest step of the full-scale ladder not below `maximum` (0.001 at least, 10000000 for
// anything above 1000000). When `caption` is given it receives the step and the unit text.
float RoundScaleMax(float maximum, const QString &unitText, QString *caption);

// A spectrum line, an RMS velocity `amplitude` in mm/s at `frequency` Hz, in the unit of
// `unitCode` for `detector`. A zero amplitude becomes 1e-18, in the caller's variable too; a
// zero frequency gives 0. Thou are treated like mils, a thousandth of an inch.
float ConvertAmplitude(float &amplitude, float frequency, int unitCode, quint8 detector,
                       float sensitivity);

// Picks the stored overall value that the display unit (from `alarmUnit` and `metric`) and the
// detector need and converts it. Detectors 50 to 52 are rewritten to 0 to 2; an alarm unit
// outside 0 to 3 and 9 keeps the caller's `unitCode`, and a detector or unit without a formula
// keeps the caller's `value`.
void SelectOverallValue(bool metric, int alarmUnit, quint8 &detector, float totalRMSD,
                        float totalRMSV, float totalRMSA, float totalPeakD, float totalPeakV,
                        float totalPeakA, float &value, int &unitCode, QString &unitName,
                        QString &detectorName, float sensitivity, const QString &unitText);

} // namespace ModShare
