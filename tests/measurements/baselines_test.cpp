// The baseline marks of a direction and the delete of single measurements.
#include "measurement_fixture.h"
#include "measurements/baselines.h"

using namespace modDatabase;

// Fixture that gives the standard point a second direction, so every test can check that marks and
// deletes stay inside the direction they name.
class Baselines : public MeasurementFixture {
protected:
    int otherDirection = 0;

    void SetUp() override
    {
        MeasurementFixture::SetUp();
        // A second direction on the same point, created fresh for each test.
        otherDirection = addDirection(pointId);
    }

    // Adds a spectrum row with the given date and baseline flag and returns its DataID.
    int spectrum(int direction, double date, bool baseline = false)
    {
        MeasurementRow row;
        row.measDate = date;
        row.baseline = baseline;
        return addData(direction, row);
    }
    // Adds an envelope row with the given date and baseline flag and returns its DataID.
    int envelope(int direction, double date, bool baseline = false)
    {
        MeasurementRow row;
        row.measDate = date;
        row.baseline = baseline;
        return addEnvelope(direction, row);
    }
};

TEST_F(Baselines, MarkingASpectrumMovesBothMarksOfItsDirectionOnly)
{
    spectrum(directionId, 45005, true);
    const int seven = spectrum(directionId, 45007.125);
    addTimeSignal(directionId, 45005, true);
    const int sevenSignal = addTimeSignal(directionId, 45007.125);
    // The other direction's baseline must survive every change made to directionId.
    const int foreignSpectrum = spectrum(otherDirection, 45001, true);
    // Another direction's time signal of the same date stays unmarked.
    addTimeSignal(otherDirection, 45007.125);

    // Marking seven clears the mark on the 45005 spectrum and on its time signal, then marks both
    // rows dated 45007.125.
    EXPECT_TRUE(SetBaseline(*db, seven, directionId, true));
    EXPECT_EQ(baselines("Data"), QList<int>({seven, foreignSpectrum}));
    EXPECT_EQ(baselines("TimeSignalData"), QList<int>{sevenSignal});

    // Marking a spectrum without a time signal leaves no time-signal mark.
    const int nine = spectrum(directionId, 45009);
    EXPECT_TRUE(SetBaseline(*db, nine, directionId, true));
    EXPECT_EQ(baselines("Data"), QList<int>({foreignSpectrum, nine}));
    // The time-signal mark of seven is cleared even though nine has no time signal to take it
    // over.
    EXPECT_TRUE(baselines("TimeSignalData").isEmpty());
}

TEST_F(Baselines, UnmarkingOrMarkingAMissingSpectrumClearsTheDirection)
{
    const int five = spectrum(directionId, 45005, true);
    addTimeSignal(directionId, 45005, true);
    // Unmarking returns false here, yet both marks of the direction are still cleared.
    EXPECT_FALSE(SetBaseline(*db, five, directionId, false));
    EXPECT_TRUE(baselines("Data").isEmpty());
    EXPECT_TRUE(baselines("TimeSignalData").isEmpty());

    run("UPDATE Data SET BaseLine = 1");
    // With an unknown DataID the direction's spectrum marks are cleared and true is still
    // returned.
    EXPECT_TRUE(SetBaseline(*db, 9999, directionId, true));
    EXPECT_TRUE(baselines("Data").isEmpty());
}

TEST_F(Baselines, TheEnvelopeMarkTellsWhetherItChangedOneRow)
{
    const int first = envelope(directionId, 45001, true);
    const int second = envelope(directionId, 45002);
    const int foreign = envelope(otherDirection, 45002, true);

    // True here means exactly one envelope row changed; the old mark on first is cleared and
    // foreign is kept.
    EXPECT_TRUE(SetEnvelopeBaseline(*db, second, directionId, true));
    EXPECT_EQ(baselines("EnvelopeData"), QList<int>({second, foreign}));
    EXPECT_EQ(value("SELECT BaseLine FROM EnvelopeData WHERE DataID = ?", {second}).toInt(), 1);

    EXPECT_TRUE(SetEnvelopeBaseline(*db, second, directionId, false));
    EXPECT_EQ(baselines("EnvelopeData"), QList<int>{foreign});
    // Nothing left to clear.
    EXPECT_FALSE(SetEnvelopeBaseline(*db, second, directionId, false));
    // A missing envelope row: the marks are cleared, nothing is marked.
    run("UPDATE EnvelopeData SET BaseLine = 1 WHERE DataID = ?", {first});
    // An unknown envelope ID still clears first's mark but returns false, because no row was
    // marked.
    EXPECT_FALSE(SetEnvelopeBaseline(*db, 9999, directionId, true));
    EXPECT_EQ(baselines("EnvelopeData"), QList<int>{foreign});
}

TEST_F(Baselines, DeletingASpectrumTakesItsTimeSignalsWithIt)
{
    const int spectrumId = spectrum(directionId, 45005.5);
    addTimeSignal(directionId, 45005.5);
    // 45005.50000000005 differs from the spectrum's date by 5e-11 of a day, so the delete treats
    // it as the same date.
    addTimeSignal(directionId, 45005.50000000005);
    // A difference of 1e-7 of a day is outside that tolerance, so this signal is kept.
    const int outside = addTimeSignal(directionId, 45005.5000001);
    const int foreign = addTimeSignal(otherDirection, 45005.5);

    // Time signals are matched by direction as well as date, so foreign survives.
    EXPECT_TRUE(DeleteMeasurement(*db, spectrumId));
    EXPECT_EQ(value("SELECT COUNT(*) FROM Data").toInt(), 0);
    QList<int> left;
    if (const auto rows = db->query("SELECT DataID FROM TimeSignalData ORDER BY DataID"))
        for (int i = 0; i < rows->size(); ++i)
            left << rows->value(i, 0).toInt();
    EXPECT_EQ(left, QList<int>({outside, foreign}));

    // A second delete finds nothing.
    EXPECT_FALSE(DeleteMeasurement(*db, spectrumId));
    EXPECT_EQ(value("SELECT COUNT(*) FROM TimeSignalData").toInt(), 2);
}

TEST_F(Baselines, SingleDeletesTouchOnlyTheirRow)
{
    const int signal = addTimeSignal(directionId, 45001);
    const int env = envelope(directionId, 45001);
    const int data = spectrum(directionId, 45001);

    // Deleting an ID that does not exist returns false.
    EXPECT_FALSE(DeleteTimeSignal(*db, 9999));
    EXPECT_FALSE(DeleteEnvelope(*db, 9999));
    EXPECT_TRUE(DeleteTimeSignal(*db, signal));
    // A repeated delete also returns false.
    EXPECT_FALSE(DeleteTimeSignal(*db, signal));
    EXPECT_TRUE(DeleteEnvelope(*db, env));
    EXPECT_EQ(value("SELECT COUNT(*) FROM TimeSignalData").toInt(), 0);
    EXPECT_EQ(value("SELECT COUNT(*) FROM EnvelopeData").toInt(), 0);
    EXPECT_EQ(value("SELECT COUNT(*) FROM Data WHERE DataID = ?", {data}).toInt(), 1);
}

TEST_F(Baselines, AFailureHalfwayLeavesTheMarksAsTheyWere)
{
    const int five = spectrum(directionId, 45005, true);
    const int seven = spectrum(directionId, 45007);
    addTimeSignal(directionId, 45007);
    // The time-signal step fails: its table cannot be written.
    run("CREATE TRIGGER refuse BEFORE UPDATE ON TimeSignalData BEGIN "
        "SELECT RAISE(ABORT, 'refused'); END");
    // The Data marks were already moved when the time-signal step failed, so false here means the
    // whole change was rolled back.
    EXPECT_FALSE(SetBaseline(*db, seven, directionId, true));
    // five keeps its mark and seven is left unmarked.
    EXPECT_EQ(baselines("Data"), QList<int>{five});
}

TEST_F(Baselines, ADeleteInsideTheCallersTransactionGoesWithIt)
{
    const int spectrumId = spectrum(directionId, 45005.5);
    addTimeSignal(directionId, 45005.5);
    // owns() is true, so the delete below runs inside this open transaction rather than committing
    // on its own.
    Transaction callers(*db);
    ASSERT_TRUE(callers.owns());
    EXPECT_TRUE(DeleteMeasurement(*db, spectrumId));
    EXPECT_EQ(value("SELECT COUNT(*) FROM TimeSignalData").toInt(), 0);
    // Rolling back the caller's transaction restores both the spectrum and its time signal.
    callers.rollback();
    EXPECT_EQ(value("SELECT COUNT(*) FROM Data").toInt(), 1);
    EXPECT_EQ(value("SELECT COUNT(*) FROM TimeSignalData").toInt(), 1);
}
