/*
 * Reads and writes the settings of a point kept in the bearing columns of its Point row, and
 * converts values between the stored and the shown unit. GetMEPointSettings reads the columns
 * under aliased names and leaves a field as passed when its column is Null. WriteMEPointSettings
 * builds an UPDATE from only the fields a SettingsChange holds. ConversionOf picks the
 * DisplayConversion from the kind and the exact unit text; ToShown and ToStored undo each other
 * for it, so callers convert with one rule both ways.
 */
#include "manualentry/me_settings.h"

#include "platform/sql/connection.h"

namespace modManualEntry {

bool GetMEPointSettings(Connection &connection, qint32 pointId,
                        ManualEntryPointSettings &settings)
{
    // The aliases give each bearing column the name of the settings field it holds, and read()
    // looks columns up by those names.
    const auto rows = connection.query(
        QStringLiteral("SELECT BearType1 AS UnitStr, CoefFTF1 AS AHiW, CoefBSF1 AS AHiD, "
                       "CoefBPFO1 AS ALoW, CoefBPFI1 AS ALoD, CoefFTF2 AS RangeHI, CoefBSF2 AS "
                       "RangeLO , FlagKey , Z1 From Point WHERE PointID=?"),
        {pointId});
    // A failed query and a missing row both reset settings to the defaults and return false.
    if (!rows || rows->isEmpty()) {
        settings = ManualEntryPointSettings();
        return false;
    }
    const auto read = [&](const char *column) { return rows->value(0, QString::fromLatin1(column)); };
    const auto single = [&](const char *column, float &out) {
        const QVariant v = read(column);
        if (!v.isNull())
            out = float(v.toDouble());
    };
    if (const QVariant v = read("UnitStr"); !v.isNull())
        settings.UnitStr = v.toString();
    single("AHiW", settings.AHiW);
    single("AHiD", settings.AHiD);
    single("ALoW", settings.ALoW);
    single("ALoD", settings.ALoD);
    single("RangeHI", settings.RangeHI);
    single("RangeLO", settings.RangeLO);
    if (const QVariant v = read("FlagKey"); !v.isNull())
        settings.FlagKey = v.toString().trimmed();
    if (const QVariant v = read("Z1"); !v.isNull()) {
        const float z = float(v.toDouble());
        // Out-of-range factors are replaced, not clamped: 0.5 and 1.2 both read as
        // DefaultEmissivity, while 0.8 and 1.0 are kept.
        settings.Z1 = z < 0.8f || z > 1.0f ? DefaultEmissivity : z;
    }
    return true;
}

QStringList MEUnitList(Connection &connection)
{
    QStringList units;
    const auto rows = connection.query(QStringLiteral(
        "SELECT DISTINCT BearType1 From Point WHERE FlagKey<>'0' ORDER BY BearType1"));
    if (!rows)
        return units;
    for (int i = 0; i < rows->size(); ++i) {
        const QString unit = rows->value(i, 0).toString();
        // Blank units are dropped here, but a unit that is kept is returned untrimmed.
        if (!unit.trimmed().isEmpty())
            units << unit;
    }
    return units;
}

DisplayConversion ConversionOf(const QString &kind, const QString &unit)
{
    // Exact, case-sensitive match: "°f" or "rpm" shows values unconverted.
    if (kind == KindTemperature && unit == UnitFahrenheit)
        return DisplayConversion::Fahrenheit;
    if (kind == KindSpeed && unit == UnitRPM)
        return DisplayConversion::RPM;
    return DisplayConversion::None;
}

double ToShown(double stored, DisplayConversion conversion)
{
    switch (conversion) {
    // Example: 100 °C shows as 212, and 25 Hz as 1500.
    case DisplayConversion::Fahrenheit: return stored * 1.8 + 32;
    case DisplayConversion::RPM: return stored * 60;
    case DisplayConversion::None: break;
    }
    return stored;
}

double ToStored(double shown, DisplayConversion conversion)
{
    switch (conversion) {
    // Example: 212 °F stores 100, and 1500 RPM stores 25.
    case DisplayConversion::Fahrenheit: return (shown - 32) / 1.8;
    case DisplayConversion::RPM: return shown / 60;
    case DisplayConversion::None: break;
    }
    return shown;
}

double LimitToShown(double stored, DisplayConversion conversion)
{
    // Without this rule, an unset limit of 0 would show as 32 in °F.
    return stored == 0 ? 0 : ToShown(stored, conversion);
}

StoreResult WriteMEPointSettings(Connection &connection, qint32 pointId,
                                 const SettingsChange &change)
{
    // Checked before any database access, so an over-long unit leaves the row untouched.
    if (change.UnitStr && change.UnitStr->size() > UnitTextLimit)
        return StoreResult::UnitTooLong;
    const QVariant exists =
        connection.scalar(QStringLiteral("SELECT PointID FROM Point WHERE PointID=?"), {pointId});
    // An invalid scalar with no error means the row is not there; with an error, the query failed.
    if (!exists.isValid())
        return connection.lastError().isEmpty() ? StoreResult::NoRow : StoreResult::Failed;
    // The existence check comes first, so even an empty change reports NoRow for a missing point.
    if (change.isEmpty())
        return StoreResult::Stored;
    QStringList assignments;
    QVariantList values;
    const auto add = [&](const char *column, const auto &field) {
        // Each field that holds a value appends to both lists, which keeps placeholders and values
        // in the same order.
        if (field) {
            assignments << QString::fromLatin1(column) + QStringLiteral("=?");
            values << QVariant(*field);
        }
    };
    add("BearType1", change.UnitStr);
    add("CoefFTF1", change.AHiW);
    add("CoefBSF1", change.AHiD);
    add("CoefBPFO1", change.ALoW);
    add("CoefBPFI1", change.ALoD);
    add("CoefFTF2", change.RangeHI);
    add("CoefBSF2", change.RangeLO);
    add("Z1", change.Z1);
    // The point id goes last, binding the WHERE placeholder after every SET placeholder.
    values << pointId;
    return connection.exec(QStringLiteral("UPDATE Point SET ") + assignments.join(QStringLiteral(", "))
                               + QStringLiteral(" WHERE PointID=?"),
                           values)
               ? StoreResult::Stored
               : StoreResult::Failed;
}

} // namespace modManualEntry
