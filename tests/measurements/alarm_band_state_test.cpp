/*
 * Tests that the refresh band's state follows the alarm status record and the stamp seen last.
 * AlarmBandStateFor is checked as a pure function of an optional record and a seen stamp.
 * LookAtAlarmStatus is checked against a real file table: it reads the record, compares its stamp
 * with globals().LastAlarmUpdateSeen and stores the stamp it read, so each new stamp asks for a
 * tree refresh once. Expected states are compared field by field, with the case name on every
 * failure.
 */
#include "alarm_status_table.h"
#include "measurements/alarm_band_state.h"
#include "shared/globals.h"
#include "shared/translation.h"
#include "support/locale_guard.h"
#include "support/message_database.h"
#include "support/qstring_printer.h"

#include <gtest/gtest.h>

using modONLINE::AlarmBandState;
using modONLINE::AlarmBandStateFor;
using modONLINE::AlarmStatusRecord;
using modONLINE::LookAtAlarmStatus;

namespace {

// The whole days plus 14.5/24, the part of a day that 14:30 takes; in US English the caption shows
// it as the date line and the time line of the dated case below.
constexpr double march5At1430 = 39512 + 14.5 / 24;   // 2008-03-05 14:30
// Each of these texts serves as both tooltip and caption in the expected states, and as the source
// text that the translation test looks up.
const QString Required = QStringLiteral("Alarm status update required");
const QString NoChanges = QStringLiteral("No any changes in alarm status");
const QString WarningIcon = QStringLiteral("dialog-warning");
const QString OkIcon = QStringLiteral("dialog-ok-apply");

// Comparing each field on its own makes a failure name the field as well as the case.
void expectBand(const AlarmBandState &state, const AlarmBandState &expected, const char *name)
{
    EXPECT_EQ(state.refreshEnabled, expected.refreshEnabled) << name;
    EXPECT_EQ(state.refreshPressed, expected.refreshPressed) << name;
    EXPECT_EQ(state.refreshTooltip, expected.refreshTooltip) << name;
    EXPECT_EQ(state.dateEnabled, expected.dateEnabled) << name;
    EXPECT_EQ(state.dateCaption, expected.dateCaption) << name;
    EXPECT_EQ(state.refreshTrees, expected.refreshTrees) << name;
    EXPECT_EQ(state.refreshIcon, expected.refreshIcon) << name;
    EXPECT_EQ(state.refreshCaption, expected.refreshCaption) << name;
    EXPECT_EQ(state.lockRefused, expected.lockRefused) << name;
}

} // namespace

TEST(AlarmBandState, FollowsTheRecord)
{
    // The date caption follows the locale, so the dated expectation holds only under this guard.
    LocaleGuard english(QLocale(QLocale::English, QLocale::UnitedStates));
    const QString dated = QStringLiteral("05-Mar-08\n2:30:00 PM");
    struct Case {
        const char *name;
        std::optional<AlarmStatusRecord> record;
        double seen;
        AlarmBandState expected;
    };
    // In these cases the trees refresh exactly when the record's stamp differs from the seen one,
    // the button is pressed only when the record is not marked, and a zero stamp enables the date
    // but leaves its caption empty.
    const Case cases[] = {
        {"no row", std::nullopt, 0,
         {true, false, Required, false, QString(), false, WarningIcon, Required, false}},
        {"marked, new stamp", AlarmStatusRecord{march5At1430, true}, 0,
         {true, false, Required, true, dated, true, WarningIcon, Required, false}},
        {"updated, stamp seen", AlarmStatusRecord{march5At1430, false}, march5At1430,
         {true, true, NoChanges, true, dated, false, OkIcon, NoChanges, false}},
        {"never stamped", AlarmStatusRecord{0, false}, 0,
         {true, true, NoChanges, true, QString(), false, OkIcon, NoChanges, false}},
        {"never stamped, other database seen", AlarmStatusRecord{0, true}, march5At1430,
         {true, false, Required, true, QString(), true, WarningIcon, Required, false}},
    };
    for (const Case &c : cases)
        expectBand(AlarmBandStateFor(c.record, c.seen), c.expected, c.name);
}

TEST(AlarmBandState, TooltipsAreTranslated)
{
    // The two rows give the English tooltips a translation, and the expected row count matches
    // them before InitTranslation loads them.
    ASSERT_TRUE(TestMessages::create({{361, {NoChanges, "Keine Änderungen"}},
                                      {363, {Required, "Aktualisierung nötig"}}}));
    TestMessages::useLanguage(2);
    ModShare::SetExpectedMessageRows(2);
    ModShare::InitTranslation();
    // With no row the tooltip asks for an update; an unmarked record with any stamp reports no
    // changes, each in the chosen language.
    EXPECT_EQ(AlarmBandStateFor(std::nullopt, 0).refreshTooltip,
              QStringLiteral("Aktualisierung nötig"));
    EXPECT_EQ(AlarmBandStateFor(AlarmStatusRecord{1, false}, 0).refreshTooltip,
              QStringLiteral("Keine Änderungen"));
}

TEST_F(AlarmStatusFile, EachNewStampRefreshesTheTreesOnce)
{
    // An empty table: an update is required and there is nothing to refresh.
    AlarmBandState state = LookAtAlarmStatus(*db);
    // Without a row nothing is pressed, no date is shown and no refresh is asked for.
    EXPECT_FALSE(state.refreshPressed);
    EXPECT_FALSE(state.dateEnabled);
    EXPECT_FALSE(state.refreshTrees);

    EXPECT_TRUE(modONLINE::WriteAlarmStatusUpdated(*db, false));
    state = LookAtAlarmStatus(*db);
    EXPECT_TRUE(state.refreshPressed);
    EXPECT_TRUE(state.refreshTrees);
    const QString caption = state.dateCaption;
    EXPECT_FALSE(caption.isEmpty());
    // The first look stored the stamp as seen, so a second look at the same stamp asks for
    // nothing.
    EXPECT_FALSE(LookAtAlarmStatus(*db).refreshTrees) << "the same stamp again";

    // A mark only releases the button.
    EXPECT_TRUE(modONLINE::SetAlarmStatusMustUpdate(*db));
    state = LookAtAlarmStatus(*db);
    EXPECT_FALSE(state.refreshPressed);
    EXPECT_EQ(state.refreshTooltip, Required);
    EXPECT_EQ(state.dateCaption, caption);
    EXPECT_FALSE(state.refreshTrees);

    // Another copy stamps the record.
    ASSERT_TRUE(db->exec(QStringLiteral("UPDATE AlarmStatus SET LastUpDate = LastUpDate + 0.5")));
    EXPECT_TRUE(LookAtAlarmStatus(*db).refreshTrees);
    EXPECT_FALSE(LookAtAlarmStatus(*db).refreshTrees);
}

TEST_F(AlarmStatusFile, TheStampSeenOutlivesAChangeOfDatabase)
{
    ASSERT_TRUE(db->exec(QStringLiteral("INSERT INTO AlarmStatus (LastUpDate) VALUES (100)")));
    EXPECT_TRUE(LookAtAlarmStatus(*db).refreshTrees);
    // The seen stamp lives in the globals, not in the connection, so it carries over to the next
    // database.
    EXPECT_EQ(globals().LastAlarmUpdateSeen, 100);

    auto other = open(QStringLiteral("/other.lv3"));
    ASSERT_TRUE(createTable(*other));
    ASSERT_TRUE(other->exec(QStringLiteral("INSERT INTO AlarmStatus (LastUpDate) VALUES (100)")));
    // The other database holds the same stamp 100, so no refresh is asked for until its stamp
    // changes.
    EXPECT_FALSE(LookAtAlarmStatus(*other).refreshTrees) << "the same stamp";
    ASSERT_TRUE(other->exec(QStringLiteral("UPDATE AlarmStatus SET LastUpDate = 200")));
    EXPECT_TRUE(LookAtAlarmStatus(*other).refreshTrees);
}

// A record that could not be read shows no date and no state of its own, whatever was read
// before; the tooltip gives the reason, and only a lock counts as one that a timer reads again.
TEST_F(AlarmStatusFile, ARecordThatCouldNotBeReadShowsThatItWasNot)
{
    LocaleGuard english(QLocale(QLocale::English, QLocale::UnitedStates));
    ASSERT_TRUE(modONLINE::WriteAlarmStatusUpdated(*db, false));
    ASSERT_TRUE(LookAtAlarmStatus(*db).dateEnabled);
    const double seen = globals().LastAlarmUpdateSeen;
    // Renaming the table makes the next read fail with an engine error, which the tooltip must
    // carry.
    ASSERT_TRUE(db->execDirect(QStringLiteral("ALTER TABLE AlarmStatus RENAME TO Gone")));

    const AlarmBandState state = LookAtAlarmStatus(*db);
    const QString why = db->lastError();
    ASSERT_FALSE(why.isEmpty());
    expectBand(state,
               {true, false, QStringLiteral("Alarm status not read: ") + why, false,
                QStringLiteral("Not read"), false, WarningIcon,
                QStringLiteral("Alarm status not read"), false},
               "table gone");
    // The failed read keeps the seen stamp from before, so later looks still compare against it.
    EXPECT_EQ(globals().LastAlarmUpdateSeen, seen);
}
