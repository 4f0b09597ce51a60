// The settings of a manual-entry, temperature or speed point (unit, limits, range, emissivity),
// kept in the bearing columns of its Point row, and the conversions between the stored unit
// (degrees Celsius, Hz) and the unit the point shows (°F, RPM).
#pragma once

#include <QString>
#include <QStringList>
#include <QtGlobal>
#include <optional>

class Connection;

namespace modManualEntry {

// Point kinds (Point.FlagKey) that carry single values.
inline const QString KindManualEntry = QStringLiteral("1");
inline const QString KindTemperature = QStringLiteral("2");
inline const QString KindSpeed = QStringLiteral("3");

inline const QString UnitCelsius = QStringLiteral("\u00B0C");
inline const QString UnitFahrenheit = QStringLiteral("\u00B0F");
inline const QString UnitHz = QStringLiteral("Hz");
inline const QString UnitRPM = QStringLiteral("RPM");

// The width of the unit column (Point.BearType1).
constexpr int UnitTextLimit = 25;
// Emissivity factors outside 0.8 to 1.0 read as this.
constexpr float DefaultEmissivity = 0.98f;

// The record, as stored; the defaults are those of a point whose row is missing.
struct ManualEntryPointSettings {
    QString UnitStr = UnitCelsius;
    float RangeHI = 100;
    float RangeLO = 0;
    float AHiD = 0;   // danger high
    float AHiW = 0;   // warning high
    float ALoD = 0;   // danger low
    float ALoW = 0;   // warning low
    QString FlagKey = KindManualEntry;
    float Z1 = DefaultEmissivity;
};

// Reads the settings of the point into `settings`; a Null column leaves its field as passed.
// False, with the defaults, when the row is missing or the read failed.
[[nodiscard]] bool GetMEPointSettings(Connection &connection, qint32 pointId,
                                      ManualEntryPointSettings &settings);

// The distinct non-blank unit texts of every point that is not a vibration point, in
// alphabetical order, as stored.
QStringList MEUnitList(Connection &connection);

// How values of a point are shown: the kind and the exact unit text decide.
enum class DisplayConversion { None, Fahrenheit, RPM };
DisplayConversion ConversionOf(const QString &kind, const QString &unit);
double ToShown(double stored, DisplayConversion conversion);
double ToStored(double shown, DisplayConversion conversion);
// A limit of 0 is not set, in every unit.
double LimitToShown(double stored, DisplayConversion conversion);

// The columns of the settings that a store writes; a field left empty is not written, so that
// an untouched value keeps the precision it was stored with.
struct SettingsChange {
    std::optional<double> AHiD, AHiW, ALoW, ALoD, RangeHI, RangeLO, Z1;
    std::optional<QString> UnitStr;
    bool isEmpty() const
    {
        return !AHiD && !AHiW && !ALoW && !ALoD && !RangeHI && !RangeLO && !Z1 && !UnitStr;
    }
};
enum class [[nodiscard]] StoreResult { Stored, NoRow, Failed, UnitTooLong };
// Writes the change into the point's row, values already in the stored unit.
StoreResult WriteMEPointSettings(Connection &connection, qint32 pointId,
                                 const SettingsChange &change);

} // namespace modManualEntry
