// The value and limit sides of the manual vibration input without its window: ids, unit
// conversions of values and limits, and the writes of a save, an added and a deleted row on a
// real database.
#include "manual_entry_fixture.h"
#include "manualentry/vibration_input.h"
#include "manualentry/vibration_limits.h"
#include "measurements/alarm_status.h"
#include "measurements/direction_settings.h"
#include "support/day_note_failures.h"
#include "support/locale_guard.h"
#include "support/refused_alarm_mark.h"

#include "platform/vb/vbformat.h"

#include <QDateTime>
#include <cmath>
#include <functional>

using namespace VibrationInput;
namespace Limits = VibrationLimits;

namespace {

// IdOf accepts an int, numeric text with surrounding spaces, a whole double, and a 64-bit value up
// to the 32-bit maximum. A value past 2147483647, a fraction, text carrying anything else, empty
// text and a null variant all give nullopt.
TEST(VibrationInputIds, OnlyWhole32BitNumbersAreIds)
{
    struct Case {
        const char *name;
        QVariant given;
        std::optional<qint32> id;
    };
    const Case cases[] = {
        {"int", QVariant(17), 17},
        {"numeric text", QVariant(QStringLiteral(" 42 ")), 42},
        {"whole double", QVariant(9.0), 9},
        {"largest", QVariant(qint64(2147483647)), 2147483647},
        {"past 32 bits", QVariant(qint64(2147483648LL)), std::nullopt},
        {"fraction", QVariant(2.5), std::nullopt},
        {"SQL in the text", QVariant(QStringLiteral("1 OR 1=1")), std::nullopt},
        {"empty text", QVariant(QString()), std::nullopt},
        {"nothing", QVariant(), std::nullopt},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(IdOf(c.given), c.id);
    }
    // KindOf gives nothing for 0 and 4, and Envelope for 3.
    EXPECT_EQ(KindOf(0), std::nullopt);
    EXPECT_EQ(KindOf(3), Kind::Envelope);
    EXPECT_EQ(KindOf(4), std::nullopt);
}

TEST(VibrationInputUnits, ValuesShowInTheUnitAndDetectorAndComeBackStored)
{
    StoredRow row;
    row.totalRMSD = 0.003;   // mm
    row.totalRMSV = 2;       // mm/s
    row.totalRMSA = 1;       // g
    // In these cases a ValueUnit's first member picks displacement, velocity or acceleration (0,
    // 1, 2). Its second picks the detector (0 RMS, 1 Peak, 2 P-P, -1 none), and its third chooses
    // the imperial system.
    struct Case {
        const char *name;
        ValueUnit unit;
        double shown;
        const char *column;
        double stored;
    };
    // Worked numbers: 0.003 mm is 3 um, and P-P is 2√2 times RMS, giving about 8.485. In mils, 3
    // um / 25.4 is about 0.118. Velocity Peak is 2√2, about 2.828 mm/s, and 2 mm/s in inch/s is
    // 2/25.4.
    const double r2 = std::sqrt(2.0);
    const Case cases[] = {
        {"um P-P", {0, 2, false}, 3 * 2 * r2, "TotalRMSD", 0.003},
        {"mils RMS", {0, 0, true}, 3 / 25.4, "TotalRMSD", 0.003},
        {"mm/s Peak", {1, 1, false}, 2 * r2, "TotalRMSV", 2},
        {"inch/s RMS", {1, 0, true}, 2 / 25.4, "TotalRMSV", 2},
        // Acceleration is g in both systems.
        {"g RMS imperial", {2, 0, true}, 1, "TotalRMSA", 1},
        {"g Peak metric", {2, 1, false}, r2, "TotalRMSA", 1},
        // A detector without an item shows the RMS total.
        {"mm/s no detector", {1, -1, false}, 2, "TotalRMSV", 2},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const std::optional<double> shown = ShownOverall(row, c.unit);
        ASSERT_TRUE(shown);
        EXPECT_NEAR(*shown, c.shown, 1e-9);
        // Converting the shown number back must name the same stored column and return the stored
        // total to within 1e-12, so the two conversions are exact inverses.
        const std::optional<StoredTotal> back = TotalOfShown(*shown, c.unit);
        ASSERT_TRUE(back);
        EXPECT_EQ(back->column, QLatin1String(c.column));
        EXPECT_NEAR(back->value, c.stored, 1e-12);
    }
    // A first member of -1 selects no quantity, so there is neither a shown value nor a stored
    // total.
    EXPECT_FALSE(ShownOverall(row, {-1, 0, false}));
    EXPECT_FALSE(TotalOfShown(1, {-1, 0, false}));
}

TEST(VibrationInputUnits, DatesRoundTripWithTheirCentury)
{
    // The locale is pinned so that month abbreviations and the numeric date order parse and print
    // the same way on every machine.
    const LocaleGuard english{QLocale(QLocale::English, QLocale::UnitedStates)};
    const double measDate = VB::toDayNumber(QDateTime(QDate(2026, 12, 15), QTime(14, 5, 9)));
    EXPECT_EQ(DateText(measDate), QStringLiteral("15-Dec-2026"));
    ASSERT_TRUE(TypedDay(DateText(measDate)));
    ASSERT_TRUE(TypedTime(TimeText(measDate)));
    // Day and time typed back separately must add up to the original day number, seconds included,
    // to within 1e-9.
    EXPECT_NEAR(*TypedDay(DateText(measDate)) + *TypedTime(TimeText(measDate)), measDate, 1e-9);
    // Under this locale the numeric month/day/year form is accepted as well.
    EXPECT_TRUE(TypedDay(QStringLiteral("12/15/2026")));
    EXPECT_FALSE(TypedDay(QStringLiteral("15-Dec-2999")));   // outside the dates stored
    EXPECT_FALSE(TypedDay(QStringLiteral("soon")));
    EXPECT_FALSE(TypedTime(QStringLiteral("25:00")));
    // Both outputs hold six significant digits, with no grouping separator in the thousands.
    EXPECT_EQ(NumberText(8.48528137423857), QStringLiteral("8.48528"));
    EXPECT_EQ(NumberText(12345.5), QStringLiteral("12345.5"));   // no digit grouping
}

TEST(VibrationLimitsTest, ImperialConvertsOnlyDisplacementAndVelocity)
{
    struct Case {
        const char *name;
        int alarmUnit;
        bool imperial;
        // Every case stores 7.1 as the overall limit. Metric and g units show it with two decimals
        // ("7.10"). The inch units show 7.1 / 25.4 = 0.27953 with four decimals ("0.2795").
        const char *overall;   // 7.1 stored
    };
    const Case cases[] = {
        {"um metric", 2, false, "7.10"},      {"mils", 2, true, "0.2795"},
        {"mm/s metric", 1, false, "7.10"},    {"inch/s", 1, true, "0.2795"},
        {"g metric", 3, false, "7.10"},       {"g imperial", 3, true, "7.10"},
        {"mV imperial", 9, true, "7.10"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        DirectionSettings stored;
        stored.AlarmUnit = quint8(c.alarmUnit);
        stored.OverallW = 7.1f;
        stored.OverallWg = 3;
        stored.NarrowAL1 = 4;
        const Limits::Boxes shown = Limits::Show(stored, c.imperial);
        EXPECT_EQ(shown.warning, QLatin1String(c.overall));
        // Bearing condition and envelope stay in g and gE.
        EXPECT_EQ(shown.warningG, QStringLiteral("3.00"));
        EXPECT_EQ(shown.warningEnv, QStringLiteral("4.00"));

        // A typed 2 is stored in mm (or mm/s) only for the inch units; g limits as typed.
        Limits::Boxes typed = shown;
        typed.warning = QStringLiteral("2");
        typed.warningG = QStringLiteral("2");
        typed.warningEnv = QStringLiteral("2");
        DirectionSettings taken = stored;
        Limits::Take(typed, shown, c.imperial, taken);
        // Only alarm units 1 and 2 under imperial are inch units. A typed 2 there is stored as 2 ×
        // 25.4 = 50.8; every other case stores 2.
        const bool inch = c.imperial && (c.alarmUnit == 1 || c.alarmUnit == 2);
        EXPECT_FLOAT_EQ(taken.OverallW, inch ? 50.8f : 2.0f);
        EXPECT_FLOAT_EQ(taken.OverallWg, 2.0f);
        EXPECT_FLOAT_EQ(taken.NarrowAL1, 2.0f);
    }
}

TEST(VibrationLimitsTest, UntouchedBoxesKeepTheStoredLimitExactly)
{
    DirectionSettings stored;
    stored.AlarmUnit = 1;
    stored.AlarmAverage = 0;
    stored.OverallW = 7.1f;
    stored.OverallD = 11.123f;
    stored.OverallDg = 0.127f;
    // The shown text is rounded, so converting it back would not give the stored 7.1.
    const Limits::Boxes shown = Limits::Show(stored, true);
    EXPECT_EQ(shown.warning, QStringLiteral("0.2795"));

    DirectionSettings taken = stored;
    // Passing the same boxes as typed and shown marks no box as typed, so every stored limit is
    // kept as it was.
    Limits::Take(shown, shown, true, taken);
    EXPECT_FLOAT_EQ(taken.OverallW, 7.1f);     // not 0.2795 x 25.4 = 7.0993
    EXPECT_FLOAT_EQ(taken.OverallD, 11.123f);
    EXPECT_FLOAT_EQ(taken.OverallDg, 0.127f);
    // The lists' codes are taken: an old unit 0 and detector 0 become velocity and RMS.
    EXPECT_EQ(taken.AlarmUnit, 1);
    EXPECT_EQ(taken.AlarmAverage, 50);

    // The retyped shown text is taken as typed.
    Limits::Boxes typed = shown;
    // "0.27950" equals the shown number but differs from "0.2795" as text, so it counts as typed
    // and is converted: 0.2795 × 25.4 = 7.0993.
    typed.warning = QStringLiteral("0.27950");
    Limits::Take(typed, shown, true, taken);
    EXPECT_NEAR(taken.OverallW, 7.0993f, 1e-4);
}

TEST(VibrationLimitsTest, AnUntypedOverallLimitFollowsTheChosenUnit)
{
    DirectionSettings stored;
    stored.AlarmUnit = 1;
    stored.OverallW = 7.1f;
    stored.OverallD = 9;
    Limits::Boxes shown = Limits::Show(stored, true);
    Limits::Boxes boxes = shown;
    boxes.danger = QStringLiteral("0.5");   // typed: stays
    boxes.unitIndex = 2;                    // g
    // The warning box was not typed, so it is shown again for the new unit: the stored 7.1 in g is
    // "7.10". The typed danger "0.5" is left as it is.
    Limits::FollowUnit(boxes, shown, stored, 1, true);
    EXPECT_EQ(boxes.warning, QStringLiteral("7.10"));
    EXPECT_EQ(boxes.danger, QStringLiteral("0.5"));
    DirectionSettings taken = stored;
    Limits::Take(boxes, shown, true, taken);
    EXPECT_FLOAT_EQ(taken.OverallW, 7.1f);
    EXPECT_FLOAT_EQ(taken.OverallD, 0.5f);
    // Unit list index 2 is stored as AlarmUnit 3.
    EXPECT_EQ(taken.AlarmUnit, 3);
}

class VibrationInputStore : public ManualEntryFixture {
protected:
    int otherMachinePoint = 0;
    int otherDirection = 0;

    // Fingerprints one row as its columns joined with '|', or "none" when no row matches.
    // Comparing the fingerprint before and after a save shows whether anything in the row changed.
    QString rowOf(const QString &table, int dataId)
    {
        const auto rows = db->query("SELECT * FROM " + table + " WHERE DataID = ?", {dataId});
        if (!rows || rows->isEmpty())
            return QStringLiteral("none");
        QStringList values;
        for (const QVariant &v : rows->rows.at(0))
            values << v.toString();
        return values.join('|');
    }
    // Same fingerprint for a direction row. This one does not check that the row exists, so the
    // direction must be present.
    QString limitsOf(int direction)
    {
        const auto rows = db->query("SELECT * FROM Direction WHERE DirectionID = ?", {direction});
        QStringList values;
        for (const QVariant &v : rows->rows.at(0))
            values << v.toString();
        return values.join('|');
    }
    int count(const char *sql) { return value(QString::fromLatin1(sql)).toInt(); }
    // True when AlarmStatus holds a nonzero FlagMustUpdate.
    bool marked() { return value("SELECT FlagMustUpdate FROM AlarmStatus").toInt() != 0; }

    // A save of the direction's limits with an overall warning of 5 and of its overall row
    // `dataId`, to which the caller adds the fields edited.
    void requestLimitsAndRow(SaveRequest &request, int dataId)
    {
        request.directionId = directionId;
        request.writeLimits = true;
        // A fatal assertion here only returns from this helper, so callers wrap the call in
        // ASSERT_NO_FATAL_FAILURE to stop the test as well.
        ASSERT_TRUE(modDatabase::ReadDirectionSettings(*db, directionId, request.limits));
        request.limits.OverallW = 5;
        request.row.kind = Kind::Overall;
        request.row.dataId = dataId;
    }
};

TEST_F(VibrationInputStore, ASaveWritesTheChangedFieldsAndTheLimitsAndMarks)
{
    MeasurementRow measured;
    measured.measDate = 46000.25;
    measured.velocity = 3;
    measured.bc = 0.4f;
    const int dataId = addData(directionId, measured);
    setLimits(directionId, 4, 7, 1, 2, 0.5f, 1);

    SaveRequest request;
    ASSERT_NO_FATAL_FAILURE(requestLimitsAndRow(request, dataId));
    // Only the velocity total is edited; other row fields are left unset, and the checks below
    // expect them unchanged.
    request.row.total = StoredTotal{QStringLiteral("TotalRMSV"), 2.5};
    const SaveOutcome outcome = Save(*db, request);
    ASSERT_TRUE(outcome.saved) << outcome.error.toStdString();
    EXPECT_FALSE(outcome.rowGone);
    EXPECT_DOUBLE_EQ(value("SELECT TotalRMSV FROM Data WHERE DataID=?", {dataId}).toDouble(), 2.5);
    // The fields not edited keep their stored values.
    EXPECT_DOUBLE_EQ(value("SELECT MeasDate FROM Data WHERE DataID=?", {dataId}).toDouble(), 46000.25);
    EXPECT_FLOAT_EQ(value("SELECT BC FROM Data WHERE DataID=?", {dataId}).toFloat(), 0.4f);
    EXPECT_FLOAT_EQ(value("SELECT OverallW FROM Direction WHERE DirectionID=?", {directionId}).toFloat(), 5);
    EXPECT_TRUE(marked());

    // The row gone: the limits are still stored, and the caller learns that the row was not.
    run("DELETE FROM Data WHERE DataID = ?", {dataId});
    request.limits.OverallW = 6;
    const SaveOutcome gone = Save(*db, request);
    EXPECT_TRUE(gone.saved);
    EXPECT_TRUE(gone.rowGone);
    EXPECT_FLOAT_EQ(value("SELECT OverallW FROM Direction WHERE DirectionID=?", {directionId}).toFloat(), 6);
}

TEST_F(VibrationInputStore, ARefusedSaveWritesNothing)
{
    MeasurementRow measured;
    measured.measDate = 46000.25;
    measured.velocity = 3;
    const int dataId = addData(directionId, measured);
    setLimits(directionId, 4, 7, 1, 2, 0.5f, 1);
    const QString row = rowOf("Data", dataId);
    const QString limits = limitsOf(directionId);

    SaveRequest request;
    ASSERT_NO_FATAL_FAILURE(requestLimitsAndRow(request, dataId));
    // An edited BC makes the request write the row as well as the limits.
    request.row.bc = 0.9;

    struct Refusal {
        const char *name;
        std::function<void()> on, off;
        const char *reason;
    };
    // Each refusal is switched on only around Save and switched off before the checks and before
    // the next case. It must make the save report failure with a reason text, and leave both the
    // data row and the direction's limits exactly as they were.
    const Refusal refusals[] = {
        {"alarm mark", [&] { ASSERT_TRUE(RefusedAlarmMark::install(*db)); },
         [&] { ASSERT_TRUE(RefusedAlarmMark::remove(*db)); }, "locked"},
        {"read-only", [&] { run("PRAGMA query_only = ON"); }, [&] { run("PRAGMA query_only = OFF"); },
         "readonly"},
    };
    for (const Refusal &refusal : refusals) {
        SCOPED_TRACE(refusal.name);
        refusal.on();
        const SaveOutcome outcome = Save(*db, request);
        refusal.off();
        EXPECT_FALSE(outcome.saved);
        EXPECT_TRUE(outcome.error.contains(QLatin1String(refusal.reason))) << outcome.error.toStdString();
        EXPECT_EQ(rowOf("Data", dataId), row);
        EXPECT_EQ(limitsOf(directionId), limits);
    }
}

TEST_F(VibrationInputStore, AnAddedRowHoldsThePlaceholdersAndTheDayGetsANote)
{
    const double now = 46005.5;
    struct Case {
        Kind kind;
        const char *table;
    };
    // An overall row and an envelope row are added at the same moment for the same direction.
    for (const Case c : {Case{Kind::Overall, "Data"}, Case{Kind::Envelope, "EnvelopeData"}}) {
        SCOPED_TRACE(c.table);
        const AddOutcome outcome = AddRow(*db, directionId, c.kind, now);
        ASSERT_TRUE(outcome.added) << outcome.error.toStdString();
    }
    const auto data = db->query("SELECT DirectionID, MeasDate, TransDate, DR_FreqRange, "
                                "DR_BCFreqFilter, BandWidth, SpecData, TotalRMSD, TotalPeakD, "
                                "TotalRMSV, TotalPeakV, TotalRMSA, TotalPeakA, BC, FlagByte FROM Data");
    ASSERT_TRUE(data && data->size() == 1);
    const double r2 = std::sqrt(2.0);
    const QVector<QVariant> &r = data->rows.at(0);
    EXPECT_EQ(r[0].toInt(), directionId);
    EXPECT_DOUBLE_EQ(r[1].toDouble(), now);
    EXPECT_DOUBLE_EQ(r[2].toDouble(), now);
    EXPECT_EQ(r[3].toInt(), 1);
    EXPECT_EQ(r[4].toInt(), 1);
    EXPECT_EQ(r[5].toInt(), 0);
    EXPECT_TRUE(r[6].isNull());
    // The placeholder totals in order: RMS and peak displacement (0.003, 0.003√2), velocity (2,
    // 2√2) and acceleration (1, √2), then BC 0.5. The peak of each pair is √2 times its RMS.
    const double expected[] = {0.003, 0.003 * r2, 2, 2 * r2, 1, r2, 0.5};
    for (int i = 0; i < 7; ++i)
        EXPECT_NEAR(r[7 + i].toDouble(), expected[i], 1e-6) << i;
    EXPECT_EQ(r[14].toInt(), 0);
    const auto envelope = db->query("SELECT TotalRMSA, TotalPeakA, MeasDate FROM EnvelopeData");
    ASSERT_TRUE(envelope && envelope->size() == 1);
    EXPECT_NEAR(envelope->rows[0][0].toDouble(), 0.5, 1e-6);
    EXPECT_NEAR(envelope->rows[0][1].toDouble(), 0.5 * r2, 1e-6);
    // One note for the day of both rows.
    EXPECT_EQ(value("SELECT COUNT(*) FROM NotePad WHERE MachineID = ? AND NoteDate = 46005", {machineId}).toInt(), 1);
    EXPECT_TRUE(marked());

    // Nothing is added before a row is shown, nor to a direction that is not there.
    EXPECT_FALSE(AddRow(*db, directionId, Kind::None, now).added);
    const AddOutcome orphan = AddRow(*db, 999999, Kind::Overall, now);
    EXPECT_FALSE(orphan.added);
    EXPECT_FALSE(orphan.error.isEmpty());
    EXPECT_EQ(count("SELECT COUNT(*) FROM Data"), 1);
}

// The day's note is part of an added row: a note that cannot be made (its machine or day not
// read, or refused) adds nothing, marks nothing and says why.
TEST_F(VibrationInputStore, AnAddedRowWhoseNoteCannotBeMadeAddsNothing)
{
    using namespace DayNoteFailures;
    for (const Failure &failure : {RefusedNote, UnreadableMachine, UnreadableDay}) {
        SCOPED_TRACE(failure.what);
        // The alarm mark is reset before each case, so marked() afterwards reflects only this
        // AddRow.
        ASSERT_TRUE(modONLINE::WriteAlarmStatusUpdated(*db, false));
        run(failure.make);
        const AddOutcome outcome = AddRow(*db, directionId, Kind::Overall, 46005.5);
        // The failure is undone before counting, so the counts read restored tables.
        run(failure.undo);
        EXPECT_FALSE(outcome.added);
        EXPECT_TRUE(outcome.error.contains(failure.told, Qt::CaseInsensitive)) << outcome.error.toStdString();
        EXPECT_EQ(count("SELECT COUNT(*) FROM Data"), 0);
        EXPECT_EQ(count("SELECT COUNT(*) FROM NotePad"), 0);
        EXPECT_FALSE(marked());
    }
}

TEST_F(VibrationInputStore, ReadAndDeleteTellAMissingRowFromAFailure)
{
    MeasurementRow measured;
    measured.measDate = 46000.25;
    measured.envelope = 0.7f;
    const int envelopeId = addEnvelope(directionId, measured);
    QString error;
    const auto row = ReadRow(*db, Kind::Envelope, envelopeId, &error);
    ASSERT_TRUE(row);
    EXPECT_NEAR(row->totalRMSA, 0.7, 1e-6);
    // A missing id gives no row and leaves the error text empty, which is how callers tell a
    // missing row from a failed read.
    EXPECT_FALSE(ReadRow(*db, Kind::Overall, envelopeId + 100, &error));
    EXPECT_TRUE(error.isEmpty());

    EXPECT_TRUE(DeleteRow(*db, Kind::Envelope, envelopeId).deleted);
    // Deleting the same row again is not a failure; it reports rowGone.
    const DeleteOutcome again = DeleteRow(*db, Kind::Envelope, envelopeId);
    EXPECT_FALSE(again.deleted);
    EXPECT_TRUE(again.rowGone);
}

} // namespace
