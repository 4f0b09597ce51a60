// The values of the options dialog: where each one is stored, how it is read with its default,
// and the rules of the alarm-status settings, which are stored as soon as they change.
#pragma once

#include <QString>
#include <QVector>
#include <optional>

namespace OptionSettings {

// Frequency units of the "Settings" "CPM" setting.
constexpr int FrequencyHz = 0;
constexpr int FrequencyRpm = 1;

// The longest alarm-status interval the main window's timer reaches within a day, in minutes.
constexpr int LongestAlarmIntervalMinutes = 1439;

struct Values {
    QString helpFile;          // [General] "HelpFile" of Tavrel.ini
    QString buffer;            // [Trends] "Buffer": measurements per trend
    bool metric = true;        // "Settings" "Unit": "0" metric, "1" imperial
    int frequencyUnit = FrequencyHz;   // "Settings" "CPM"
    int overallLineWidth = 2;  // TrendOverallLineWidth, [Trends] "OverallLineWidth"
    int bcLineWidth = 2;       // TrendBCLineWidth, [Trends] "BCLineWidth"
};

// The stored values; each missing or unreadable value gives its default (help file beside the
// program, buffer 24, metric, Hz). The line widths are the globals as last read or saved.
Values Read();

// Writes the values to Tavrel.ini and the per-user settings and sets HelpFilePath and the two
// line-width globals. False when Tavrel.ini could not take every value (the others are
// written all the same).
[[nodiscard]] bool Save(const Values &values);

// "AlarmStatus" "Enable" as a whole number above 0; default 1, also for a text that is no number.
bool AlarmStatusEnabled();
void StoreAlarmStatusEnabled(bool enabled);

// "AlarmStatus" "RefreshInterval" (seconds, default 60) in minutes, as the interval box shows it.
QString AlarmIntervalMinutesText();

// The interval typed in minutes: blank or not a number stores nothing; below half a minute
// stores 30 seconds; above LongestAlarmIntervalMinutes stores that longest interval. Answers the
// minutes stored, or nullopt when nothing was stored.
std::optional<double> StoreAlarmIntervalMinutes(const QString &typed);

// The minutes text as the interval box should show it once the user has left it: the typed
// text, or the longest interval when the typed number is beyond it.
QString ShownAlarmIntervalMinutes(const QString &typed);

// An entry of the report list with its report designs (0: the entry has no such design).
struct ReportEntry {
    int messageNumber;
    QString english;
    int headerDesign;
    int bodyDesign;
};
const QVector<ReportEntry> &ReportEntries();
// The caption of an entry of the report list.
QString ReportEntryCaption(const ReportEntry &entry);

} // namespace OptionSettings
