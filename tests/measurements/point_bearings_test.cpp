/*
 * Checks how a point's bearings are read and derived. DeriveBearingGeometry works out the ratios,
 * element count and cage and spin values from four stored coefficients. GetPointBearings reads a
 * point row's four bearing slots and gives each the same derived values. The derivation tests are
 * table-driven: bearingOf builds a BearingData from stored coefficients, and expectDerived
 * compares it with the expected values. The PointBearings fixture makes one point, setBearing
 * writes the columns of one slot, and untouched() marks an array so a test can tell which slots a
 * read filled. A failing read is expected to stop at the first unreadable slot and leave every
 * later slot as it was.
 */
#include "measurements/point_bearings.h"

#include "hierarchy/hierarchy_database.h"

using namespace modDatabase;

namespace {

// One bearing's stored values as a point row holds them: the four coefficients and the flag for a
// turning inner ring.
struct Coefficients {
    double bpfo, bpfi, bsf, ftf;
    bool inner;
};

// The values expected after derivation, in the order expectDerived checks them. The first four are
// single precision and the cage and spin pairs are double.
struct Derived {
    float contactRatio, diameterRatio, contactCosine, rollingElements;
    double ftf, bsf, ftf2, bsf2;
};

// Copies only the stored values; every other field keeps BearingData's own default, so each
// derived field the tests see was set by the derivation.
BearingData bearingOf(const Coefficients &c)
{
    BearingData b;
    b.BPFO = c.bpfo;
    b.BPFI = c.bpfi;
    b.BSF = c.bsf;
    b.FTF = c.ftf;
    b.BearInner = c.inner;
    return b;
}

// Compares every derived field with a case's expectation and tags each failure with the case name.
// The element count and the spin values run to several units, so they get the looser 1e-5.
void expectDerived(const BearingData &b, const Derived &d, const std::string &name)
{
    // Single-precision accuracy, as the fields hold it.
    constexpr double Tolerance = 2e-6;
    EXPECT_NEAR(b.ContactRatio, d.contactRatio, Tolerance) << name;
    EXPECT_NEAR(b.DiameterRatio, d.diameterRatio, Tolerance) << name;
    EXPECT_NEAR(b.ContactCosine, d.contactCosine, Tolerance) << name;
    EXPECT_NEAR(b.RollingElements, d.rollingElements, 1e-5) << name;
    EXPECT_NEAR(b.FTF, d.ftf, Tolerance) << name;
    EXPECT_NEAR(b.BSF, d.bsf, 1e-5) << name;
    EXPECT_NEAR(b.FTF2, d.ftf2, Tolerance) << name;
    EXPECT_NEAR(b.BSF2, d.bsf2, 1e-5) << name;
}

} // namespace

// The table's numbers fit one reading: for BPFO 3.6 and BPFI 5.4, 3.6 + 5.4 = 9 elements, (5.4 -
// 3.6) / 9 = 0.2 contact ratio, and the cage value is (1 - 0.2) / 2 = 0.4. For the angled case, 8
// elements give (4.5 - 3.5) / 8 = 0.125 and (1 - 0.125) / 2 = 0.4375.
TEST(BearingGeometry, DerivedValuesAndRecomputedCoefficients)
{
    struct Case {
        const char *name;
        Coefficients stored;
        Derived expected;
        double bpfo, bpfi;   // never changed by the derivation
    };
    // FTF and BSF in the expectations are the inner-ring pair, and FTF2 and BSF2 are the
    // outer-ring pair. A zero cage coefficient, a zero contact ratio or a contact ratio of 1
    // leaves both geometry and the second pair at zero.
    const Case cases[] = {
        {"inner ring turns: the stored coefficients come back, twice",
         {3.6, 5.4, 2.4, 0.4, true},
         {0.2F, 0.2F, 1.0F, 9.0F, 0.4, 2.4, 0.4, 2.4}, 3.6, 5.4},
        {"outer ring turns: the cage and spin of the outer ring first",
         {3.6, 5.4, 2.4, 0.4, false},
         {0.2F, 0.2F, 1.0F, 9.0F, 0.6, 2.6, 0.4, 2.4}, 3.6, 5.4},
        {"a stored cage coefficient that disagrees with the others is replaced",
         {3.6, 5.4, 2.4, 0.45, true},
         {0.2F, 0.2F, 1.0F, 9.0F, 0.4, 2.4, 0.4, 2.4}, 3.6, 5.4},
        {"a contact angle: cosine 0.5",
         // d/D 0.25 with cos 0.5 (p 0.125), 8 elements.
         {3.5, 4.5, 1.96875, 0.4375, true},
         {0.125F, 0.25F, 0.5F, 8.0F, 0.4375, 1.96875, 0.4375, 1.96875}, 3.5, 4.5},
        {"a cage coefficient of 0: no geometry, the stored values stay",
         {3.6, 5.4, 2.4, 0.0, true},
         {0, 0, 0, 0, 0.0, 2.4, 0, 0}, 3.6, 5.4},
        {"an empty bearing slot",
         {0, 0, 0, 0, false},
         {0, 0, 0, 0, 0, 0, 0, 0}, 0, 0},
        {"inner race of minus the outer: no contact ratio, no geometry",
         {3.0, -3.0, 2.0, 0.4, true},
         {0, 0.25F, 0, 6.0F, 0.4, 2.0, 0, 0}, 3.0, -3.0},
        {"a contact ratio of 1: no diameter ratio, no geometry",
         {1e-9, 1.0, 2.0, 0.4, false},
         {1.0F, 0, 0, 0, 0.4, 2.0, 0, 0}, 1e-9, 1.0},
    };
    for (const Case &c : cases) {
        BearingData b = bearingOf(c.stored);
        // Leftovers of an earlier point must not survive.
        b.FTF2 = b.BSF2 = 99;
        // 99 is a value no case expects, so a field the derivation forgets to reset shows up as a
        // failure.
        b.RollingElements = 99;
        DeriveBearingGeometry(b);
        expectDerived(b, c.expected, c.name);
        // Compared exactly: the pass-frequency coefficients must come back bit for bit, not just
        // within a tolerance.
        EXPECT_EQ(b.BPFO, c.bpfo) << c.name;
        EXPECT_EQ(b.BPFI, c.bpfi) << c.name;
        EXPECT_EQ(b.BearInner, c.stored.inner) << c.name;
    }
}

namespace {

// Each test gets a fresh hierarchy database holding one point. Its id is kept in pointId for the
// statements and reads.
class PointBearings : public HierarchyDatabase {
protected:
    void SetUp() override
    {
        HierarchyDatabase::SetUp();
        // Plant, machine and point are created in that order because each call needs the id of its
        // parent.
        pointId = point(machine(plant("P"), "M"), "1A");
    }

    // Writes the seven columns of slot k (1 to 4), whose names end in the slot number. QVariant
    // lets a test pass text where numbers belong, or NULL. ASSERT_TRUE inside this void helper
    // ends only the helper on failure, not the test.
    void setBearing(int k, const QVariant &producer, const QVariant &type, const QVariant &bpfo,
                    const QVariant &bpfi, const QVariant &bsf, const QVariant &ftf,
                    const QVariant &inner)
    {
        const QString n = QString::number(k);
        ASSERT_TRUE(db->exec(QStringLiteral("UPDATE Point SET BearProducer%1=?, BearType%1=?, "
                                            "CoefBPFO%1=?, CoefBPFI%1=?, CoefBSF%1=?, "
                                            "CoefFTF%1=?, BearInner%1=? WHERE PointID=?")
                                 .arg(n),
                             {producer, type, bpfo, bpfi, bsf, ftf, inner, pointId}))
            << db->lastError().toStdString();
    }

    // An array whose every bearing shows that nothing wrote it.
    static PointBearingArray untouched()
    {
        // A producer text of "untouched" and a BPFO of -1 are values no test expects a read to
        // produce.
        PointBearingArray bearings;
        for (BearingData &b : bearings) {
            b.Producer = QStringLiteral("untouched");
            b.BPFO = -1;
        }
        return bearings;
    }

    std::int32_t pointId = 0;
};

} // namespace

// Slot 1 shows trimmed texts. Slot 2 shows "0" and blank texts read as "-". Slot 3 has all-zero
// coefficients, so every derived value is 0. Slot 4 has a cage coefficient of 0, so its geometry
// stays 0 while its stored BSF, BPFO and BPFI are kept.
TEST_F(PointBearings, TheFourBearingsOfAPointWithTheirTexts)
{
    setBearing(1, "  Norrland ", " 6205 ", 3.6, 5.4, 2.4, 0.4, 1);
    setBearing(2, "0", "   ", 3.6, 5.4, 2.4, 0.4, 0);
    setBearing(3, "", "0", 0, 0, 0, 0, 1);
    setBearing(4, "Kestrel", "NU 210", 3.6, 5.4, 2.4, 0, 0);

    PointBearingArray bearings = untouched();
    // Starting from untouched() proves the read wrote every slot, texts and numbers alike.
    ASSERT_TRUE(GetPointBearings(*db, pointId, bearings));

    struct Expected {
        const char *producer, *type;
        bool inner;
        Derived derived;
    };
    const Expected expected[] = {
        {"Norrland", "6205", true, {0.2F, 0.2F, 1.0F, 9.0F, 0.4, 2.4, 0.4, 2.4}},
        {"-", "-", false, {0.2F, 0.2F, 1.0F, 9.0F, 0.6, 2.6, 0.4, 2.4}},
        {"-", "-", true, {0, 0, 0, 0, 0, 0, 0, 0}},
        {"Kestrel", "NU 210", false, {0, 0, 0, 0, 0, 2.4, 0, 0}},
    };
    for (int k = 0; k < 4; ++k) {
        const std::string name = "bearing " + std::to_string(k + 1);
        EXPECT_EQ(bearings[k].Producer, expected[k].producer) << name;
        EXPECT_EQ(bearings[k].Type, expected[k].type) << name;
        EXPECT_EQ(bearings[k].BearInner, expected[k].inner) << name;
        expectDerived(bearings[k], expected[k].derived, name);
    }
    EXPECT_EQ(bearings[3].BPFO, 3.6);
    EXPECT_EQ(bearings[3].BPFI, 5.4);
}

// A point whose bearing columns were never set reads as four empty slots: a "-" producer and zero
// coefficients and derived values.
TEST_F(PointBearings, AFreshPointHasFourEmptyBearings)
{
    PointBearingArray bearings = untouched();
    ASSERT_TRUE(GetPointBearings(*db, pointId, bearings));
    for (const BearingData &b : bearings) {
        EXPECT_EQ(b.Producer, "-");
        EXPECT_EQ(b.BPFO, 0);
        EXPECT_EQ(b.FTF2, 0);
    }
}

TEST_F(PointBearings, WhatCannotBeReadEndsTheReadAndLeavesTheRestAsItWas)
{
    struct Case {
        const char *name;
        QString spoil;          // a statement that spoils the point or its table
        std::int32_t point;     // 0: the fixture's point
        // Slots 1 to filled must hold read values, and slots after them must still be untouched.
        int filled;             // bearings read before the failure
    };
    const Case cases[] = {
        {"a point that does not exist", {}, 987654, 0},
        {"an empty coefficient of bearing 3", "UPDATE Point SET CoefBSF3 = NULL", 0, 2},
        {"an empty producer of bearing 1", "UPDATE Point SET BearProducer1 = NULL", 0, 0},
        {"no number in a coefficient of bearing 4", "UPDATE Point SET CoefFTF4 = 'x'", 0, 3},
        {"a missing column of bearing 2", "ALTER TABLE Point DROP COLUMN BearType2", 0, 1},
        {"no Point table", "DROP TABLE Point", 0, 0},
    };
    for (const Case &c : cases) {
        // Calling SetUp again builds a fresh database and point, so one case's spoiled table
        // cannot reach the next.
        SetUp();   // a new database for each case
        setBearing(1, "A", "1", 3.6, 5.4, 2.4, 0.4, 1);
        if (!c.spoil.isEmpty()) {
            // Foreign-key checks are switched off so they cannot stand in the way of the spoiling
            // statement, for example dropping the Point table.
            ASSERT_TRUE(db->exec(QStringLiteral("PRAGMA foreign_keys = OFF"))
                        && db->exec(c.spoil))
                << c.name << ": " << db->lastError().toStdString();
        }
        PointBearingArray bearings = untouched();
        EXPECT_FALSE(GetPointBearings(*db, c.point ? c.point : pointId, bearings)) << c.name;
        // Example: with CoefBSF3 set to NULL, filled is 2, so slots 1 and 2 are written while
        // slots 3 and 4 still read "untouched".
        for (int k = 0; k < 4; ++k)
            EXPECT_EQ(bearings[k].Producer == "untouched", k >= c.filled)
                << c.name << ", bearing " << k + 1;
    }
}

// 2147483000 is near the top of the 32-bit signed range, so a row at that id is reached only if
// the id is passed without being narrowed.
TEST_F(PointBearings, LargePointIdsReachTheirRow)
{
    ASSERT_TRUE(db->exec("UPDATE Point SET PointID = 2147483000 WHERE PointID = ?", {pointId}));
    ASSERT_TRUE(db->exec("UPDATE Point SET BearProducer1 = 'Far' WHERE PointID = 2147483000"));
    PointBearingArray bearings = untouched();
    ASSERT_TRUE(GetPointBearings(*db, 2147483000, bearings));
    EXPECT_EQ(bearings[0].Producer, "Far");
}
