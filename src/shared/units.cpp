/*
 * Reads and stores the two per-user unit choices, and converts, names and formats vibration
 * amplitudes for display. The unit-system and frequency settings share one app, one section and
 * one reading rule, choosesOtherUnit, and both are read again at every call. ConvertForDisplay and
 * ConvertAmplitude turn an RMS velocity in mm/s into the unit that an alarm unit or a unit code
 * asks for. SelectOverallValue instead picks one of the stored overall totals. The format
 * functions choose a number pattern by walking a full-scale ladder.
 */
#include "shared/units.h"

#include "platform/system/settings.h"
#include "platform/vb/vbformat.h"
#include "shared/translation.h"

#include <cmath>
#include <cstdint>
#include <cstring>
#include <iterator>

namespace ModShare {

namespace {

// There are 9810 mm/s² in one g, so dividing an acceleration in mm/s² by it gives g.
constexpr double mmPerSecondSquaredPerG = 9810;
// Turns mm into um, and inches into thousandths of an inch.
constexpr double thousand = 1000;
// Twice 3.14159265358, not two pi to full precision: converted lines keep their known values.
constexpr double angularPerHz = 6.28318530716;

// A pattern for every full scale up to `bound`; bounds are compared as singles.
struct ScaleRow {
    // The bound is a float, so a float full scale of 0.1f matches the 0.1f row exactly. A double
    // bound of 0.1 would be above 0.1f, and 0.1f would fall through to the next row.
    float bound;
    const char *pattern;
};

// Rows are searched in order, so they must ascend by bound. The first bound at or above fullScale
// wins, and `above` is returned past the last row. FormatAmplitude passes nullptr there so that it
// can switch to thousands.
const char *patternFor(const ScaleRow *rows, std::size_t count, float fullScale,
                       const char *above)
{
    for (std::size_t i = 0; i < count; ++i)
        if (fullScale <= rows[i].bound)
            return rows[i].pattern;
    return above;
}

QString formatWith(double value, const char *pattern)
{
    return VB::format(value, QString::fromLatin1(pattern));
}

// The detector factor as a single: 1 RMS, root 2 Peak, twice root 2 peak-to-peak, else 0.
float detectorFactor(quint8 detector)
{
    // Codes 50 to 52 read like 0 to 2. Any other code gives 0, which makes every case of
    // ConvertAmplitude return 0.
    switch (detector) {
    case 0: case 50: return 1.0f;
    case 1: case 51: return std::sqrt(2.0f);
    case 2: case 52: return 2.0f * std::sqrt(2.0f);
    default: return 0.0f;
    }
}

} // namespace

namespace {

// Both unit settings live under this app and section; only the key differs.
const QString UnitSettingsApp = QStringLiteral("Tavrel");
const QString UnitSettingsSection = QStringLiteral("Settings");
const QString UnitSystemKey = QStringLiteral("Unit");
const QString FrequencyUnitKey = QStringLiteral("CPM");

// The rule of both unit settings: a finite number other than 0 (blank spaces around it
// allowed) chooses the other unit; 0, anything that is not a number and nothing at all keep
// the default.
bool choosesOtherUnit(const QString &settingText)
{
    // A text of " 2 " reads as 2 and chooses the other unit. "0", "abc" and an empty text do not.
    // A text that reads as infinite or NaN fails isfinite and keeps the default.
    bool ok = false;
    const double value = settingText.trimmed().toDouble(&ok);
    return ok && std::isfinite(value) && value != 0;
}

QString storedUnitSetting(const QString &key)
{
    // A missing setting reads as "0", which is the default unit.
    return Settings::GetSetting(UnitSettingsApp, UnitSettingsSection, key, QStringLiteral("0"));
}

void storeUnitChoice(const QString &key, bool other)
{
    // Writes 1 or 0, which choosesOtherUnit reads back as the same choice.
    Settings::SaveSetting(UnitSettingsApp, UnitSettingsSection, key, other ? QStringLiteral("1") : QStringLiteral("0"));
}

} // namespace

// Metric is the default, so choosing the other unit here means imperial.
bool MetricUnitsFrom(const QString &settingText) { return !choosesOtherUnit(settingText); }

bool MetricUnits() { return MetricUnitsFrom(storedUnitSetting(UnitSystemKey)); }

void SaveMetricUnits(bool metric) { storeUnitChoice(UnitSystemKey, !metric); }

// Here the other unit is RPM, so any nonzero number means RPM.
bool FrequencyInRpmFrom(const QString &settingText) { return choosesOtherUnit(settingText); }

bool FrequencyInRpm() { return FrequencyInRpmFrom(storedUnitSetting(FrequencyUnitKey)); }

void SaveFrequencyInRpm(bool rpm) { storeUnitChoice(FrequencyUnitKey, rpm); }

float ConvertForDisplay(float amplitude, float frequency, int alarmUnit, int detector,
                        bool metric)
{
    float result = 0;
    switch (alarmUnit) {
    case 3:
        // Acceleration in g, the same in both systems because metric is not read. For example, 10
        // mm/s at 100 Hz gives 10 × 100 / 1560.71 ≈ 0.641 g.
        result = amplitude * frequency / GHertzPerVelocity;
        break;
    case 0: case 1:
        // Velocity: imperial is inch/s, so 25.4 mm/s shows as 1.
        result = metric ? amplitude : amplitude / MillimetresPerInchF;
        break;
    case 2:
        // Displacement divides by the frequency, so at 0 Hz the result stays 0. For example, 10
        // mm/s at 100 Hz gives 10 × 159.155 / 100 ≈ 15.9 um, or 15.9 / 25.4 ≈ 0.627 mils.
        if (frequency != 0) {
            result = amplitude * MicrometreHertz / frequency;
            if (!metric)
                result /= MillimetresPerInchF;
        }
        break;
    default:
        // Unknown alarm units return here, before any detector factor is applied.
        return 0;
    }
    // The detector factor is applied after the unit conversion, in double, and rounded back to
    // float: a peak reading of 1.0 RMS gives 1.414.
    switch (detector) {
    case 1: case 51: return float(result * std::sqrt(2.0));
    case 2: case 52: return float(result * 2 * std::sqrt(2.0));
    default: return result;
    }
}

float ConvertForDisplay(float amplitude, float frequency, int alarmUnit, int detector)
{
    // The unit setting is read again at every call.
    return ConvertForDisplay(amplitude, frequency, alarmUnit, detector, MetricUnits());
}

int DisplayUnitCode(int alarmUnit, bool metric)
{
    // The codes are GetUnitName indexes: metric gives 2 (mm/s) and 5 (um), imperial gives 4
    // (inch/s) and 7 (mils). Alarm unit 3 gives 1 (g) in either system, and 9 stays 9.
    switch (alarmUnit) {
    case 0: case 1: return metric ? 2 : 4;
    case 2: return metric ? 5 : 7;
    case 3: return 1;
    case 9: return 9;
    default: return 0;
    }
}

float BytesToSingle(quint8 b0, quint8 b1, quint8 b2, quint8 b3)
{
    // b0 becomes bits 0 to 7 and b3 bits 24 to 31 whatever the host byte order. memcpy then moves
    // that bit pattern into the float unchanged.
    const std::uint32_t bits = std::uint32_t(b0) | std::uint32_t(b1) << 8
        | std::uint32_t(b2) << 16 | std::uint32_t(b3) << 24;
    float value;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

QString GetUnitName(int unitCode)
{
    // Indexed by UnitCode, 0 to 9. The number in each pair is the message number passed to
    // TranslateMessage with the English name.
    static const struct { const char *english; int message; } names[] = {
        {"mm/s2", 463}, {"g", 80}, {"mm/s", 81}, {"m/s", 464}, {"inch/s", 83},
        {"um", 82}, {"mm", 465}, {"mils", 84}, {"thou", 466}, {"mV", 467}};
    // Codes outside the table give an empty name.
    if (unitCode < 0 || unitCode >= int(std::size(names)))
        return {};
    return TranslateMessage(QString::fromLatin1(names[unitCode].english), names[unitCode].message);
}

QString GetDetectorName(quint8 detector)
{
    switch (detector) {
    case 0: case 50: return TranslateMessage(QStringLiteral("RMS"), 85);
    case 1: case 51: return TranslateMessage(QStringLiteral("Peak"), 86);
    case 2: case 52: return TranslateMessage(QStringLiteral("P-P"), 87);
    default: return {};
    }
}

QString FormatAmplitude(float value, float fullScale)
{
    // Bounds ascend but the decimals do not. A full scale of 0.03 takes the 0.05 row and four
    // decimals, while 0.08 takes the 0.1 row and three.
    static const ScaleRow rows[] = {
        {0.01f, "0.0000"}, {0.02f, "0.000"}, {0.05f, "0.0000"}, {0.1f, "0.000"},
        {0.2f, "0.00"}, {0.5f, "0.000"}, {1.0f, "0.00"}, {2.0f, "0.0"}, {5.0f, "0.00"},
        {10.0f, "0.0"}, {15.0f, "0.00"}, {20.0f, "0"}, {50.0f, "0.0"}, {100.0f, "0"},
        {1000.0f, "0"}};
    if (std::isnan(fullScale))
        return {};
    // The full scale is checked before the value, so a zero full scale gives "0" even for a value
    // that is not finite.
    if (fullScale == 0)
        return QStringLiteral("0");
    if (!std::isfinite(value))
        return {};
    const char *pattern = patternFor(rows, std::size(rows), fullScale, nullptr);
    // Above 1000 no row matches, and the value is shown in thousands: 2500 becomes 2.5 K.
    if (!pattern)
        return formatWith(value / 1000.0f, "0.0") + QStringLiteral(" K");
    return formatWith(value, pattern);
}

QString FormatValue(float value, float fullScale)
{
    // Rows with the same pattern are merged: 0.01 / 0.1 / 1 / 5 / 50 are where the decimals change.
    static const ScaleRow rows[] = {
        {0.01f, "0.0000000"}, {0.1f, "0.000000"}, {1.0f, "0.0000"}, {5.0f, "0.000"},
        {50.0f, "0.00"}};
    if (std::isnan(fullScale))
        return {};
    if (fullScale == 0)
        return QStringLiteral("0");
    // Full scales above 50 fall past every row and take one decimal.
    return formatWith(value, patternFor(rows, std::size(rows), fullScale, "0.0"));
}

float RoundScaleMax(float maximum, const QString &unitText, QString *caption)
{
    static const ScaleRow ladder[] = {
        {0.001f, "0.000"}, {0.005f, "0.000"}, {0.01f, "0.00"}, {0.02f, "0.00"}, {0.05f, "0.00"},
        {0.1f, "0.0"}, {0.2f, "0.0"}, {0.5f, "0.0"}, {1, "0"}, {2, "0"}, {5, "0"}, {10, "0"},
        {15, "0"}, {20, "0"}, {50, "0"}, {100, "0"}, {200, "0"}, {500, "0"}, {1000, "0"},
        {5000, nullptr}, {10000, nullptr}, {50000, nullptr}, {100000, nullptr},
        {500000, nullptr}, {1000000, nullptr}};
    // Zero and negative maxima take the first step like any maximum below it.
    const ScaleRow *row = nullptr;
    // Takes the first step not below the maximum: 0.3 becomes 0.5, and 1200 becomes 5000.
    for (const ScaleRow &step : ladder) {
        if (maximum <= step.bound) {
            row = &step;
            break;
        }
    }
    // Anything above the last step rounds to ten million. A NaN maximum compares false with every
    // step and lands here too.
    const ScaleRow top = {10000000, nullptr};
    if (!row)
        row = &top;

    if (caption) {
        // Steps without a pattern are captioned in thousands: 5000 with unit text mm/s reads "5.0
        // K mm/s".
        if (row->pattern)
            *caption = formatWith(row->bound, row->pattern) + u' ' + unitText;
        else
            *caption = formatWith(row->bound / 1000.0f, "0.0") + QStringLiteral(" K ") + unitText;
    }
    return row->bound;
}

float ConvertAmplitude(float &amplitude, float frequency, int unitCode, quint8 detector,
                       float sensitivity)
{
    // The factor is taken before the frequency check. When it is 0, every case below returns 0.
    const double k = detectorFactor(detector);
    if (frequency == 0)
        return 0;
    // A zero amplitude is replaced with 1e-18 in the caller's variable as well, so the result is
    // tiny rather than 0.
    if (amplitude == 0)
        amplitude = 1e-18f;
    const double a = amplitude;
    // Angular frequency: 100 Hz gives w ≈ 628.32 rad/s.
    const double w = double(frequency) * angularPerHz;
    switch (unitCode) {
    // a × w gives mm/s². For example, 10 mm/s at 100 Hz gives 6283.2 / 9810 ≈ 0.64 g for an RMS
    // detector.
    case 1: return float(k * a * w / mmPerSecondSquaredPerG);
    case 2: return float(k * a);
    case 4: return float(k * a / MillimetresPerInch);
    // a / w is mm of displacement and the factor 1000 makes it um: 10 / 628.32 × 1000 ≈ 15.9 um.
    case 5: return float(a / w * k * thousand);
    case 7:
    // Mils and thou both take the um value divided by 25.4.
    case 8: return float(a / w * thousand * k / MillimetresPerInch);
    // Codes 0, 3 and 6 have no case here and give 0. Unit 9 multiplies by the sensitivity as
    // given, including 0.
    case 9: return float(k * a * double(sensitivity));
    default: return 0;
    }
}

void SelectOverallValue(bool metric, int alarmUnit, quint8 &detector, float totalRMSD,
                        float totalRMSV, float totalRMSA, float totalPeakD, float totalPeakV,
                        float totalPeakA, float &value, int &unitCode, QString &unitName,
                        QString &detectorName, float sensitivity, const QString &unitText)
{
    // Rewrites the caller's variable as well, so the detector name and the array index below both
    // see 0 to 2.
    if (detector >= 50 && detector <= 52)
        detector -= 50;

    // Alarm units without a display unit keep the caller's.
    if (const int code = DisplayUnitCode(alarmUnit, metric); code != 0)
        unitCode = code;

    detectorName = GetDetectorName(detector);
    unitName = GetUnitName(unitCode);
    if (unitCode == 9 && unitText != QStringLiteral("mm/s"))
        unitName = unitText;

    // The names are already set when this returns. The test keeps the detector inside the
    // three-entry arrays and the unit inside the switch.
    if (detector > 2 || unitCode < 0 || unitCode > 9)
        return;

    // The stored quantity of each unit: RMS, peak and peak-to-peak (twice the peak).
    const double a[] = {totalRMSA, totalPeakA, 2.0 * totalPeakA};
    const double v[] = {totalRMSV, totalPeakV, 2.0 * totalPeakV};
    const double d[] = {totalRMSD, totalPeakD, 2.0 * totalPeakD};
    // A zero sensitivity counts as 1, so unit 9 then shows the displacement unscaled.
    const double s = sensitivity == 0 ? 1.0 : double(sensitivity);
    double result = 0;
    switch (unitCode) {
    // Unit 0 turns g into mm/s² (times 9810), and unit 3 turns mm/s into m/s (divided by 1000).
    case 0: result = a[detector] * mmPerSecondSquaredPerG; break;
    case 1: result = a[detector]; break;
    case 2: result = v[detector]; break;
    case 3: result = v[detector] / thousand; break;
    case 4: result = v[detector] / MillimetresPerInch; break;
    case 5: result = d[detector] * thousand; break;
    case 6: result = d[detector]; break;
    case 7: case 8: result = d[detector] * thousand / MillimetresPerInch; break;
    case 9: result = d[detector] * s; break;
    }
    value = float(result);
}

} // namespace ModShare
