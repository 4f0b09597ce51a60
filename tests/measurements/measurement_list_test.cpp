// The measurement list of a direction: its columns, the row of each table with its texts and
// alarm picture, the baseline mark, the date order across tables and what it skips.
#include "measurement_fixture.h"
#include "measurements/measurement_list.h"
#include "platform/views/list_items.h"
#include "platform/system/settings.h"
#include "support/locale_guard.h"

#include <QIcon>
#include <QImage>

using modDatabase::FillMeasurementList;
namespace Picture = modDatabase::MeasurementPicture;

namespace {

// Serial day number whose fraction is the time of day: the tests add 0.5 for 12:00 and 0.25 for
// 06:00, and the DateSng column shows the raw number, such as "45000.5".
constexpr double day = 45000;   // 2023-03-15

// Builds a Data row from its velocity total, which addRow also stores times √2 as TotalPeakV, plus
// its bearing condition and baseline flag; the unit code stays 2, which lists as "mm/s RMS", and
// the flag byte stays 0.
MeasurementRow spectrum(double measDate, float velocity, float bc = 0, bool baseline = false)
{
    MeasurementRow row;
    row.measDate = measDate;
    row.velocity = velocity;
    row.bc = bc;
    row.baseline = baseline;
    return row;
}

// Builds an EnvelopeData row: only TotalRMSA carries the value, and velocity and bearing condition
// stay 0.
MeasurementRow envelope(double measDate, float value, bool baseline = false)
{
    MeasurementRow row;
    row.measDate = measDate;
    row.envelope = value;
    row.baseline = baseline;
    return row;
}

} // namespace

// Fills a ListItems view from the fixture's database, with US English formatting held for the
// whole test so that dates read "3/15/2023-12:00" and numbers use a point.
class MeasurementList : public MeasurementFixture {
protected:
    LocaleGuard english{QLocale(QLocale::English, QLocale::UnitedStates)};
    ListItems list;

    // Reports a failed fill with the connection's last error but lets the test go on, so the row
    // checks after it show what was left in the list.
    void fill(int direction)
    {
        EXPECT_TRUE(FillMeasurementList(*db, list, direction)) << db->lastError().toStdString();
    }
    void fill() { fill(directionId); }

    // A missing key fails the check and names the key, but the empty row is still returned, so the
    // checks that use it fail as well rather than crash.
    ListRow row(const QString &key)
    {
        const ListRow found = list.row(key);
        EXPECT_TRUE(found) << key.toStdString();
        return found;
    }
    // The texts of the five columns after the date.
    static QStringList subItemsOf(const ListRow &r)
    {
        // Columns 1 to 5 are Value, Unit, BC, DateSng and Baseline; column 0, the date, is read
        // through text().
        QStringList texts;
        for (int column = 1; column <= 5; ++column)
            texts << r.columnText(column);
        return texts;
    }
    // Row keys are a kind prefix followed by the DataID; "SP" marks a spectrum row of Data with
    // values, for example "SP7".
    QString sp(int id) { return "SP" + QString::number(id); }
    QStringList keys()
    {
        return list.keys();
    }
    // Saving Unit "1" switches the list to inch/s; the imperial test below relies on this.
    void useImperialUnits() { Settings::SaveSetting("Tavrel", "Settings", "Unit", "1"); }
};

TEST_F(MeasurementList, ADirectionWithoutMeasurementsHasTheSixColumnsAndNoRows)
{
    // Hidden first, so the final check shows that the fill itself makes the list visible.
    list.setVisible(false);
    fill();
    ASSERT_EQ(list.columns().size(), 6);
    // Expected header, width and alignment of each column in order; DateSng and Baseline have
    // width 0.
    const struct {
        const char *header;
        double width;
        ListAlignment alignment;
    } columns[] = {{"Date Time", 1800, ListAlignment::Left}, {"Value", 660, ListAlignment::Right},
                   {"Unit", 1300, ListAlignment::Left},      {"BC", 660, ListAlignment::Right},
                   {"DateSng", 0, ListAlignment::Left},      {"Baseline", 0, ListAlignment::Left}};
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(list.columns()[i].header, QString::fromLatin1(columns[i].header));
        EXPECT_EQ(list.columns()[i].width, columns[i].width) << i;
        EXPECT_EQ(list.columns()[i].alignment, columns[i].alignment) << i;
    }
    EXPECT_EQ(list.rowCount(), 0);
    EXPECT_TRUE(list.selectedKeys().isEmpty());
    EXPECT_TRUE(list.visible());
    EXPECT_EQ(list.imageList(), QStringLiteral("ImageListTree"));
}

TEST_F(MeasurementList, ASpectrumRowShowsDateValueUnitBCAndItsSortKey)
{
    setLimits(directionId, 4, 8, 0, 0, 0, 0);
    // Velocity 3.2 is below the warning limit 4, and with both BC limits at 0 the bearing
    // condition 1.254 is only shown, rounded to "1.25", and not judged.
    const int id = addData(directionId, spectrum(day + 0.5, 3.2f, 1.254f));
    fill();
    const ListRow r = row(sp(id));
    EXPECT_EQ(r.text(), QStringLiteral("3/15/2023-12:00"));
    EXPECT_EQ(subItemsOf(r), (QStringList{"3.20", "mm/s RMS", "1.25", "45000.5", ""}));
    EXPECT_EQ(r.smallIcon(), Picture::SpectrumOk);
    EXPECT_EQ(r.toolTip(), QString());
}

// A bearing condition the instrument did not measure is stored below 0 (-1 by the unload) and
// shows as every report shows it, "(None)"; 0 was measured.
TEST_F(MeasurementList, ABearingConditionThatWasNotMeasuredShowsNone)
{
    // BC warning 1 and danger 2, with velocity 3 below the overall warning 4, so only the bearing
    // condition can change the picture.
    setLimits(directionId, 4, 8, 1, 2, 0, 0);
    // A stored 1.254 lies between the BC limits and gives a bearing warning; 0.004 still counts as
    // measured and shows "0.00"; any negative value, even -0.004, shows "(None)".
    const struct {
        float stored;
        const char *shown;
        int picture;
    } cases[] = {
        {1.254f, "1.25", Picture::BearingWarning},
        {0, "0.00", Picture::SpectrumOk},
        {0.004f, "0.00", Picture::SpectrumOk},
        {-1, "(None)", Picture::SpectrumOk},
        {-2, "(None)", Picture::SpectrumOk},
        {-0.004f, "(None)", Picture::SpectrumOk},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.stored);
        // Cleared on each pass so that only the case's row is in the list.
        run("DELETE FROM Data");
        const int id = addData(directionId, spectrum(day, 3, c.stored));
        fill();
        EXPECT_EQ(row(sp(id)).columnText(3), QString::fromLatin1(c.shown));
        EXPECT_EQ(row(sp(id)).smallIcon(), c.picture);
    }
}

// Each row shows the picture of its own zone, not one picture for the whole list.
TEST_F(MeasurementList, EveryRowShowsThePictureOfItsOwnZone)
{
    // Against warning 4 and danger 8: velocity 3 is ok, 5 is in warning and 9 is in danger.
    setLimits(directionId, 4, 8, 0, 0, 0, 0);
    const int ok = addData(directionId, spectrum(day + 1, 3));
    const int warning = addData(directionId, spectrum(day + 2, 5));
    const int danger = addData(directionId, spectrum(day + 3, 9));
    fill();
    // Reads the icon the model actually hands to the view, so the check covers the drawn pictures
    // and not only the picture numbers.
    const auto picture = [this](int id) {
        return list.modelIndexOf(sp(id)).data(Qt::DecorationRole).value<QIcon>();
    };
    const auto reddest = [](const QIcon &icon) {
        // How much more red than green the picture is, over its opaque pixels.
        const QImage image = icon.pixmap(16, 16).toImage().convertToFormat(QImage::Format_ARGB32);
        int redness = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                if (const QColor c = image.pixelColor(x, y); c.alpha() > 200)
                    redness += c.red() - c.green();
        return redness;
    };
    for (const int id : {ok, warning, danger})
        ASSERT_FALSE(picture(id).isNull()) << id;
    // Only the order of redness is checked, ok below warning below danger, not exact colours.
    EXPECT_LT(reddest(picture(ok)), reddest(picture(warning)));
    EXPECT_LT(reddest(picture(warning)), reddest(picture(danger)));
}

TEST_F(MeasurementList, TheSpectrumPictureTellsTheStrongerZoneOverallFirst)
{
    struct Case {
        float w, d, wg, dg;
        float velocity, bc;
        int picture;
    };
    // Each case gives overall warning and danger, BC warning and danger, the velocity, the bearing
    // condition and the expected picture; an overall zone wins over any BC zone, BC is judged only
    // when the overall value is ok or unlimited, and all limits at 0 give the no-limits picture
    // even at 50.
    const Case cases[] = {
        {0, 0, 0, 0, 50, 50, Picture::SpectrumNoLimits},
        {4, 8, 1, 2, 3, 0.5f, Picture::SpectrumOk},
        {4, 8, 1, 2, 3, 1.5f, Picture::BearingWarning},
        {4, 8, 1, 2, 3, 2.5f, Picture::BearingDanger},
        {4, 8, 1, 2, 5, 2.5f, Picture::SpectrumWarning},   // overall warning beats BC danger
        {4, 8, 1, 2, 4, 0, Picture::SpectrumWarning},      // equal to the limit is in the zone
        {4, 8, 1, 2, 9, 0.5f, Picture::SpectrumDanger},
        {4, 8, 1, 2, 9, 2.5f, Picture::SpectrumDanger},
        {0, 0, 1, 2, 50, 0.5f, Picture::SpectrumOk},       // no overall limits: only BC judged
        {0, 8, 0, 0, 9, 0, Picture::SpectrumDanger},
    };
    for (const Case &c : cases) {
        setLimits(directionId, c.w, c.d, c.wg, c.dg, 0, 0);
        run("DELETE FROM Data");
        const int id = addData(directionId, spectrum(day, c.velocity, c.bc));
        fill();
        EXPECT_EQ(row(sp(id)).smallIcon(), c.picture)
            << "limits " << c.w << "/" << c.d << "/" << c.wg << "/" << c.dg << " value "
            << c.velocity << " bc " << c.bc;
    }
}

TEST_F(MeasurementList, ImperialValuesAreComparedWithTheStoredLimitsDividedByAnInch)
{
    useImperialUnits();
    // Limits are stored in mm/s and a measurement of 63.5 mm/s gives 2.5 inch/s, which is at least
    // the 2 inch/s warning and below the 4 inch/s danger, so warning; imperial values show three
    // decimals where metric shows two.
    setLimits(directionId, 50.8f, 101.6f, 0, 0, 0, 0);   // 2 and 4 inch/s
    const int id = addData(directionId, spectrum(day, 63.5f));   // 2.5 inch/s
    fill();
    EXPECT_EQ(row(sp(id)).smallIcon(), Picture::SpectrumWarning);
    EXPECT_EQ(row(sp(id)).columnText(1), QStringLiteral("2.500"));
    EXPECT_EQ(row(sp(id)).columnText(2), QStringLiteral("inch/s RMS"));
}

TEST_F(MeasurementList, TheBaselineRowIsMarkedWhateverItsZone)
{
    setLimits(directionId, 4, 8, 0, 0, 0, 0);
    // Velocity 20 is far above the danger limit 8, yet the baseline picture and mark replace the
    // danger picture.
    const int base = addData(directionId, spectrum(day, 20, 0, true));
    MeasurementRow record = spectrum(day + 1, 0, 0, true);
    record.flagByte = 1;
    // A record without values that is also a baseline is listed under "RP" with dashes, its
    // whole-day date key "45001", and the BASELINE mark.
    const int recordOnly = addData(directionId, record);
    // The same velocity without the baseline flag shows danger and leaves the Baseline column
    // empty.
    const int other = addData(directionId, spectrum(day + 2, 20));
    fill();

    EXPECT_EQ(row(sp(base)).smallIcon(), Picture::SpectrumBaseline);
    EXPECT_EQ(row(sp(base)).columnText(5), QStringLiteral("BASELINE"));
    EXPECT_EQ(row(sp(base)).toolTip(), QStringLiteral("Spectrum BaseLine"));

    const ListRow r = row("RP" + QString::number(recordOnly));
    EXPECT_EQ(r.smallIcon(), Picture::SpectrumBaseline);
    EXPECT_EQ(subItemsOf(r), (QStringList{"---", "---", "---", "45001", "BASELINE"}));

    EXPECT_EQ(row(sp(other)).smallIcon(), Picture::SpectrumDanger);
    EXPECT_EQ(row(sp(other)).columnText(5), QString());
}

TEST_F(MeasurementList, ARecordWithoutValuesShowsDashes)
{
    MeasurementRow record = spectrum(day, 5);
    record.flagByte = 1;
    // Flag byte 1 makes the row a record without values: it gets the "RP" key and the RecordOnly
    // picture, and its velocity 5, a warning value elsewhere, is not shown.
    const int id = addData(directionId, record);
    fill();
    const ListRow r = row("RP" + QString::number(id));
    EXPECT_EQ(r.smallIcon(), Picture::RecordOnly);
    EXPECT_EQ(subItemsOf(r), (QStringList{"---", "---", "---", "45000", ""}));
}

TEST_F(MeasurementList, AMillivoltRowShowsItsOwnUnitWithoutAlarmJudgement)
{
    // The limits are so small that any judged value would be in danger; the Millivolt picture
    // shows that unit code 9 rows are not judged.
    setLimits(directionId, 0.001f, 0.002f, 0, 0, 0, 0);
    MeasurementRow mv = spectrum(day, 0);
    mv.unitCode = 9;
    const int id = addData(directionId, mv);   // TotalRMSD 0.01
    run("UPDATE Data SET Sensitivity = 100, Unit = ? WHERE DataID = ?", {"V", id});
    fill();
    // Unit code 9 gives the "SV" key; the expected "1.000" equals the stored TotalRMSD 0.01 times
    // Sensitivity 100, and the unit column is the row's Unit text followed by " RMS".
    const ListRow r = row("SV" + QString::number(id));
    EXPECT_EQ(r.smallIcon(), Picture::Millivolt);
    EXPECT_EQ(subItemsOf(r), (QStringList{"1.000", "V RMS", "---", "45000", ""}));
}

TEST_F(MeasurementList, EnvelopeRowsAreJudgedAgainstTheEnvelopeLimits)
{
    struct Case {
        float warning, danger, value;
        int picture;
    };
    // Envelope warning and danger, value and picture: zero limits give the no-limits picture, and
    // a value equal to the danger limit, 4, is already in danger.
    const Case cases[] = {
        {0, 0, 9, Picture::EnvelopeNoLimits},
        {2, 4, 1, Picture::EnvelopeOk},
        {2, 4, 3, Picture::EnvelopeWarning},
        {2, 4, 4, Picture::EnvelopeDanger},
        {2, 4, 5, Picture::EnvelopeDanger},
    };
    for (const Case &c : cases) {
        setLimits(directionId, 0, 0, 0, 0, c.warning, c.danger);
        run("DELETE FROM EnvelopeData");
        const int id = addEnvelope(directionId, envelope(day, c.value));
        fill();
        const ListRow r = row("EN" + QString::number(id));
        EXPECT_EQ(r.smallIcon(), c.picture) << c.warning << "/" << c.danger << " " << c.value;
        EXPECT_EQ(r.columnText(2), QStringLiteral("gE"));
        EXPECT_EQ(r.columnText(3), QStringLiteral("---"));
    }
    // After the loop only the last case's row, value 5, is in the list; envelope values show three
    // decimals.
    EXPECT_EQ(list.rowAt(0).columnText(1), QStringLiteral("5.000"));
}

TEST_F(MeasurementList, TheBaselineEnvelopeIsMarked)
{
    setLimits(directionId, 0, 0, 0, 0, 2, 4);
    // Value 9 is above the envelope danger 4, but the baseline picture and the BASELINE mark
    // replace the danger picture.
    const int id = addEnvelope(directionId, envelope(day, 9, true));
    fill();
    const ListRow r = row("EN" + QString::number(id));
    EXPECT_EQ(r.smallIcon(), Picture::EnvelopeBaseline);
    EXPECT_EQ(r.columnText(5), QStringLiteral("BASELINE"));
    EXPECT_EQ(r.toolTip(), QStringLiteral("Envelope BaseLine"));
}

TEST_F(MeasurementList, TimeSignalsShowTheirDateOnlyAndNoBaseline)
{
    // Stored with its baseline flag set, yet the row shows neither a mark nor a tooltip, so time
    // signals never show a baseline.
    const int id = addTimeSignal(directionId, day + 0.25, true);
    fill();
    const ListRow r = row("TS" + QString::number(id));
    EXPECT_EQ(r.text(), QStringLiteral("3/15/2023-06:00"));
    EXPECT_EQ(r.smallIcon(), Picture::TimeSignal);
    EXPECT_EQ(subItemsOf(r), (QStringList{"---", "---", "---", "45000.25", ""}));
    EXPECT_EQ(r.toolTip(), QString());
}

TEST_F(MeasurementList, DataRowsOfUnknownKindsAreLeftOutAndChangeNoOtherRow)
{
    // The only listed row; the rows with flag byte 2 and with unit code 10 must not appear or
    // alter its baseline picture and mark.
    const int before = addData(directionId, spectrum(day, 1, 0, true));
    MeasurementRow flagTwo = spectrum(day + 1, 1);
    flagTwo.flagByte = 2;
    addData(directionId, flagTwo);
    MeasurementRow unitTen = spectrum(day + 2, 1);
    unitTen.unitCode = 10;
    addData(directionId, unitTen);
    fill();
    EXPECT_EQ(keys(), QStringList{sp(before)});
    EXPECT_EQ(row(sp(before)).smallIcon(), Picture::SpectrumBaseline);
    EXPECT_EQ(row(sp(before)).columnText(5), QStringLiteral("BASELINE"));
}

TEST_F(MeasurementList, RowsOfAllTablesAreSortedNewestFirstAndTheFirstIsSelected)
{
    // Three rows of the three tables share day + 3.5; the expected list puts the Data row, then
    // the time signal, then the envelope among them.
    const int older = addData(directionId, spectrum(day, 1));
    const int env = addEnvelope(directionId, envelope(day + 3.5, 1));
    const int signal = addTimeSignal(directionId, day + 3.5);
    const int same = addData(directionId, spectrum(day + 3.5, 1));
    const int newest = addTimeSignal(directionId, day + 10);
    // A newer row of another direction must not appear.
    const int otherDirection = addDirection(pointId);
    addData(otherDirection, spectrum(day + 20, 1));
    fill();

    const QStringList expected{"TS" + QString::number(newest), sp(same),
                               "TS" + QString::number(signal), "EN" + QString::number(env),
                               sp(older)};
    EXPECT_EQ(keys(), expected);
    EXPECT_EQ(list.selectedKeys(), QStringList{expected.first()});
    EXPECT_TRUE(list.sorted());
    // Sort column 4 is DateSng, so rows order by the serial date and not by the date text.
    EXPECT_EQ(list.sortKey(), 4);
    EXPECT_EQ(list.sortOrder(), Qt::DescendingOrder);
}

TEST_F(MeasurementList, ARefillReplacesTheRowsAndKeepsOnlyTheNewSelection)
{
    // The first fill lists this row; the refill for another direction must drop it and select only
    // the newest new row.
    const int first = addData(directionId, spectrum(day, 1));
    fill();
    const int otherDirection = addDirection(pointId);
    const int a = addData(otherDirection, spectrum(day + 1, 1));
    const int b = addData(otherDirection, spectrum(day + 2, 1));
    fill(otherDirection);
    EXPECT_EQ(keys(), (QStringList{sp(b), sp(a)}));
    EXPECT_EQ(list.selectedKeys(), QStringList{sp(b)});
    EXPECT_FALSE(list.row(sp(first)));
}

TEST_F(MeasurementList, DirectionZeroOnlyMakesTheListVisible)
{
    const int id = addData(directionId, spectrum(day, 1));
    fill();
    // After hiding, a fill for direction 0 keeps the previous rows and columns and only shows the
    // list again.
    list.setVisible(false);
    fill(0);
    EXPECT_EQ(keys(), QStringList{sp(id)});
    EXPECT_EQ(list.columns().size(), 6);
    EXPECT_TRUE(list.visible());
}

// A table that cannot be read fails the fill, whichever of the three it is: the list then holds
// no row, neither those of the tables read before it nor those of the fill before, and the
// connection names the table that failed.
TEST_F(MeasurementList, ATableThatCannotBeReadFailsTheFillAndListsNothing)
{
    const int spectrumId = addData(directionId, spectrum(day, 1));
    const int env = addEnvelope(directionId, envelope(day + 1, 1));
    for (const char *table : {"Data", "TimeSignalData", "EnvelopeData"}) {
        SCOPED_TRACE(table);
        fill();
        // Each pass first checks that the previous pass left both rows readable again.
        ASSERT_EQ(keys(), (QStringList{"EN" + QString::number(env), sp(spectrumId)}));
        // Renaming makes the query of that table fail; the table is renamed back at the end of the
        // pass so the next table is tested on a complete database.
        run(QStringLiteral("ALTER TABLE %1 RENAME TO Gone").arg(QLatin1String(table)));
        // Hidden so the following checks show that a failed fill still makes the list visible.
        list.setVisible(false);
        EXPECT_FALSE(FillMeasurementList(*db, list, directionId));
        EXPECT_TRUE(db->lastError().contains(QLatin1String(table), Qt::CaseInsensitive))
            << db->lastError().toStdString();
        EXPECT_EQ(keys(), QStringList());
        EXPECT_TRUE(list.visible());
        run(QStringLiteral("ALTER TABLE Gone RENAME TO %1").arg(QLatin1String(table)));
    }
}

TEST_F(MeasurementList, NumbersUseTheUsersDecimalSeparator)
{
    // This guard, made after the fixture's English one, is in effect for the fill, and the
    // expected texts use commas, the date key included.
    LocaleGuard german{QLocale(QLocale::German, QLocale::Germany)};
    const int id = addData(directionId, spectrum(day + 0.5, 3.2f, 1.5f));
    fill();
    EXPECT_EQ(row(sp(id)).columnText(1), QStringLiteral("3,20"));
    EXPECT_EQ(row(sp(id)).columnText(3), QStringLiteral("1,50"));
    EXPECT_EQ(row(sp(id)).columnText(4), QStringLiteral("45000,5"));
}

TEST(MeasurementListKey, NamesTheKindAndTheRow)
{
    // Kind and id join with no separator.
    EXPECT_EQ((MeasurementListKey{"SP", 1234}.text()), QStringLiteral("SP1234"));
    struct Case {
        const char *key;
        const char *kind;
        int id;
    };
    // Each case gives a key, its kind and its DataID: a key needs letters followed by digits only,
    // and anything else, such as no digits, a sign, trailing letters, a space or an empty key,
    // parses to an empty kind and id 0; "HP0" is valid with id 0.
    const Case cases[] = {{"SP1234", "SP", 1234}, {"EN7", "EN", 7},   {"HP0", "HP", 0},
                          {"SP", "", 0},          {"SP-5", "", 0},    {"TS12a", "", 0},
                          {"", "", 0},            {"RP 12", "", 0}};
    for (const Case &c : cases) {
        const MeasurementListKey key = MeasurementListKey::parse(QString::fromLatin1(c.key));
        EXPECT_EQ(key.kind, QString::fromLatin1(c.kind)) << c.key;
        EXPECT_EQ(key.dataId, c.id) << c.key;
    }
    // tableOf maps a kind to the table its rows come from; an unknown kind gives an empty name.
    EXPECT_EQ(MeasurementListKey::tableOf("SV"), QStringLiteral("Data"));
    EXPECT_EQ(MeasurementListKey::tableOf("TS"), QStringLiteral("TimeSignalData"));
    EXPECT_EQ(MeasurementListKey::tableOf("EN"), QStringLiteral("EnvelopeData"));
    EXPECT_EQ(MeasurementListKey::tableOf("HP"), QStringLiteral("MEData"));
    EXPECT_EQ(MeasurementListKey::tableOf("XX"), QString());
}
