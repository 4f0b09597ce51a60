/*
 * Judges manual-entry values against a point's alarm limits and loads a point's recent values,
 * newest first, in the units the point shows. EvaluateMEAlarm builds on LoadMETrend to judge only
 * the newest value and, when asked, raises the alarm flags of the point, its machine and its
 * plant. InstallAlarmJudge hands that evaluation to the database module for the whole-database
 * update. TrendBufferSize reads how many values a trend holds from the program's ini file.
 */
#include "manualentry/me_alarm.h"

#include "measurements/alarm_update.h"
#include "measurements/measurement_storage.h"
#include "platform/sql/connection.h"
#include "platform/system/profile_file.h"
#include "platform/vb/vb_numbers.h"
#include "shared/ini_settings.h"

#include <limits>

namespace modManualEntry {

namespace {

// A limit of zero counts as unset; this magnitude takes its place so that side is never crossed.
constexpr float Unbounded = 1e37f;

} // namespace

// With DangerHI 10, AlertHI 8 and the low limits 0: 9 gives CodeWarning, 10 gives CodeDanger, 8 or
// 5 gives CodeOk. A NaN value fails every comparison and gets NoCode.
quint8 MEAlarmCode(float v, const MELimits &limits)
{
    if (!limits.anySet())
        return NoCode;
    const float dh = limits.DangerHI == 0 ? Unbounded : limits.DangerHI;
    const float wh = limits.AlertHI == 0 ? Unbounded : limits.AlertHI;
    const float wl = limits.AlertLO == 0 ? -Unbounded : limits.AlertLO;
    const float dl = limits.DangerLO == 0 ? -Unbounded : limits.DangerLO;
    if (v >= dh || v <= dl)
        return CodeDanger;
    if ((v > wh && v < dh) || (v < wl && v > dl))
        return CodeWarning;
    if (v <= wh && v >= wl)
        return CodeOk;
    return NoCode;
}

// The setting must be a number of at least 1, or the result is 0 ("0.7" and "abc" both give 0).
// Halves round to even ("2.5" gives 2, "3.5" gives 4), and values beyond int's range are clamped.
int TrendBufferSize()
{
    const QString text = ProfileFile::readString(modGeneral::ProgramIniFilePath(),
                                                 QStringLiteral("Trends"), QStringLiteral("Buffer"),
                                                 QStringLiteral("24"))
                             .trimmed();
    bool ok = false;
    const double value = text.toDouble(&ok);
    if (!ok || value < 1)
        return 0;
    return value > std::numeric_limits<int>::max() ? std::numeric_limits<int>::max()
                                                   : int(VB::roundHalfEven(value));
}

std::optional<METrend> LoadMETrend(Connection &connection, qint32 pointId, double transDate,
                                   int buffer)
{
    QString sql = QStringLiteral(" SELECT MeasDate , MEValue, DataID  From MEData  Where PointID=?");
    // A zero transDate reads every value of the point; any other keeps only the rows inside its
    // date window.
    if (transDate != 0)
        sql += QStringLiteral(" AND ")
               + modDatabase::DateWindowCondition(QStringLiteral("TransDate"), transDate);
    sql += QStringLiteral(" ORDER BY MeasDate DESC");
    const auto rows = connection.query(sql, {pointId});
    if (!rows)
        return std::nullopt;

    METrend trend;
    QVector<float> stored;
    // A negative buffer reads no rows; with 100 rows and a buffer of 24, only the 24 newest are
    // kept.
    const int count = std::min(rows->size(), std::max(buffer, 0));
    for (int i = 0; i < count; ++i) {
        trend.values.append({rows->value(i, 0).toDouble(), float(rows->value(i, 1).toDouble()),
                             rows->value(i, 2).toInt()});
        // The stored values are kept apart, because the shown values replace them later and the
        // codes must come from the stored ones.
        stored << trend.values.back().Value;
    }

    ManualEntryPointSettings settings;
    trend.settingsFound = GetMEPointSettings(connection, pointId, settings);
    // Settings that could not be read are no point without limits: the trend is not read.
    if (!trend.settingsFound && !connection.lastError().isEmpty())
        return std::nullopt;
    // No settings row and no error: the values stay in stored units, every code is NoCode and the
    // range and limits keep their defaults.
    if (!trend.settingsFound) {
        trend.codes.fill(NoCode, trend.values.size());
        return trend;
    }
    const DisplayConversion conversion = ConversionOf(settings.FlagKey, settings.UnitStr);
    trend.UnitStr = settings.UnitStr;
    trend.conversion = conversion;
    trend.RangeHI = float(ToShown(settings.RangeHI, conversion));
    trend.RangeLO = float(ToShown(settings.RangeLO, conversion));
    trend.limits = {float(LimitToShown(settings.AHiD, conversion)),
                    float(LimitToShown(settings.AHiW, conversion)),
                    float(LimitToShown(settings.ALoW, conversion)),
                    float(LimitToShown(settings.ALoD, conversion))};
    // Codes come from the stored values and limits: the shown ones differ by rounding only.
    const MELimits storedLimits{settings.AHiD, settings.AHiW, settings.ALoW, settings.ALoD};
    for (int i = 0; i < trend.values.size(); ++i) {
        trend.codes << MEAlarmCode(stored[i], storedLimits);
        trend.values[i].Value = float(ToShown(stored[i], conversion));
    }
    return trend;
}

std::optional<int> EvaluateMEAlarm(Connection &connection, qint32 pointId, bool raise,
                                   double *dateOfNewest)
{
    // Only the newest value counts.
    const auto trend = LoadMETrend(connection, pointId, 0, 1);
    if (!trend)
        return std::nullopt;
    if (dateOfNewest)
        *dateOfNewest = trend->values.isEmpty() ? 0 : trend->values.front().MeasDate;
    // A point with no values counts as level 0, which writes nothing.
    const int level = trend->values.isEmpty() ? 0 : trend->codes.front();
    if (!raise || level == 0)
        return level;
    // One parameter list serves all three updates: the level to set, the point to start from and
    // the level to compare with. FlagAlarm<? means a flag is only raised, never lowered.
    const QVariantList params{level, pointId, level};
    const bool raised =
        connection.exec(QStringLiteral("UPDATE Point SET FlagAlarm=? WHERE PointID=? AND FlagAlarm<?"),
                        params)
        && connection.exec(QStringLiteral("UPDATE Machine SET FlagAlarm=? WHERE MachineID=(SELECT "
                                          "MachineID FROM Point WHERE PointID=?) AND FlagAlarm<?"),
                           params)
        && connection.exec(QStringLiteral(
                               "UPDATE Plant SET FlagAlarm=? WHERE PlantID=(SELECT Machine.PlantID "
                               "FROM Machine, Point WHERE Machine.MachineID=Point.MachineID AND "
                               "Point.PointID=?) AND FlagAlarm<?"),
                           params);
    // A failed update stops the ones after it; the caller gets nullopt in place of a level.
    if (!raised)
        return std::nullopt;
    return level;
}

void InstallAlarmJudge()
{
    // The registered judge asks for no date of the newest value.
    modDatabase::SetManualEntryAlarmJudge(
        [](Connection &connection, qint32 pointId, bool raise) {
            return EvaluateMEAlarm(connection, pointId, raise);
        });
}

} // namespace modManualEntry
