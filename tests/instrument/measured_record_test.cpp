/*
 * Checks the measured-record codec and its helpers. A full record encodes to 114 bytes and decodes
 * back, and shorter inputs are accepted or refused by their length alone. The helpers that read
 * range codes, order peaks, pack them into an image and render log lines must give fixed results.
 * fullRecord builds the vibration record with envelope and ten peaks that most tests start from,
 * and each test changes only the fields it is about.
 */
#include "instrument/measured_record.h"
#include "platform/vb/vbformat.h"

#include <gtest/gtest.h>

using namespace MeasuredRecords;

namespace {

// Peak i (0..9) gets amplitude i+1 and frequency 10(i+1), so the first peak is 1.0 at 10.0 and the
// last is 10.0 at 100.0. The later tests rely on these numbers.
MeasuredRecord fullRecord()
{
    MeasuredRecord r;
    r.MeasuredFlag = 1;
    r.KindFlags = MeasuredRecord::Vibration | MeasuredRecord::EnvelopePresent;
    r.RecordNo = 12;
    r.ItemID = 345;
    r.AccRMS = 0.5f;
    r.VelRMS = 3.25f;
    r.DispRMS = 40;
    r.BCValue = 2;
    r.EnvRMS = 0.75f;
    r.MeasTime = 86400;
    r.PeakUnitCode = 1;
    r.RangeCodes = 0x1C;
    r.hasPeaks = true;
    for (int i = 0; i < 10; ++i) {
        r.PeakAmplitude[std::size_t(i)] = float(i + 1);
        r.PeakFrequency[std::size_t(i)] = 10.0f * float(i + 1);
    }
    return r;
}

} // namespace

TEST(MeasuredRecord, DecodesWhatWasEncoded)
{
    const MeasuredRecord sent = fullRecord();
    const QByteArray bytes = Encode(sent);
    ASSERT_EQ(bytes.size(), 114);
    const auto got = Decode(bytes);
    ASSERT_TRUE(got);
    EXPECT_EQ(got->RecordNo, 12);
    EXPECT_EQ(got->ItemID, 345);
    EXPECT_EQ(got->VelRMS, 3.25f);
    EXPECT_EQ(got->MeasTime, 86400);
    EXPECT_EQ(got->RangeCodes, 0x1C);
    EXPECT_TRUE(got->hasPeaks);
    EXPECT_EQ(got->PeakAmplitude, sent.PeakAmplitude);
    EXPECT_EQ(got->PeakFrequency, sent.PeakFrequency);
}

TEST(MeasuredRecord, LengthDecidesWhatIsRead)
{
    const QByteArray full = Encode(fullRecord());
    const struct {
        int length;
        bool accepted;
        bool peaks;
    } cases[] = {
        {0, false, false}, {1, false, false}, {33, false, false}, {34, true, false},
        {100, true, false}, {101, true, true}, {113, true, true}, {114, true, true},
    };
    // Each input is a prefix of the full encoding. Up to 33 bytes are refused, 34 through 100
    // decode without peaks, and from 101 the peaks are read.
    for (const auto &c : cases) {
        const auto got = Decode(full.left(c.length));
        EXPECT_EQ(bool(got), c.accepted) << c.length;
        if (got) {
            EXPECT_EQ(got->hasPeaks, c.peaks) << c.length;
        }
    }
    // The peak bytes a record of 101 bytes lacks read as 0.
    const auto cut = Decode(full.left(101));
    EXPECT_EQ(cut->PeakFrequency[9], 0.0f);
    // Without a measurement one byte is enough.
    const auto empty = Decode(QByteArray(1, '\0'));
    ASSERT_TRUE(empty);
    EXPECT_EQ(empty->MeasuredFlag, 0);
}

// Each code byte yields both a frequency range and a bearing-condition filter. Different bytes
// such as 0x00, 0x0F and 0x3D give the same 1000 and 500, so the mapping is many to one.
TEST(MeasuredRecord, RangeCodesGiveTheStoredFrequencies)
{
    const struct {
        int codes;
        float range;
        float filter;
    } cases[] = {
        {0x1C, 6400, 2000}, {0x00, 1000, 500}, {0x01, 800, 500}, {0x12, 1600, 1000},
        {0x23, 3200, 3000}, {0x3D, 1000, 500}, {0x0F, 1000, 500},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(FrequencyRange(std::uint8_t(c.codes)), c.range) << c.codes;
        EXPECT_EQ(BearingConditionFilter(std::uint8_t(c.codes)), c.filter) << c.codes;
    }
}

TEST(MeasuredRecord, PeaksAreOrderedLargestFirstWithTheirFrequencies)
{
    MeasuredRecord r = fullRecord();
    r.PeakAmplitude = {1, 3, 2, 0, 0, 0, 0, 0, 0, 0};
    // With amplitudes 1, 3, 2 at frequencies 10, 20, 30, ordering by amplitude moves each
    // frequency with its amplitude, giving 3 at 20, 2 at 30 and 1 at 10.
    const auto ordered = OrderedPeaks(ConvertedPeaks(r));
    EXPECT_EQ(ordered[0].amplitude, 3);
    EXPECT_EQ(ordered[0].frequency, 20);
    EXPECT_EQ(ordered[1].amplitude, 2);
    EXPECT_EQ(ordered[1].frequency, 30);
    EXPECT_EQ(ordered[2].amplitude, 1);
    EXPECT_EQ(ordered[2].frequency, 10);
    const QByteArray image = PeakImage(ordered);
    // Ten peaks of two four-byte floats each make 80 bytes, amplitude before frequency.
    ASSERT_EQ(image.size(), 80);
    EXPECT_EQ(image.left(8).toHex(), QByteArray("000040400000a041"));   // 3.0, 20.0
}

TEST(MeasuredRecord, LogLinesShowTheValuesAsTheRecordGivesThem)
{
    MeasuredRecord r = fullRecord();
    r.PeakUnitCode = 2;   // peak values: shown as RMS
    const QStringList lines = LogLines(r);
    // One header line and then one FILT line for each of the ten peaks gives 11 lines.
    ASSERT_EQ(lines.size(), 11);
    // The second character of the formatted 0.5 is the decimal separator the formatter uses, so
    // the expected texts follow whatever separator that is.
    const QString dot = VB::format(0.5, "0.0").mid(1, 1);
    QString expected = "REC=12 345 0.500000 g 3.250000 mm/s 40.000000 um";
    expected.replace('.', dot);
    EXPECT_EQ(lines.at(0), expected);
    // With unit code 2, the first peak's amplitude 1.0 is shown as 1.0 / √2 ≈ 0.707107, next to
    // its frequency 10.0.
    QString first = "FILT1 0.707107 10.0";
    first.replace('.', dot);
    EXPECT_EQ(lines.at(1), first);
    EXPECT_TRUE(lines.at(10).startsWith("FILT10 "));
}
