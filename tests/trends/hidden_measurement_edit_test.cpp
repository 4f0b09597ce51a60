/*
 * Tests the HiddenEdit writes that add, save and delete trend measurements in the Data and
 * EnvelopeData tables of the fixture database. Each test builds rows through MeasurementFixture
 * helpers, calls one HiddenEdit function, reads rows back column by column, and checks which
 * columns changed, whether the alarm status was flagged for update, and whether the machine has a
 * note on the measurement's day. The failure tests break one step (the alarm mark, any write at
 * all, or the day note). They then check that the refusal text says why and that every row is left
 * as it was. The conversion test checks that shown values go back to stored velocity RMS.
 */
#include "trends/hidden_measurement_edit.h"

#include "measurements/alarm_status.h"
#include "measurements/line_amplitude_image.h"
#include "measurements/measurement_fixture.h"
#include "measurements/trend_data.h"
#include "shared/units.h"
#include "support/day_note_failures.h"
#include "support/refused_alarm_mark.h"

#include <QMap>
#include <cmath>
#include <gtest/gtest.h>

namespace {

// The tests expect each stored peak to be its RMS times this factor.
const double Root2 = std::sqrt(2.0);
// 2023-03-15 10:20:30 and a little.
const double Day = 45000;
// Dates are day counts with a fraction of a day, so 10 h 20 min 30 s is 37230 of the 86400 seconds
// in a day, about 0.4309 of a day after Day.
const double At = Day + (10 * 3600 + 20 * 60 + 30) / 86400.0;

// Adds helpers over the fixture's db, directionId and machineId that read rows back by column name
// and read the alarm status flag that each successful write is expected to set.
class HiddenEditTest : public MeasurementFixture {
protected:
    // Every column of a row by name.
    QMap<QString, QVariant> row(const QString &table, int dataId)
    {
        // Keys are upper-cased so the tests do not depend on the case the engine reports. Only the
        // first row is taken. A failed query or a missing row gives an empty map, so a deleted row
        // compares equal to any other missing row.
        QMap<QString, QVariant> values;
        const auto rows = db->query("SELECT * FROM " + table + " WHERE DataID = ?", {dataId});
        EXPECT_TRUE(rows) << db->lastError().toStdString();
        if (rows && !rows->isEmpty())
            for (int c = 0; c < rows->columns.size(); ++c)
                values.insert(rows->columns[c].toUpper(), rows->value(0, c));
        return values;
    }
    int count(const QString &table)
    {
        // Counts only the fixture's direction, so rows of other directions do not change the
        // result.
        return value("SELECT COUNT(*) FROM " + table + " WHERE DirectionID = ?", {directionId}).toInt();
    }
    bool marked()
    {
        // A status that cannot be read counts as marked, so this check can only show a missing
        // mark when the status reads and its flag is false.
        const auto status = modONLINE::ReadAlarmStatus(*db);
        return !status || status->FlagMustUpdate;
    }
    // Each test clears the flag before a write, so marked() afterwards reflects that one write
    // alone.
    void clearMark() { ASSERT_TRUE(modONLINE::WriteAlarmStatusUpdated(*db, false)); }
    // An overall save of a row to a new date with a value shown in velocity RMS, metric.
    static HiddenEdit::OverallEdit overallEdit(int dataId, double measDate, float shownValue)
    {
        HiddenEdit::OverallEdit edit;
        edit.dataId = dataId;
        edit.measDate = measDate;
        edit.shownValue = shownValue;
        // The conversion test reads display {1, 50, true} as mm/s RMS, so shownValue goes to the
        // database as it stands.
        edit.display = {1, 50, true};
        return edit;
    }
    void storeSpectrum(int dataId)
    {
        // A 400-line spectrum at bandwidth 2.5 differs from the 20-line image an add writes, so
        // the tests can tell whether a save rewrote the lines.
        QVector<float> lines(400, 0.5f);
        run("UPDATE Data SET SpecData = ?, NoLines = 400, BandWidth = 2.5 WHERE DataID = ?",
            {modDatabase::SpectrumImage(lines), dataId});
    }
};

TEST_F(HiddenEditTest, AddIntoAnEmptyDirection)
{
    clearMark();
    // The last argument is the transfer date, and the test expects it stored unchanged as
    // TRANSDATE.
    const HiddenEdit::Outcome outcome = HiddenEdit::AddMeasurement(*db, directionId, At, Day - 1);
    ASSERT_TRUE(outcome.done) << outcome.refusal.toStdString();
    EXPECT_EQ(outcome.machineId, machineId);
    EXPECT_TRUE(marked());

    const int dataId = value("SELECT DataID FROM Data WHERE DirectionID = ?", {directionId}).toInt();
    const auto data = row("Data", dataId);
    // MEASDATE is At cut to a whole second, not At itself.
    EXPECT_DOUBLE_EQ(data["MEASDATE"].toDouble(), HiddenEdit::WholeSecond(At));
    EXPECT_DOUBLE_EQ(data["TRANSDATE"].toDouble(), Day - 1);
    // An added measurement gets fixed starting values. Peak is RMS times Root2, and the
    // acceleration and displacement totals are zero.
    EXPECT_FLOAT_EQ(data["TOTALRMSV"].toFloat(), 1.0f);
    EXPECT_FLOAT_EQ(data["TOTALPEAKV"].toFloat(), float(Root2));
    EXPECT_FLOAT_EQ(data["BC"].toFloat(), 0.25f);
    EXPECT_EQ(data["TOTALRMSA"].toDouble(), 0);
    EXPECT_EQ(data["TOTALRMSD"].toDouble(), 0);
    EXPECT_EQ(data["DR_FREQRANGE"].toInt(), 3200);
    EXPECT_EQ(data["DR_BCFREQFILTER"].toInt(), 500);
    EXPECT_EQ(data["NOLINES"].toInt(), 20);
    EXPECT_EQ(data["BANDWIDTH"].toInt(), 1);
    EXPECT_EQ(data["FLAGBYTE"].toInt(), 0);
    const QByteArray image = data["SPECDATA"].toByteArray();
    // 80 bytes hold the 20 lines that NOLINES records, 4 bytes per line.
    ASSERT_EQ(image.size(), 80);
    EXPECT_FLOAT_EQ(modDatabase::SpectrumLine(image, 0), 0.9f);
    EXPECT_FLOAT_EQ(modDatabase::SpectrumLine(image, 1), 25);
    EXPECT_FLOAT_EQ(modDatabase::SpectrumLine(image, 16), 0.1f);
    EXPECT_FLOAT_EQ(modDatabase::SpectrumLine(image, 18), 0);
    EXPECT_FLOAT_EQ(modDatabase::SpectrumLine(image, 19), 250);

    const int envelopeId = value("SELECT DataID FROM EnvelopeData WHERE DirectionID = ?", {directionId}).toInt();
    const auto envelope = row("EnvelopeData", envelopeId);
    EXPECT_FLOAT_EQ(envelope["TOTALRMSA"].toFloat(), 0.15f);
    EXPECT_FLOAT_EQ(envelope["TOTALPEAKA"].toFloat(), float(Root2 * 0.15));
    EXPECT_TRUE(envelope["ENVELOPEDATA"].isNull());
    EXPECT_DOUBLE_EQ(envelope["MEASDATE"].toDouble(), HiddenEdit::WholeSecond(At));

    // The machine has a note on the day, and the trend reads the three values.
    EXPECT_EQ(value("SELECT COUNT(*) FROM NotePad WHERE MachineID = ? AND NoteDate = ?", {machineId, Day})
                  .toInt(),
              1);
    TrendData trend;
    ASSERT_TRUE(modDatabase::ReadTrendData(*db, directionId, true, trend));
    ASSERT_EQ(trend.OverallCount, 1);
    // The trend arrays hold the one measurement at index 1.
    EXPECT_FLOAT_EQ(trend.OverallTrend[1].Value, 1.0f);
    EXPECT_FLOAT_EQ(trend.BCTrend[1].Value, 0.25f);
    ASSERT_EQ(trend.EnvelopeCount, 1);
    EXPECT_FLOAT_EQ(trend.EnvelopeTrend[1].Value, 0.15f);
}

TEST_F(HiddenEditTest, AddsWithinOneSecondRewriteTheSameRows)
{
    // Adding 0.2 s and then 0.9 s (divided by 86400 to get days) to the same whole second counts
    // as one measurement, so the second add finds the first row and rewrites it. Adding 1.1 s
    // falls in the next second and makes a new row.
    const double second = HiddenEdit::WholeSecond(At);
    ASSERT_TRUE(HiddenEdit::AddMeasurement(*db, directionId, second + 0.2 / 86400, Day).done);
    // Setting TotalRMSV to 7 between the adds shows that the second add wrote its starting value
    // again instead of leaving the row alone.
    run("UPDATE Data SET TotalRMSV = 7");
    ASSERT_TRUE(HiddenEdit::AddMeasurement(*db, directionId, second + 0.9 / 86400, Day).done);
    EXPECT_EQ(count("Data"), 1);
    EXPECT_EQ(count("EnvelopeData"), 1);
    EXPECT_FLOAT_EQ(value("SELECT TotalRMSV FROM Data").toFloat(), 1.0f);

    // The next second is another measurement.
    ASSERT_TRUE(HiddenEdit::AddMeasurement(*db, directionId, second + 1.1 / 86400, Day).done);
    // Both tables gain a row, because an add writes the Data and EnvelopeData rows together.
    EXPECT_EQ(count("Data"), 2);
    EXPECT_EQ(count("EnvelopeData"), 2);
}

TEST_F(HiddenEditTest, EachSaveWritesOnlyItsColumns)
{
    setLimits(directionId, 0, 0, 0, 0, 0, 0, 1, 50);
    const int dataId = addData(directionId, {Day, 2.0f, 0.5f});
    const int envelopeId = addEnvelope(directionId, {Day, 0, 0, 0.3f});
    storeSpectrum(dataId);
    // The new date is two and a half days on, so a save that moves MEASDATE is visible.
    const double newDate = Day + 2.5;

    struct Case {
        const char *name;
        std::function<HiddenEdit::Outcome()> save;
        const char *table;
        int id;
        QMap<QString, double> written;
    };
    HiddenEdit::OverallEdit overall;
    overall.dataId = dataId;
    overall.measDate = newDate;
    overall.shownValue = 3.0f;
    overall.bc = 0.75f;
    overall.display = {1, 50, true};
    // Each case lists only the columns it may write, with their expected values; the peaks are 3.0
    // × Root2 and 0.6 × Root2. The cases run in order on the same rows, so each case's before
    // includes the earlier cases' writes.
    const Case cases[] = {
        {"overall", [&] { return HiddenEdit::SaveOverall(*db, overall, 0); }, "Data", dataId,
         {{"MEASDATE", newDate}, {"TOTALRMSV", 3.0}, {"TOTALPEAKV", 3.0 * Root2}, {"BC", 0.75}}},
        {"bearing condition", [&] { return HiddenEdit::SaveBearingCondition(*db, dataId, newDate + 1, 0.4f, 0); },
         "Data", dataId, {{"MEASDATE", newDate + 1}, {"BC", 0.4}}},
        {"envelope", [&] { return HiddenEdit::SaveEnvelope(*db, envelopeId, newDate, 0.6f, 0); }, "EnvelopeData",
         envelopeId, {{"MEASDATE", newDate}, {"TOTALRMSA", 0.6}, {"TOTALPEAKA", 0.6 * Root2}}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        clearMark();
        // Every column in the row before the save is checked afterwards. Listed columns must have
        // the new value within 1e-5, because floats go through storage, and every other column
        // must be unchanged.
        const auto before = row(c.table, c.id);
        const HiddenEdit::Outcome outcome = c.save();
        ASSERT_TRUE(outcome.done) << outcome.refusal.toStdString();
        EXPECT_TRUE(marked());
        const auto after = row(c.table, c.id);
        for (auto it = before.begin(); it != before.end(); ++it) {
            if (c.written.contains(it.key()))
                EXPECT_NEAR(after[it.key()].toDouble(), c.written[it.key()], 1e-5) << it.key().toStdString();
            else
                EXPECT_EQ(after[it.key()], it.value()) << it.key().toStdString();
        }
    }
}

TEST_F(HiddenEditTest, OverallSaveRewritesTheLinesOnlyWhenEditedOrAlreadyLines)
{
    setLimits(directionId, 0, 0, 0, 0, 0, 0, 1, 50);
    HiddenEdit::Lines typed{};
    typed[0] = {4.0f, 30.0f};
    struct Case {
        const char *name;
        bool storedAsLines;
        bool edited;
        bool rewritten;
    };
    // Lines are rewritten when a line was edited, or when the row already holds a lines image even
    // though nothing was edited. A full spectrum with no edit keeps its spectrum.
    const Case cases[] = {
        {"full spectrum, no line edited", false, false, false},
        {"full spectrum, a line edited", false, true, true},
        {"lines image, no line edited", true, false, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Each case adds its own row, so one case's rewrite cannot affect the next.
        const int dataId = addData(directionId, {Day, 2.0f, 0.5f});
        if (c.storedAsLines)
            storeLines(dataId, {1, 20});
        else
            storeSpectrum(dataId);
        const auto before = row("Data", dataId);
        HiddenEdit::OverallEdit edit;
        edit.dataId = dataId;
        edit.measDate = Day;
        edit.shownValue = 2.0f;
        edit.display = {1, 50, true};
        edit.lines = typed;
        edit.linesEdited = c.edited;
        ASSERT_TRUE(HiddenEdit::SaveOverall(*db, edit, 0).done);
        const auto after = row("Data", dataId);
        // A rewrite stores the typed lines as a 20-line image at bandwidth 1. Otherwise the 400
        // lines at bandwidth 2.5 from storeSpectrum stay.
        if (c.rewritten) {
            EXPECT_EQ(after["SPECDATA"].toByteArray(), HiddenEdit::LinesImage(typed));
            EXPECT_EQ(after["NOLINES"].toInt(), 20);
            EXPECT_EQ(after["BANDWIDTH"].toInt(), 1);
        } else {
            EXPECT_EQ(after["SPECDATA"], before["SPECDATA"]);
            EXPECT_EQ(after["NOLINES"].toInt(), 400);
            EXPECT_FLOAT_EQ(after["BANDWIDTH"].toFloat(), 2.5f);
        }
        // The acceleration and displacement totals are never touched.
        for (const char *total : {"TOTALRMSA", "TOTALPEAKA", "TOTALRMSD", "TOTALPEAKD"})
            EXPECT_EQ(after[total], before[total]) << total;
    }
}

TEST_F(HiddenEditTest, ShownValuesGoBackToVelocityRms)
{
    // Overall values in each display: the number shown and the stored velocity it stands for.
    const HiddenEdit::Totals stored{0.02f, 4.0f, 0.5f, 0.028f, 5.6f, 0.7f};
    struct Case {
        const char *name;
        HiddenEdit::Display display;
        float shown;
        float velocity;
    };
    // A peak of 2√2 goes back to an RMS of 2.0 (divided by Root2), a peak-to-peak of 2√2 to 1.0,
    // and 0.1 inch/s to 2.54 mm/s. Alarm unit 0 behaves as mm/s RMS. For g, 1.0 shown where 0.5
    // was stored doubles the stored velocity of 4.0 to 8.0.
    const Case cases[] = {
        {"mm/s RMS", {1, 50, true}, 2.5f, 2.5f},
        {"mm/s RMS, alarm unit 0", {0, 0, true}, 2.5f, 2.5f},
        {"mm/s peak", {1, 51, true}, float(2 * Root2), 2.0f},
        {"mm/s peak-to-peak", {1, 52, true}, float(2 * Root2), 1.0f},
        {"inch/s RMS", {1, 50, false}, 0.1f, 2.54f},
        // Acceleration and displacement scale the stored velocity with the shown value.
        {"g RMS", {3, 50, true}, 1.0f, 8.0f},
        {"um RMS", {2, 50, true}, 10.0f, 2.0f},
    };
    for (const Case &c : cases)
        EXPECT_NEAR(HiddenEdit::OverallToVelocity(c.shown, c.display, stored), c.velocity, 1e-5) << c.name;
    // A row that showed 0 keeps the number typed.
    EXPECT_FLOAT_EQ(HiddenEdit::OverallToVelocity(3.0f, {3, 50, true}, {}), 3.0f);

    // A line is shown through the conversion at its frequency, and comes back from it.
    const HiddenEdit::Display lineDisplays[] = {{1, 50, true}, {1, 51, false}, {2, 50, true},
                                                {2, 52, false}, {3, 50, true}, {3, 51, true}};
    // Each display is checked as a round trip at 120 Hz: ConvertForDisplay gives the shown value,
    // and LineToVelocity must return the original 1.7.
    for (const HiddenEdit::Display &d : lineDisplays) {
        const float shown = ModShare::ConvertForDisplay(1.7f, 120.0f, d.alarmUnit, d.detector, d.metric);
        EXPECT_NEAR(HiddenEdit::LineToVelocity(shown, 120.0f, d), 1.7f, 1e-5)
            << d.alarmUnit << "/" << d.detector << "/" << d.metric;
    }
    // Alarm unit 9 is none of the cases above, and the value comes back unchanged.
    EXPECT_FLOAT_EQ(HiddenEdit::LineToVelocity(1.5f, 50.0f, {9, 0, true}), 1.5f);
}

// A delete removes only the row of the table it names; the Data delete leaves the envelope row in
// place.
TEST_F(HiddenEditTest, DeleteRemovesTheRowOfItsTable)
{
    const int dataId = addData(directionId, {Day, 2.0f, 0.5f});
    const int envelopeId = addEnvelope(directionId, {Day, 0, 0, 0.3f});
    clearMark();
    ASSERT_TRUE(HiddenEdit::DeleteMeasurement(*db, HiddenEdit::Table::Data, dataId).done);
    EXPECT_TRUE(marked());
    EXPECT_EQ(count("Data"), 0);
    EXPECT_EQ(count("EnvelopeData"), 1);
    ASSERT_TRUE(HiddenEdit::DeleteMeasurement(*db, HiddenEdit::Table::Envelope, envelopeId).done);
    EXPECT_EQ(count("EnvelopeData"), 0);

    // A row that is gone is no refusal, and nothing is marked.
    clearMark();
    // Deleting a row that is already gone returns not done with an empty refusal, which tells
    // "nothing there" apart from a failure.
    const HiddenEdit::Outcome gone = HiddenEdit::DeleteMeasurement(*db, HiddenEdit::Table::Data, dataId);
    EXPECT_FALSE(gone.done);
    EXPECT_TRUE(gone.refusal.isEmpty());
    EXPECT_FALSE(marked());
}

TEST_F(HiddenEditTest, ARefusedWriteLeavesEverythingAsItWas)
{
    const int dataId = addData(directionId, {Day, 2.0f, 0.5f});
    const int envelopeId = addEnvelope(directionId, {Day, 0, 0, 0.3f});
    // linesEdited makes the overall save write the lines as well, so more columns must be restored
    // when it fails.
    HiddenEdit::OverallEdit overall = overallEdit(dataId, Day + 1, 9);
    overall.linesEdited = true;
    struct Case {
        const char *name;
        std::function<HiddenEdit::Outcome()> write;
    };
    const Case cases[] = {
        {"add", [&] { return HiddenEdit::AddMeasurement(*db, directionId, At, Day); }},
        {"overall", [&] { return HiddenEdit::SaveOverall(*db, overall, 0); }},
        {"bearing condition", [&] { return HiddenEdit::SaveBearingCondition(*db, dataId, Day + 1, 3, 0); }},
        {"envelope", [&] { return HiddenEdit::SaveEnvelope(*db, envelopeId, Day + 1, 3, 0); }},
        {"delete", [&] { return HiddenEdit::DeleteMeasurement(*db, HiddenEdit::Table::Data, dataId); }},
        {"delete envelope", [&] { return HiddenEdit::DeleteMeasurement(*db, HiddenEdit::Table::Envelope, envelopeId); }},
    };
    // These rows and the note count are taken before either failure is set up, and both failure
    // loops compare against them.
    const auto data = row("Data", dataId);
    const auto envelope = row("EnvelopeData", envelopeId);
    const int notes = value("SELECT COUNT(*) FROM NotePad").toInt();

    // The alarm status refuses its mark: the writes before it go back.
    ASSERT_TRUE(RefusedAlarmMark::install(*db)) << db->lastError().toStdString();
    // Every kind of write must fail with the refusal's own text and leave both rows, both row
    // counts and the note count exactly as before.
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const HiddenEdit::Outcome outcome = c.write();
        EXPECT_FALSE(outcome.done);
        EXPECT_EQ(outcome.refusal, RefusedAlarmMark::Told);
        EXPECT_EQ(count("Data"), 1);
        EXPECT_EQ(count("EnvelopeData"), 1);
        EXPECT_EQ(row("Data", dataId), data);
        EXPECT_EQ(row("EnvelopeData", envelopeId), envelope);
        EXPECT_EQ(value("SELECT COUNT(*) FROM NotePad").toInt(), notes);
    }
    ASSERT_TRUE(RefusedAlarmMark::remove(*db));

    // A database that takes no writes at all.
    ASSERT_TRUE(db->execDirect("PRAGMA query_only = ON"));
    // With query_only on, the engine refuses every write, and each outcome must carry the engine's
    // readonly message.
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const HiddenEdit::Outcome outcome = c.write();
        EXPECT_FALSE(outcome.done);
        EXPECT_TRUE(outcome.refusal.contains("readonly")) << outcome.refusal.toStdString();
    }
    // Writes are allowed again before the last comparison, which shows that nothing from the
    // refused writes reached the rows.
    ASSERT_TRUE(db->execDirect("PRAGMA query_only = OFF"));
    EXPECT_EQ(row("Data", dataId), data);
    EXPECT_EQ(row("EnvelopeData", envelopeId), envelope);
}

// The note of the day is part of an added measurement and of a save that moves a measurement to
// a new day: a note whose machine or day cannot be read (their table gone) or that the database
// refuses stores nothing of the write and says why; taken, the day has the note and the outcome names the
// machine. The note step alone tells its refusal too.
TEST_F(HiddenEditTest, ANoteThatCannotBeMadeStoresNothingOfItsWriteAndIsTold)
{
    const int dataId = addData(directionId, {Day, 2.0f, 0.5f});
    const int envelopeId = addEnvelope(directionId, {Day, 0, 0, 0.3f});
    const HiddenEdit::OverallEdit overall = overallEdit(dataId, Day + 3, 9);
    // day is the day whose note each write must leave once the note step works again.
    const struct {
        const char *name;
        std::function<HiddenEdit::Outcome()> write;
        double day;
    } writes[] = {
        {"add", [&] { return HiddenEdit::AddMeasurement(*db, directionId, At, Day); }, Day},
        {"overall", [&] { return HiddenEdit::SaveOverall(*db, overall, directionId); }, Day + 3},
        {"bearing condition",
         [&] { return HiddenEdit::SaveBearingCondition(*db, dataId, Day + 4, 3, directionId); }, Day + 4},
        {"envelope", [&] { return HiddenEdit::SaveEnvelope(*db, envelopeId, Day + 5, 3, directionId); }, Day + 5},
    };
    using namespace DayNoteFailures;
    const Failure failures[] = {RefusedNote, UnreadableMachine, UnreadableDay};
    // Each failure is set up before all four writes and undone after them, so every write meets
    // every failure.
    for (const auto &failure : failures) {
        SCOPED_TRACE(failure.what);
        run(failure.make);
        for (const auto &w : writes) {
            SCOPED_TRACE(w.name);
            const auto data = row("Data", dataId);
            const auto envelope = row("EnvelopeData", envelopeId);
            clearMark();
            const HiddenEdit::Outcome outcome = w.write();
            EXPECT_FALSE(outcome.done);
            EXPECT_TRUE(outcome.refusal.contains(failure.told, Qt::CaseInsensitive)) << outcome.refusal.toStdString();
            EXPECT_EQ(count("Data"), 1);
            EXPECT_EQ(count("EnvelopeData"), 1);
            EXPECT_EQ(row("Data", dataId), data);
            EXPECT_EQ(row("EnvelopeData", envelopeId), envelope);
            EXPECT_FALSE(marked());
        }
        // The note step alone returns no note and leaves the same reason in the database's last
        // error.
        EXPECT_EQ(HiddenEdit::NoteOnDay(*db, directionId, Day + 3), std::nullopt);
        EXPECT_TRUE(db->lastError().contains(failure.told, Qt::CaseInsensitive)) << db->lastError().toStdString();
        // Once the failure is undone, NotePad must hold no note, so none was left behind by the
        // failed writes.
        run(failure.undo);
        EXPECT_EQ(value("SELECT COUNT(*) FROM NotePad").toInt(), 0);
    }

    // With every failure undone, each write succeeds, names the machine in its outcome, and leaves
    // exactly one note on its own day.
    for (const auto &w : writes) {
        SCOPED_TRACE(w.name);
        const HiddenEdit::Outcome outcome = w.write();
        ASSERT_TRUE(outcome.done) << outcome.refusal.toStdString();
        EXPECT_EQ(outcome.machineId, machineId);
        EXPECT_EQ(value("SELECT COUNT(*) FROM NotePad WHERE MachineID = ? AND NoteDate = ?", {machineId, w.day})
                      .toInt(),
                  1);
    }
}

} // namespace
