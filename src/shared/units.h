// Units in one place: the unit constants, the reader of the unit system the user chose, unit and
// detector names, amplitude conversions and the number formats of displayed values.
#pragma once

#include <QString>
#include <QtGlobal>

namespace ModShare {

// Millimetres in an inch: overall limits and velocities are stored metric and shown divided by
// it in imperial units (inch/s, mils).
constexpr double MillimetresPerInch = 25.4;
constexpr float MillimetresPerInchF = float(MillimetresPerInch);
// A velocity in mm/s RMS at f Hz is (that × f ÷ GHertzPerVelocity) g, and (that × MicrometreHertz
// ÷ f) um of displacement. Both are the rounded numbers the stored values were converted with.
constexpr float GHertzPerVelocity = 1560.71f;
constexpr float MicrometreHertz = 159.155f;

// The unit system the user chose for displayed values, the per-user setting "Settings" "Unit"
// (read at every call): metric when it reads as 0; any other number is imperial. A value that
// is not a number (blank spaces around it allowed), and a missing one, count as the default 0.
bool MetricUnits();
// The same for the text of the setting.
bool MetricUnitsFrom(const QString &settingText);
// Stores the unit system: "0" metric, "1" imperial.
void SaveMetricUnits(bool metric);

// The frequency unit the user chose for displayed frequencies, the per-user setting "Settings"
// "CPM" (read at every call): RPM (CPM) when it reads as a number other than 0, Hz when it reads
// as 0. A value that is not a number, and a missing one, count as the default 0 (Hz).
bool FrequencyInRpm();
// The same for the text of the setting.
bool FrequencyInRpmFrom(const QString &settingText);
// Stores the frequency unit: "1" RPM, "0" Hz.
void SaveFrequencyInRpm(bool rpm);

// An RMS velocity `amplitude` in mm/s at `frequency` Hz in the unit of an alarm unit and
// detector: alarm unit 0 or 1 velocity (mm/s, inch/s), 2 displacement (um, mils; 0 at 0 Hz),
// 3 acceleration (g in both systems); any other alarm unit gives 0. Detector 1 or 51 is the
// peak (times root 2), 2 or 52 peak-to-peak (twice root 2); any other code leaves it RMS.
float ConvertForDisplay(float amplitude, float frequency, int alarmUnit, int detector,
                        bool metric);
// The same in the unit system of the setting, read at the call.
float ConvertForDisplay(float amplitude, float frequency, int alarmUnit, int detector);

// The display UnitCode of an alarm unit: 0/1 mm/s or inch/s, 2 um or mils, 3 g, 9 mV; any other
// alarm unit gives 0.
int DisplayUnitCode(int alarmUnit, bool metric);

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
