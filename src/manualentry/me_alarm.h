// The alarm code of a manual value against the four limits of its point, the trend read of a
// point (newest values in the unit shown, with their codes) and the alarm level of a point,
// raised into its machine and plant, which the whole-database alarm update uses.
#pragma once

#include "manualentry/me_settings.h"

#include <QString>
#include <QVector>
#include <QtGlobal>
#include <optional>

class Connection;

namespace modManualEntry {

// Alarm codes of a value, numbered like alarm levels.
enum AlarmCode : quint8 { NoCode = 0, CodeOk = 1, CodeWarning = 2, CodeDanger = 3 };

// The four limits in one unit; 0 is not set.
struct MELimits {
    float DangerHI = 0, AlertHI = 0, AlertLO = 0, DangerLO = 0;
    bool anySet() const { return DangerHI != 0 || AlertHI != 0 || AlertLO != 0 || DangerLO != 0; }
};
// Danger from a danger limit on, warning beyond a warning limit, OK in between; 0 when no
// limit is set.
quint8 MEAlarmCode(float value, const MELimits &limits);

// One loaded value.
struct MEValueRecord {
    double MeasDate = 0;
    float Value = 0;   // in the unit shown
    qint32 DataID = 0;
};

struct METrend {
    QVector<MEValueRecord> values;   // newest first
    QVector<quint8> codes;           // same index
    QString UnitStr;
    float RangeHI = 0, RangeLO = 0;
    MELimits limits;                 // in the unit shown; an unset limit stays 0
    bool settingsFound = false;
    // How the stored values were converted for showing; typed values go back the same way.
    DisplayConversion conversion = DisplayConversion::None;
};

// [Trends] "Buffer" of Tavrel.ini in the program folder, default 24: how many newest values a
// trend loads. A text that is not a number, or a count below 1, loads none.
int TrendBufferSize();

// Reads the newest values of the point (those of one transfer when transDate is not 0) with
// its settings and codes. nullopt when a read failed; a trend without values when there are
// none.
[[nodiscard]] std::optional<METrend> LoadMETrend(Connection &connection, qint32 pointId, double transDate = 0,
                                   int buffer = TrendBufferSize());

// The alarm level of the point: the code of its newest value (0 without values or limits).
// With `raise`, FlagAlarm of the point, its machine and its plant go up to that level where
// they are lower (a Null is left alone). nullopt when a statement failed; dateOfNewest (when
// given) receives the date of the newest value, 0 without one.
[[nodiscard]] std::optional<int> EvaluateMEAlarm(Connection &connection, qint32 pointId, bool raise,
                                   double *dateOfNewest = nullptr);

// Makes the whole-database alarm update judge manual-entry, temperature and speed points.
void InstallAlarmJudge();

} // namespace modManualEntry
