/*
 * Tests for reading, saving and converting the option values. Each test first puts raw values
 * where the options are kept: `store` writes user settings, and `ProfileFile::writeString` writes
 * the program's ini file. It then calls `Read`, `Save` or one of the alarm helpers and checks what
 * comes back. The check goes to the globals, to `setting` for the user settings, or to `ini` for
 * the file.
 */
#include "shell/option_settings.h"

#include "platform/system/profile_file.h"
#include "platform/system/program_folder.h"
#include "platform/system/settings.h"
#include "shared/globals.h"
#include "shared/ini_settings.h"
#include "shared/translation.h"
#include "stored_options.h"
#include "support/qstring_printer.h"

#include <gtest/gtest.h>

namespace {

using namespace OptionSettings;

using StoredOptions::ini;
using StoredOptions::setting;
using StoredOptions::store;

TEST(OptionSettings, NothingStoredGivesTheDefaultsWithHzAsEverywhereElse)
{
    // The line widths are not stored here: `Read` takes them from the globals as they stand, so 3
    // and 0 come back unchanged.
    globals().TrendOverallLineWidth = 3;
    globals().TrendBCLineWidth = 0;
    const Values values = Read();
    EXPECT_EQ(values.helpFile, ProgramFolder::file(QStringLiteral("Tavrel.chm")));
    EXPECT_EQ(values.buffer, QStringLiteral("24"));
    EXPECT_TRUE(values.metric);
    EXPECT_EQ(values.frequencyUnit, FrequencyHz);
    EXPECT_EQ(values.overallLineWidth, 3);
    EXPECT_EQ(values.bcLineWidth, 0);
    EXPECT_TRUE(AlarmStatusEnabled());
    EXPECT_EQ(AlarmIntervalMinutesText(), QStringLiteral("1"));
}

TEST(OptionSettings, StoredTextsThatAreNoNumbersGiveTheirDefaults)
{
    // Texts that are no number fall back to the defaults rather than failing. "imperial" still
    // reads as metric, and "yes" still gives Hz.
    store("Settings", "Unit", "imperial");
    store("Settings", "CPM", "yes");
    store("AlarmStatus", "Enable", "on");
    store("AlarmStatus", "RefreshInterval", "soon");
    // The trend buffer lives in the program's ini file, not in the user settings, so it is written
    // there directly.
    EXPECT_TRUE(ProfileFile::writeString(modGeneral::ProgramIniFilePath(), QStringLiteral("Trends"),
                             QStringLiteral("Buffer"), QStringLiteral("many")));
    const Values values = Read();
    EXPECT_TRUE(values.metric);
    EXPECT_EQ(values.frequencyUnit, FrequencyHz);
    EXPECT_EQ(values.buffer, QStringLiteral("24"));
    EXPECT_TRUE(AlarmStatusEnabled());
    EXPECT_EQ(AlarmIntervalMinutesText(), QStringLiteral("1"));
}

TEST(OptionSettings, StoredValuesAreReadBack)
{
    // Spaces around a number are ignored, so " 1 " reads as 1. A Unit of 1 means not metric, and a
    // CPM of 1 means rpm.
    store("Settings", "Unit", " 1 ");
    store("Settings", "CPM", "1");
    store("AlarmStatus", "Enable", "0");
    // The interval is stored in seconds and shown in minutes.
    store("AlarmStatus", "RefreshInterval", "20");
    EXPECT_TRUE(ProfileFile::writeString(modGeneral::ProgramIniFilePath(), QStringLiteral("Trends"),
                             QStringLiteral("Buffer"), QStringLiteral("100")));
    const Values values = Read();
    EXPECT_FALSE(values.metric);
    EXPECT_EQ(values.frequencyUnit, FrequencyRpm);
    EXPECT_EQ(values.buffer, QStringLiteral("100"));
    EXPECT_FALSE(AlarmStatusEnabled());
    // 20 seconds are a third of a minute.
    EXPECT_EQ(AlarmIntervalMinutesText(), QStringLiteral("0.333333333333333"));
}

TEST(OptionSettings, SaveWritesTheFileTheUserSettingsAndTheGlobals)
{
    Values values;
    // Spaces around the help path and the buffer are trimmed on save, as the expected values show.
    values.helpFile = QStringLiteral("  /opt/help/Tavrel.chm ");
    values.buffer = QStringLiteral(" 48 ");
    values.metric = false;
    values.frequencyUnit = FrequencyRpm;
    values.overallLineWidth = 5;
    values.bcLineWidth = 1;
    EXPECT_TRUE(Save(values));

    EXPECT_EQ(ini("General", "HelpFile"), QStringLiteral("/opt/help/Tavrel.chm"));
    EXPECT_EQ(globals().HelpFilePath, QStringLiteral("/opt/help/Tavrel.chm"));
    EXPECT_EQ(ini("Trends", "Buffer"), QStringLiteral("48"));
    EXPECT_EQ(ini("Trends", "OverallLineWidth"), QStringLiteral("5"));
    EXPECT_EQ(ini("Trends", "BCLineWidth"), QStringLiteral("1"));
    EXPECT_EQ(globals().TrendOverallLineWidth, 5);
    EXPECT_EQ(globals().TrendBCLineWidth, 1);
    EXPECT_EQ(setting("Settings", "CPM"), QStringLiteral("1"));
    EXPECT_EQ(setting("Settings", "Unit"), QStringLiteral("1"));

    // What was saved is what the dialog reads next time.
    const Values back = Read();
    EXPECT_EQ(back.helpFile, QStringLiteral("/opt/help/Tavrel.chm"));
    EXPECT_EQ(back.buffer, QStringLiteral("48"));
    EXPECT_FALSE(back.metric);
    EXPECT_EQ(back.frequencyUnit, FrequencyRpm);

    // The start-up reading agrees.
    globals().TrendOverallLineWidth = 0;
    // The width was set to 0 just before this call, so the 5 seen afterwards can only come from
    // the saved file.
    modGeneral::ReadIniSettings();
    EXPECT_EQ(globals().TrendOverallLineWidth, 5);
}

TEST(OptionSettings, TheTypedIntervalIsStoredInSecondsWithinWhatTheTimerReaches)
{
    struct Case {
        const char *typed;
        const char *stored;   // nullptr: nothing stored
    };
    // Typed minutes are stored as seconds (1.5 gives 90). Low values are raised to 30 seconds: 0.4
    // gives 24, which becomes 30, and 0 or negatives also give 30. High values are capped at
    // 86340, which is 1439 minutes. Blank text, non-numbers and overflowing 1e999 store nothing
    // and return no value.
    const Case cases[] = {
        {"2", "120"},    {"1.5", "90"},   {" 3 ", "180"}, {"0.5", "30"},  {"0.4", "30"},
        {"0", "30"},     {"-5", "30"},    {"100", "6000"}, {"1439", "86340"},
        {"1440", "86340"}, {"100000", "86340"}, {"", nullptr}, {"  ", nullptr},
        {"ten", nullptr}, {"1e999", nullptr},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.typed);
        // Resetting before each case shows whether a case that stores nothing really left the
        // value alone.
        store("AlarmStatus", "RefreshInterval", "untouched");
        const auto minutes = StoreAlarmIntervalMinutes(QString::fromLatin1(c.typed));
        EXPECT_EQ(minutes.has_value(), c.stored != nullptr);
        EXPECT_EQ(setting("AlarmStatus", "RefreshInterval"),
                  QString::fromLatin1(c.stored ? c.stored : "untouched"));
    }
    // Shown minutes are capped at 1439 too. Text that is no number is shown as it stands.
    EXPECT_EQ(ShownAlarmIntervalMinutes(QStringLiteral("2000")), QStringLiteral("1439"));
    EXPECT_EQ(ShownAlarmIntervalMinutes(QStringLiteral("12")), QStringLiteral("12"));
    EXPECT_EQ(ShownAlarmIntervalMinutes(QStringLiteral("ten")), QStringLiteral("ten"));
}

TEST(OptionSettings, TheEnableSwitchIsStoredAsOneOrZero)
{
    StoreAlarmStatusEnabled(false);
    EXPECT_EQ(setting("AlarmStatus", "Enable"), QStringLiteral("0"));
    EXPECT_FALSE(AlarmStatusEnabled());
    StoreAlarmStatusEnabled(true);
    EXPECT_EQ(setting("AlarmStatus", "Enable"), QStringLiteral("1"));
    EXPECT_TRUE(AlarmStatusEnabled());
}

TEST(OptionSettings, TheReportListNamesItsDesigns)
{
    const auto &entries = ReportEntries();
    ASSERT_EQ(entries.size(), 6);
    QStringList captions;
    QList<int> designs;
    for (const ReportEntry &entry : entries) {
        captions << ReportEntryCaption(entry);
        // Each entry gives its header design and then its body design, so the list holds two
        // numbers per entry.
        designs << entry.headerDesign << entry.bodyDesign;
    }
    EXPECT_EQ(captions, (QStringList{"Job report", "Machine report", "Machine description",
                                     "Transfer report", "Trend report", "Unmeasured machines"}));
    // Only the first two entries have a body design other than 0.
    EXPECT_EQ(designs, (QList<int>{1, 2, 3, 4, 5, 0, 6, 0, 8, 0, 10, 0}));
}

} // namespace
