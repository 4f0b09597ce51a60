/*
 * Checks how single route records are built from the plant database and packed into the 242-byte
 * frame sent to the instrument. The fixture derives from RouteDatabase, whose db connection and
 * ids (pumpV, north, bearing, shaft) the tests use. run() edits rows before DirectionItem or
 * PointItem reads them, and packed() passes the resulting record through Pack so that values can
 * be found at fixed byte offsets. FmaxClass, FmaxCodeOf and FilterClass are first checked on their
 * own.
 */
#include "instrument/link/instrument_values.h"
#include "instrument/route_load_record.h"
#include "routes/route_database.h"

using namespace RouteLoadRecords;
using modDRAVONTransfer::ReadLong;
using modDRAVONTransfer::ReadSingle;

namespace {

class RouteLoadRecordTest : public RouteDatabase {
protected:
    // The frame is filled with 0xEE first, so any byte Pack leaves unwritten shows up in a
    // comparison instead of passing as a zero. Pack must set Length to 242, and only those bytes
    // are returned.
    QByteArray packed(const RouteLoadRecord &record)
    {
        InstrumentFrame request;
        request.Data.fill(0xEE);   // whatever an earlier record left
        Pack(record, request);
        EXPECT_EQ(request.Length, 242);
        return QByteArray(reinterpret_cast<const char *>(request.Data.data()), 242);
    }
    void run(const QString &sql, const QVariantList &params = {})
    {
        // The connection's last error is streamed into the failure message so a rejected statement
        // names its cause. A failed statement is recorded but does not stop the test.
        EXPECT_TRUE(db->exec(sql, params)) << db->lastError().toStdString();
    }
};

} // namespace

TEST_F(RouteLoadRecordTest, FrequencyAndFilterClasses)
{
    const struct {
        QVariant fmax;
        int fmaxClass;
        int code;
    } fmaxCases[] = {{1600, 2, 2}, {3200, 3, 5}, {6400, 4, 7}, {QVariant(), 2, 2}, {1601, 3, 5}};
    for (const auto &c : fmaxCases) {
        EXPECT_EQ(FmaxClass(c.fmax), c.fmaxClass) << c.fmax.toString().toStdString();
        EXPECT_EQ(FmaxCodeOf(FmaxClass(c.fmax)), c.code);
    }
    const struct {
        QVariant filter;
        int filterClass;
    } filterCases[] = {{500, 1}, {750, 1}, {1000, 2}, {2000, 3}, {3000, 4}, {QVariant(), 1}};
    for (const auto &c : filterCases)
        EXPECT_EQ(FilterClass(c.filter), c.filterClass) << c.filter.toString().toStdString();
}

TEST_F(RouteLoadRecordTest, ADirectionItemCarriesItsNewestValuesAndSettings)
{
    // NarrowAL3 set to NULL is what sets the envelope bit checked below, and RFmax 3200 gives
    // FmaxCode 5 as in the table above. The Overall and NarrowAL1/2 values 9 down to 4 are all
    // different, so each can be found at its own offset; NarrowAL2 (4) is packed at 105, before
    // NarrowAL1 (5) at 109.
    run("UPDATE Direction SET AlarmUnit = 0, AlarmAverage = 52, RFmax = 3200, NarrowAL4 = 2000, "
        "RCollectBC = 0, NarrowAL3 = NULL, OverallD = 9, OverallDg = 8, OverallW = 7, OverallWg = 6, "
        "NarrowAL1 = 5, NarrowAL2 = 4 WHERE DirectionID = ?",
        {pumpV});
    run("UPDATE Plant SET Name = 'A plant with a long name' WHERE PlantID = ?", {north});
    // Two rows for the same direction. MeasDate 45000 is newer than 44000, so the item must take
    // this row's values, not the row of ones inserted next.
    run("INSERT INTO Data (DirectionID, MeasDate, TotalRMSD, TotalRMSV, TotalRMSA, BC, FlagByte) "
        "VALUES (?, 45000, 0.05, 3, 0.4, 2, 0)",
        {pumpV});
    run("INSERT INTO Data (DirectionID, MeasDate, TotalRMSD, TotalRMSV, TotalRMSA, BC, FlagByte) "
        "VALUES (?, 44000, 1, 1, 1, 1, 0)",
        {pumpV});
    QString error;
    const auto item = DirectionItem(*db, pumpV, false, &error);
    ASSERT_TRUE(item) << error.toStdString();
    EXPECT_EQ(item->InstrumentUnit, 18);          // imperial velocity, peak-to-peak
    EXPECT_EQ(item->MeasureMask, 1 + 4);          // a Null envelope column sets its bit
    // The 0.05 in TotalRMSD comes back as 50, that is, multiplied by 1000, and the same 50 is
    // packed at offset 121.
    EXPECT_FLOAT_EQ(item->LastDisplacement, 50);
    EXPECT_FLOAT_EQ(item->LastValue, 3);          // the velocity, in mm/s
    EXPECT_FLOAT_EQ(item->LastEnvelope, -1);
    EXPECT_EQ(item->SpectrumSetup, 27);
    EXPECT_EQ(item->FmaxCode, 5);

    const QByteArray bytes = packed(*item);
    EXPECT_EQ(ReadLong(bytes, 2), north);
    // Each 16-byte name field checked here keeps 15 characters, and its 16th byte is '?'.
    EXPECT_EQ(bytes.mid(6, 16), QByteArray("A plant with a ?"));
    EXPECT_EQ(bytes.mid(66, 16), QByteArray("V              ?"));
    EXPECT_EQ(bytes.mid(84, 5), QByteArray("none?"));
    EXPECT_EQ(ReadSingle(bytes, 89), 9.0f);
    EXPECT_EQ(ReadSingle(bytes, 93), 8.0f);
    EXPECT_EQ(ReadSingle(bytes, 97), 7.0f);
    EXPECT_EQ(ReadSingle(bytes, 101), 6.0f);
    EXPECT_EQ(ReadSingle(bytes, 105), 4.0f);
    EXPECT_EQ(ReadSingle(bytes, 109), 5.0f);
    EXPECT_EQ(ReadSingle(bytes, 121), 50.0f);
    EXPECT_EQ(ReadSingle(bytes, 141), -1.0f);
    EXPECT_EQ(std::uint8_t(bytes[149]), 27);
    // Bytes 154 to 233 must be zero even though the frame started as 0xEE, so Pack clears that
    // block itself.
    EXPECT_EQ(bytes.mid(154, 80), QByteArray(80, '\0'));
    EXPECT_EQ(bytes.mid(234, 8), QByteArray::fromHex("0000052323233f00"));
}

TEST_F(RouteLoadRecordTest, PointItemsTakeTheirUnitFromThePointSettings)
{
    const struct {
        char kind;
        QString unit;
        int expectedUnit;
    } cases[] = {
        {'T', QStringLiteral("\u00B0C"), 25}, {'T', QStringLiteral("\u00B0F"), 26},
        {'T', QStringLiteral("C"), 0},        {'Z', QStringLiteral("rpm"), 27},
        {'Z', QStringLiteral("Hz"), 28},      {'Z', QStringLiteral("1/s"), 0},
    };
    for (const auto &c : cases) {
        // Temperature cases read the bearing point and speed cases the shaft point. The unit text
        // is written into BearType1 before each read, and a text not recognised, such as "C" or
        // "1/s", gives unit 0.
        const std::int32_t point = c.kind == 'T' ? bearing : shaft;
        run("UPDATE Point SET BearType1 = ? WHERE PointID = ?", {c.unit, point});
        QString error;
        const auto item = PointItem(*db, point, c.kind, &error);
        ASSERT_TRUE(item) << error.toStdString();
        EXPECT_EQ(item->InstrumentUnit, c.expectedUnit) << c.unit.toStdString();
        EXPECT_EQ(item->DirectionID, point);
        EXPECT_EQ(item->MeasureMask, c.kind == 'T' ? 8 : 16);
    }
    QString error;
    // A point id with no row yields an empty result, not a record with default values.
    EXPECT_FALSE(PointItem(*db, 99999, 'T', &error));
}
