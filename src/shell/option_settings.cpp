/*
 * Reads and writes the options-dialog values across two stores: installation values in Tavrel.ini
 * through ProfileFile, and per-user values through Settings under the application "Tavrel". Save
 * also updates the shared globals, so the running program follows the new help file and line
 * widths without reading them again. The alarm-status helpers convert between the stored seconds
 * and the minutes the dialog shows, and clamp what is typed. The report list is a fixed table
 * whose captions come from message translation.
 */
#include "shell/option_settings.h"

#include "platform/system/profile_file.h"
#include "platform/system/program_folder.h"
#include "platform/system/settings.h"
#include "platform/vb/vb_numbers.h"
#include "platform/vb/vb_numeric_text.h"
#include "shared/globals.h"
#include "shared/ini_settings.h"
#include "shared/translation.h"
#include "shared/units.h"

#include <limits>

namespace OptionSettings {

namespace {

const QString App = QStringLiteral("Tavrel");
const QString General = QStringLiteral("General");
const QString Trends = QStringLiteral("Trends");
const QString AlarmStatus = QStringLiteral("AlarmStatus");

// The trend buffer used when Tavrel.ini has no readable "Buffer".
constexpr int DefaultBuffer = 24;
constexpr double SecondsPerMinute = 60;
constexpr double ShortestTypedMinutes = 0.5;
constexpr int ShortestIntervalSeconds = 30;

double storedNumber(const QString &section, const QString &key, double defaultValue)
{
    return Settings::GetNumber(App, section, key, defaultValue);
}

// Numbers as the settings keep them: "." as decimal mark, no more digits than a double holds.
QString numberText(double value) { return QString::number(value, 'g', 15); }

} // namespace

Values Read()
{
    const QString ini = modGeneral::ProgramIniFilePath();
    Values values;
    values.helpFile = ProfileFile::readString(ini, General, QStringLiteral("HelpFile"),
                                              ProgramFolder::file(QStringLiteral("Tavrel.chm")));
    // The buffer is read as a whole number in 0..qint32 max and turned back into text for the
    // dialog's box.
    values.buffer = QString::number(modGeneral::readIniWholeNumber(
        ini, Trends, QStringLiteral("Buffer"), DefaultBuffer, 0,
        std::numeric_limits<qint32>::max()));
    values.metric = ModShare::MetricUnits();
    values.frequencyUnit = ModShare::FrequencyInRpm() ? FrequencyRpm : FrequencyHz;
    values.overallLineWidth = globals().TrendOverallLineWidth;
    values.bcLineWidth = globals().TrendBCLineWidth;
    return values;
}

bool Save(const Values &values)
{
    const QString ini = modGeneral::ProgramIniFilePath();
    Globals &g = globals();
    g.HelpFilePath = values.helpFile.trimmed();
    // written accumulates with &=, so one failed write makes the result false while the later
    // writes still run.
    bool written = ProfileFile::writeString(ini, General, QStringLiteral("HelpFile"), g.HelpFilePath);
    written &= ProfileFile::writeString(ini, Trends, QStringLiteral("Buffer"),
                                        values.buffer.trimmed());
    // The per-user unit choices are stored through ModShare and do not count toward the returned
    // result.
    ModShare::SaveFrequencyInRpm(values.frequencyUnit == FrequencyRpm);
    ModShare::SaveMetricUnits(values.metric);
    g.TrendOverallLineWidth = values.overallLineWidth;
    written &= ProfileFile::writeString(ini, Trends, QStringLiteral("OverallLineWidth"),
                                        QString::number(values.overallLineWidth));
    g.TrendBCLineWidth = values.bcLineWidth;
    written &= ProfileFile::writeString(ini, Trends, QStringLiteral("BCLineWidth"),
                                        QString::number(values.bcLineWidth));
    return written;
}

bool AlarmStatusEnabled()
{
    // The value is rounded to a whole number before the test against 0. A missing key gives 1, so
    // the status is on by default.
    return VB::roundHalfEven(storedNumber(AlarmStatus, QStringLiteral("Enable"), 1)) > 0;
}

void StoreAlarmStatusEnabled(bool enabled)
{
    Settings::SaveSetting(App, AlarmStatus, QStringLiteral("Enable"),
                          enabled ? QStringLiteral("1") : QStringLiteral("0"));
}

QString AlarmIntervalMinutesText()
{
    // The stored seconds are divided by 60: the default 60 shows as "1", and 90 as "1.5".
    return numberText(storedNumber(AlarmStatus, QStringLiteral("RefreshInterval"), 60)
                      / SecondsPerMinute);
}

std::optional<double> StoreAlarmIntervalMinutes(const QString &typed)
{
    // Blank text stores nothing, whatever the parser would make of it.
    if (typed.trimmed().isEmpty())
        return std::nullopt;
    const std::optional<double> minutes = VB::numberFromText(typed);
    if (!minutes)
        return std::nullopt;
    // Example: "2" gives 120 seconds; "0.2" is below 0.5 and stores 30; "2000" is above 1439 and
    // stores 86340 seconds.
    double seconds = *minutes * SecondsPerMinute;
    if (*minutes < ShortestTypedMinutes)
        seconds = ShortestIntervalSeconds;
    else if (*minutes > LongestAlarmIntervalMinutes)
        seconds = LongestAlarmIntervalMinutes * SecondsPerMinute;
    Settings::SaveSetting(App, AlarmStatus, QStringLiteral("RefreshInterval"), numberText(seconds));
    // Answers the minutes actually stored, for example 0.5 for a typed 0.2, so the caller can show
    // the clamped value.
    return seconds / SecondsPerMinute;
}

QString ShownAlarmIntervalMinutes(const QString &typed)
{
    const std::optional<double> minutes = VB::numberFromText(typed);
    // Only the upper bound is corrected for display; a value below half a minute keeps its typed
    // text, though 30 seconds is stored.
    if (minutes && *minutes > LongestAlarmIntervalMinutes)
        return QString::number(LongestAlarmIntervalMinutes);
    return typed;
}

const QVector<ReportEntry> &ReportEntries()
{
    // Built once, on the first call, and shared by every caller.
    static const QVector<ReportEntry> entries = {
        {58, QStringLiteral("Job report"), 1, 2},
        {59, QStringLiteral("Machine report"), 3, 4},
        {60, QStringLiteral("Machine description"), 5, 0},
        {61, QStringLiteral("Transfer report"), 6, 0},
        {163, QStringLiteral("TREND REPORT"), 8, 0},
        {62, QStringLiteral("Unmeasured machines"), 10, 0},
    };
    return entries;
}

QString ReportEntryCaption(const ReportEntry &entry)
{
    const QString text = ModShare::TranslateMessage(entry.english, entry.messageNumber);
    // The trend report's message is in capitals; the list shows it as a name.
    if (entry.messageNumber == 163)
        return text.left(1).toUpper() + text.mid(1).toLower();
    return text;
}

} // namespace OptionSettings
