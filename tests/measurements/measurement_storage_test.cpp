// Storing measured records in Data, the spectrum image and its read-back, and the date window.
#include "measurement_fixture.h"
#include "measurements/measurement_storage.h"
#include "measurements/line_amplitude_image.h"
#include "support/locale_guard.h"

using modDatabase::DateWindowCondition;
using modDatabase::ReadSpectrum;
using modDatabase::SaveSpectrumRecord;
using modDatabase::SpectrumImage;
using modDatabase::SpectrumLine;

namespace {

// A measured spectrum with three lines whose image matches NoLines; TransDate is fixed so only
// MeasDate and the velocity vary between records.
MeasurementRecord measured(double measDate, float velocity)
{
    MeasurementRecord r;
    r.MeasDate = measDate;
    r.TransDate = 46000.5;
    r.UnitCode = 2;
    r.TotalRMSD = 0.01f;
    r.TotalRMSV = velocity;
    r.TotalRMSA = 0.2f;
    r.NoLines = 3;
    r.BandWidth = 1;
    r.SpecData = SpectrumImage({1.5f, 2.5f, 0.25f});
    r.Unit = "mm/s";
    return r;
}

} // namespace

// Helpers read Data back directly; notes() returns the machine's notes as "day=text" entries.
class MeasurementStorage : public MeasurementFixture {
protected:
    int dataRows() { return value("SELECT COUNT(*) FROM Data").toInt(); }
    QVariant column(const QString &name, int dataId)
    {
        return value("SELECT " + name + " FROM Data WHERE DataID = ?", {dataId});
    }
    int onlyDataId() { return value("SELECT MIN(DataID) FROM Data").toInt(); }
    QStringList notes() { return MeasurementDatabase::notesOf(*db, machineId); }
};

TEST_F(MeasurementStorage, TheSameKindAndDateOverwritesTheRowAndKeepsItsBaseline)
{
    MeasurementRecord first = measured(38000.25, 3);
    // First save inserts the row; the baseline is then set by hand to show that an overwrite keeps
    // it.
    ASSERT_TRUE(SaveSpectrumRecord(*db, directionId, first));
    const int id = onlyDataId();
    run("UPDATE Data SET BaseLine = 1 WHERE DataID = ?", {id});

    MeasurementRecord second = measured(38000.25, 7);
    // Same flag byte and the same MeasDate update the existing row in place.
    ASSERT_TRUE(SaveSpectrumRecord(*db, directionId, second));
    EXPECT_EQ(dataRows(), 1);
    EXPECT_FLOAT_EQ(column("TotalRMSV", id).toFloat(), 7);
    EXPECT_EQ(column("BaseLine", id).toInt(), 1);

    // Another kind, or a date just outside the window, adds a row.
    MeasurementRecord otherKind = measured(38000.25, 1);
    otherKind.FlagByte = 1;
    ASSERT_TRUE(SaveSpectrumRecord(*db, directionId, otherKind));
    // 2e-10 after the first date, beyond the ±1e-10 window that DateWindowCondition writes, so it
    // is a new row.
    MeasurementRecord later = measured(38000.2500000002, 2);
    ASSERT_TRUE(SaveSpectrumRecord(*db, directionId, later));
    EXPECT_EQ(dataRows(), 3);
    EXPECT_EQ(value("SELECT COUNT(*) FROM Data WHERE FlagByte = 1").toInt(), 1);
}

TEST_F(MeasurementStorage, WhatIsStoredDependsOnTheKindAndTheTotals)
{
    // A measurement with a total of 0 stores nothing, but its day gets its note.
    MeasurementRecord noVelocity = measured(45000.75, 0);
    noVelocity.Note = "loose guard";
    EXPECT_TRUE(SaveSpectrumRecord(*db, directionId, noVelocity));
    EXPECT_EQ(dataRows(), 0);
    EXPECT_EQ(notes(), QStringList({"45000=loose guard"}));

    // A record without values is stored whatever its totals.
    MeasurementRecord empty;
    empty.FlagByte = 1;
    empty.MeasDate = 45001.5;
    EXPECT_TRUE(SaveSpectrumRecord(*db, directionId, empty));
    EXPECT_EQ(value("SELECT COUNT(*) FROM Data WHERE FlagByte = 1").toInt(), 1);

    // Another kind changes nothing and appends no note.
    MeasurementRecord other = measured(45002.5, 3);
    other.FlagByte = 2;
    other.Note = "never";
    EXPECT_TRUE(SaveSpectrumRecord(*db, directionId, other));
    EXPECT_EQ(dataRows(), 1);
    EXPECT_EQ(notes().size(), 2);
}

// A row the database refuses ends the store: no note is appended after it, which outside a
// transaction (or after the engine ended one) would stand on its own.
TEST_F(MeasurementStorage, ARefusedRowAppendsNoNote)
{
    // The trigger aborts every insert into Data with the message "refused".
    ASSERT_TRUE(db->execDirect("CREATE TRIGGER RefuseData BEFORE INSERT ON Data BEGIN "
                               "SELECT RAISE(ABORT, 'refused'); END"));
    MeasurementRecord r = measured(45000.75, 3);
    r.Note = "loose guard";
    // The failure is returned and the engine's message is kept in lastError; neither the row nor
    // the note is written.
    EXPECT_FALSE(SaveSpectrumRecord(*db, directionId, r));
    EXPECT_TRUE(db->lastError().contains("refused")) << db->lastError().toStdString();
    EXPECT_EQ(dataRows(), 0);
    EXPECT_EQ(notes(), QStringList());
}

TEST_F(MeasurementStorage, BearingConditionAndUnitTextAreCorrectedOnTheWay)
{
    struct Case {
        float bc;
        QString unit;
        int unitCode;
        double storedBc;
        QString storedUnit;
    };
    // Each case gives the bearing condition and unit as measured, the unit code and what Data
    // holds afterwards: -1 is stored as 0, other negatives are kept; a blank unit with code 2
    // becomes "mm/s", while an empty unit with code 12 and a padded " g " are stored unchanged.
    const Case cases[] = {
        {-1, "   ", 2, 0, "mm/s"},
        {-2, "", 12, -2, ""},
        {0.5f, " g ", 1, 0.5, " g "},
    };
    double day = 45000;
    for (const Case &c : cases) {
        // Each case gets its own day, so no save overwrites an earlier one, and the row is found
        // by its exact MeasDate.
        MeasurementRecord r = measured(++day, 3);
        r.BC = c.bc;
        r.Unit = c.unit;
        r.UnitCode = c.unitCode;
        ASSERT_TRUE(SaveSpectrumRecord(*db, directionId, r));
        const int id = value("SELECT DataID FROM Data WHERE MeasDate = ?", {day}).toInt();
        EXPECT_DOUBLE_EQ(column("BC", id).toDouble(), c.storedBc);
        EXPECT_EQ(column("Unit", id).toString(), c.storedUnit);
        // The record is passed by reference and its bearing condition is corrected in place too.
        EXPECT_EQ(r.BC, c.bc == -1 ? 0 : c.bc);
    }
}

TEST_F(MeasurementStorage, NotesAreKeptAsGivenAndABlankNoteStillMarksTheDay)
{
    MeasurementRecord r = measured(45000.4, 3);
    r.Note = "  ";
    // A blank note is trimmed to empty in the record itself, but the day still gets an entry.
    ASSERT_TRUE(SaveSpectrumRecord(*db, directionId, r));
    EXPECT_EQ(r.Note, "");
    MeasurementRecord quoted = measured(45000.9, 3);
    // Quotes and a semicolon must reach the note text unchanged.
    quoted.Note = "it's 'hot'; DROP TABLE Data";
    ASSERT_TRUE(SaveSpectrumRecord(*db, directionId, quoted));
    // The day's note, made empty by the first record, gets the text as a new paragraph.
    EXPECT_EQ(notes(), QStringList({"45000=\nit's 'hot'; DROP TABLE Data"}));
    EXPECT_EQ(dataRows(), 2);
}

TEST_F(MeasurementStorage, ASpectrumComesBackLineByLine)
{
    MeasurementRecord r = measured(45000.5, 3);
    r.NoLines = 6;
    r.BandWidth = 0.5f;
    // Lines 0 to 3 lie at 0 to 1.5 Hz and are never the peak.
    r.SpecData = SpectrumImage({9, 9, 9, 9, 2, 4});
    ASSERT_TRUE(SaveSpectrumRecord(*db, directionId, r));

    float bandwidth = -1;
    qint32 lines = -1;
    QVector<float> amplitudes;
    qint32 peak = 0;
    ASSERT_TRUE(ReadSpectrum(*db, onlyDataId(), bandwidth, lines, amplitudes, peak));
    EXPECT_EQ(bandwidth, 0.5f);
    EXPECT_EQ(lines, 6);
    // The read-back holds one leading 0, the six lines, then five trailing zeros: lines + 6
    // values.
    EXPECT_EQ(amplitudes, QVector<float>({0, 9, 9, 9, 9, 2, 4, 0, 0, 0, 0, 0}));
    EXPECT_EQ(peak, 5);

    // A peak line already above 1.5 Hz is kept.
    peak = 4;
    ASSERT_TRUE(ReadSpectrum(*db, onlyDataId(), bandwidth, lines, amplitudes, peak));
    EXPECT_EQ(peak, 4);
}

TEST_F(MeasurementStorage, AShortImageReadsAsZerosAndAMissingRowTouchesNothing)
{
    struct Case {
        int lines;
        QByteArray image;
        float bandwidth;
        QVector<float> amplitudes;
        int peakIn, peakOut;
    };
    const QByteArray two = SpectrumImage({1, 2});
    // Each case gives NoLines, SpecData, BandWidth, the expected amplitudes (or none, where only
    // their count is checked) and the peak before and after: lines past the image's end read as 0,
    // two trailing bytes too few for a line are ignored, NoLines 0 yields six zeros, and zero
    // bandwidth or an incoming peak of 1 or 100 keeps the peak.
    const Case cases[] = {
        {4, two, 1, {0, 1, 2, 0, 0, 0, 0, 0, 0, 0}, 0, 3},   // zeros above 1.5 Hz: the last
        {4, two + "\x01\x02", 1, {0, 1, 2, 0, 0, 0, 0, 0, 0, 0}, 0, 3},
        {0, two, 1, {0, 0, 0, 0, 0, 0}, 0, 0},
        {2, QByteArray("", 0), 1, {0, 0, 0, 0, 0, 0, 0, 0}, 0, 0},
        {3, SpectrumImage({5, 5, -1}), 1, {0, 5, 5, -1, 0, 0, 0, 0, 0}, 1, 1},
        {3, SpectrumImage({5, 5, 5}), 0, {0, 5, 5, 5, 0, 0, 0, 0, 0}, 0, 0},
        {200, two, 1, {}, 100, 100},
    };
    for (const Case &c : cases) {
        run("DELETE FROM Data");
        // A default row gets a valid DataID; its line data is then replaced by the case's values.
        const int id = addData(directionId, MeasurementRow{});
        run("UPDATE Data SET NoLines = ?, BandWidth = ?, SpecData = ? WHERE DataID = ?",
            {c.lines, c.bandwidth, c.image, id});
        float bandwidth = -1;
        qint32 lines = -1;
        QVector<float> amplitudes;
        qint32 peak = c.peakIn;
        ASSERT_TRUE(ReadSpectrum(*db, id, bandwidth, lines, amplitudes, peak)) << c.lines;
        EXPECT_EQ(lines, c.lines);
        if (!c.amplitudes.isEmpty())
            EXPECT_EQ(amplitudes, c.amplitudes) << c.lines;
        else
            EXPECT_EQ(amplitudes.size(), c.lines + 6);
        EXPECT_EQ(peak, c.peakOut) << c.lines;
    }

    // Outputs set to known values so the two failed reads below can be seen to leave them as they
    // were.
    float bandwidth = 3;
    qint32 lines = 4;
    QVector<float> amplitudes{1};
    qint32 peak = 2;
    // No row with this DataID exists, and a NULL image fails the same way.
    EXPECT_FALSE(ReadSpectrum(*db, 9999, bandwidth, lines, amplitudes, peak));
    run("UPDATE Data SET SpecData = NULL");
    EXPECT_FALSE(ReadSpectrum(*db, onlyDataId(), bandwidth, lines, amplitudes, peak));
    EXPECT_EQ(bandwidth, 3);
    EXPECT_EQ(lines, 4);
    EXPECT_EQ(amplitudes, QVector<float>{1});
    EXPECT_EQ(peak, 2);
}

TEST(SpectrumImageBytes, LinesAreLittleEndianSinglesWithoutAHeader)
{
    // No header, only four bytes per line; a line index past the end, a line cut short by a
    // truncated image, or a negative index each read as 0.
    const QByteArray image = SpectrumImage({1.0f, -2.5f});
    EXPECT_EQ(image.toHex(), QByteArray("0000803f000020c0"));
    EXPECT_EQ(SpectrumLine(image, 0), 1.0f);
    EXPECT_EQ(SpectrumLine(image, 1), -2.5f);
    EXPECT_EQ(SpectrumLine(image, 2), 0);
    EXPECT_EQ(SpectrumLine(image.left(7), 1), 0);
    EXPECT_EQ(SpectrumLine(image, -1), 0);
}

TEST(DateWindow, BoundsAreWrittenWithAPointInAnyLocale)
{
    LocaleGuard german(QLocale(QLocale::German, QLocale::Germany));
    // The bounds are MeasDate ±1e-10 with ten decimals and a point even under a German locale; the
    // text is compared exactly, spaces included.
    EXPECT_EQ(DateWindowCondition("MeasDate", 38000.5),
              " MeasDate >= 38000.4999999999 AND MeasDate <=38000.5000000001 ");
    EXPECT_EQ(DateWindowCondition("TransDate", 0),
              " TransDate >= -0.0000000001 AND TransDate <=0.0000000001 ");
}

TEST_F(MeasurementStorage, EveryFieldOfTheRecordLandsInItsColumn)
{
    // Nine decimals on both dates show that the serial dates are stored at full double precision.
    MeasurementRecord r = measured(45000.123456789, 3.5f);
    r.TransDate = 45001.987654321;
    r.AverageCode = 51;
    r.MeasSpeed = 1480;
    r.BC = 0.75f;
    r.ValuePeakMaxV = 2.25f;
    r.FreqPeakMaxV = 24.5f;
    r.TotalPeakD = 0.02f;
    r.TotalPeakV = 5;
    r.TotalPeakA = 0.3f;
    r.Sensitivity = 100;
    r.Unit = "mV";
    r.UnitCode = 9;
    ASSERT_TRUE(SaveSpectrumRecord(*db, directionId, r));
    const auto rows = db->query("SELECT * FROM Data");
    ASSERT_TRUE(rows && rows->size() == 1);
    const auto at = [&](const char *column) { return rows->value(0, column); };
    EXPECT_EQ(at("DirectionID").toInt(), directionId);
    EXPECT_DOUBLE_EQ(at("MeasDate").toDouble(), 45000.123456789);
    EXPECT_DOUBLE_EQ(at("TransDate").toDouble(), 45001.987654321);
    EXPECT_EQ(at("AverageCode").toInt(), 51);
    EXPECT_EQ(at("UnitCode").toInt(), 9);
    EXPECT_EQ(at("NoLines").toInt(), 3);
    const struct {
        const char *column;
        float value;
    } singles[] = {{"MeasSpeed", 1480}, {"BC", 0.75f},       {"BandWidth", 1},
                   {"ValuePeakMaxV", 2.25f}, {"FreqPeakMaxV", 24.5f}, {"TotalRMSD", 0.01f},
                   {"TotalRMSV", 3.5f},  {"TotalRMSA", 0.2f}, {"TotalPeakD", 0.02f},
                   {"TotalPeakV", 5},    {"TotalPeakA", 0.3f}, {"Sensitivity", 100}};
    for (const auto &s : singles)
        EXPECT_FLOAT_EQ(at(s.column).toFloat(), s.value) << s.column;
    EXPECT_EQ(at("SpecData").toByteArray(), SpectrumImage({1.5f, 2.5f, 0.25f}));
    EXPECT_EQ(at("Unit").toString(), "mV");
    // Neither the flag byte nor the baseline was set, so both read 0.
    EXPECT_EQ(at("FlagByte").toInt(), 0);
    EXPECT_EQ(at("BaseLine").toInt(), 0);
}
