// The two balancing file layouts decoded from reply bytes: which files give a report, and what
// a reply shorter than its layout reads as.
#include "instrument/balancing_bytes.h"
#include "instrument/balancing_files.h"

#include <bit>
#include <functional>
#include <gtest/gtest.h>
#include <string>

namespace BalancingFilesTest {

using namespace Balancing;

namespace {

// Every file in these tests carries this nonzero stamp, so only the cases that set or cut the
// stamp on purpose reach NoTimeStamp.
constexpr std::int32_t Noon = 900000000;

// One row of the one-plane table: a change made to a valid file, the number of reply bytes kept,
// and the verdict the decoder must give.
struct OnePlaneCase {
    std::string name;
    std::function<void(OnePlaneFile &)> change;
    int length;   // bytes of the reply's data; -1 the whole layout
    Verdict verdict;
};

struct ThreePointCase {
    std::string name;
    std::function<void(ThreePointFile &)> change;
    int length;
    Verdict verdict;
};

// A negative length keeps the whole encoding. Otherwise the bytes are truncated to `length`, and
// Qt's truncate leaves a shorter array as it is.
QByteArray cut(QByteArray bytes, int length)
{
    if (length >= 0)
        bytes.truncate(length);
    return bytes;
}

} // namespace

// Command 34 asks for a one-plane file and 35 for a three-point one. The address is the file
// number, and the request carries no data and a zero status.
TEST(BalancingFiles, TheRequestNamesTheKindAndTheFile)
{
    const InstrumentFrame one = RequestOf(Kind::OnePlane, 7);
    EXPECT_EQ(one.Command, 34);
    EXPECT_EQ(one.Address, 7);
    EXPECT_EQ(one.Length, 0);
    EXPECT_EQ(one.Status, 0);
    EXPECT_EQ(RequestOf(Kind::ThreePoint, 0).Command, 35);
}

// The short cases locate the run flags: 92 bytes lose only the final run's flag and still report,
// while 91 bytes lose the trial run's flag too and give RunsMissing.
TEST(BalancingFiles, OnePlaneFilesGiveAReportOnlyWhenValidAndBalanced)
{
    const std::vector<OnePlaneCase> cases = {
        {"valid", [](OnePlaneFile &) {}, -1, Verdict::Report},
        {"marker wrong", [](OnePlaneFile &f) { f.marker = 1948; }, -1, Verdict::WrongMarker},
        {"time 0, all else valid", [](OnePlaneFile &f) { f.timeStamp = 0; }, -1, Verdict::NoTimeStamp},
        {"trial run not made", [](OnePlaneFile &f) { f.runFlags = {1, 0, 1}; }, -1, Verdict::RunsMissing},
        {"final run's flag is not tested", [](OnePlaneFile &f) { f.runFlags = {1, 1, 0}; }, -1, Verdict::Report},
        {"flags counted as a sum", [](OnePlaneFile &f) { f.runFlags = {2, 0, 0}; }, -1, Verdict::Report},
        {"flag sum past a byte", [](OnePlaneFile &f) { f.runFlags = {200, 100, 1}; }, -1, Verdict::FlagSumTooLarge},
        {"short: the final run's flag missing", [](OnePlaneFile &) {}, 92, Verdict::Report},
        {"short: the trial run's flag missing", [](OnePlaneFile &) {}, 91, Verdict::RunsMissing},
        {"short: half the marker", [](OnePlaneFile &) {}, 5, Verdict::WrongMarker},
        {"short: half the time stamp", [](OnePlaneFile &f) { f.timeStamp = 0x01000000; }, 3, Verdict::NoTimeStamp},
        {"no data", [](OnePlaneFile &) {}, 0, Verdict::NoTimeStamp},
    };
    // Each row starts from a fresh valid file, so no change carries into the next case.
    for (const OnePlaneCase &c : cases) {
        SCOPED_TRACE(c.name);
        OnePlaneFile file = BalancingBytes::onePlane(Noon);
        c.change(file);
        EXPECT_EQ(DecodeOnePlane(cut(BalancingBytes::encode(file), c.length)).verdict, c.verdict);
    }
}

// As with one plane, only a missing trial run fails: 100 bytes cut off the last trial flag, while
// 102 bytes keep every flag and still report even without the angle and correction mass.
TEST(BalancingFiles, ThreePointFilesGiveAReportOnlyWhenValidAndBalanced)
{
    const std::vector<ThreePointCase> cases = {
        {"valid", [](ThreePointFile &) {}, -1, Verdict::Report},
        {"marker wrong", [](ThreePointFile &f) { f.marker = -1947; }, -1, Verdict::WrongMarker},
        {"time 0", [](ThreePointFile &f) { f.timeStamp = 0; }, -1, Verdict::NoTimeStamp},
        {"third trial run not made", [](ThreePointFile &f) { f.runFlags = {1, 1, 1, 0, 1}; }, -1, Verdict::RunsMissing},
        {"final run not tested", [](ThreePointFile &f) { f.runFlags = {1, 1, 1, 1, 0}; }, -1, Verdict::Report},
        {"flag sum past a byte", [](ThreePointFile &f) { f.runFlags = {255, 1, 1, 1, 1}; }, -1, Verdict::FlagSumTooLarge},
        {"short: the last trial run's flag missing", [](ThreePointFile &) {}, 100, Verdict::RunsMissing},
        {"short: angle and correction missing", [](ThreePointFile &) {}, 102, Verdict::Report},
    };
    for (const ThreePointCase &c : cases) {
        SCOPED_TRACE(c.name);
        ThreePointFile file = BalancingBytes::threePoint(Noon);
        c.change(file);
        EXPECT_EQ(DecodeThreePoint(cut(BalancingBytes::encode(file), c.length)).verdict, c.verdict);
    }
}

// Each field goes through encode and decode unchanged, so a field read from a wrong offset shows
// as a mismatch here.
TEST(BalancingFiles, EveryFieldIsReadFromItsPlace)
{
    const OnePlaneFile one = BalancingBytes::onePlane(Noon);
    const auto decodedOne = DecodeOnePlane(BalancingBytes::encode(one));
    ASSERT_TRUE(decodedOne.reports());
    const OnePlaneFile &d = decodedOne.file;
    EXPECT_EQ(d.timeStamp, Noon);
    EXPECT_EQ(d.vibrationUnit, one.vibrationUnit);
    EXPECT_EQ(d.speedUnit, one.speedUnit);
    EXPECT_EQ(d.Amplitude, one.Amplitude);
    EXPECT_EQ(d.PhaseA, one.PhaseA);
    EXPECT_EQ(d.Speed, one.Speed);
    EXPECT_EQ(d.Mass, one.Mass);
    EXPECT_EQ(d.PhaseM, one.PhaseM);
    EXPECT_EQ(d.runFlags, one.runFlags);

    const ThreePointFile three = BalancingBytes::threePoint(Noon);
    const auto decodedThree = DecodeThreePoint(BalancingBytes::encode(three));
    ASSERT_TRUE(decodedThree.reports());
    const ThreePointFile &t = decodedThree.file;
    EXPECT_EQ(t.vibrationUnit, three.vibrationUnit);
    EXPECT_EQ(t.speedUnit, three.speedUnit);
    EXPECT_EQ(t.Amplitude, three.Amplitude);
    EXPECT_EQ(t.Speed, three.Speed);
    EXPECT_EQ(t.Mass, three.Mass);
    EXPECT_EQ(t.Angle, three.Angle);
    EXPECT_EQ(t.CorrectionMass, three.CorrectionMass);
}

TEST(BalancingFiles, BytesPastTheReplyReadAsZeros)
{
    ThreePointFile three = BalancingBytes::threePoint(Noon);
    three.CorrectionMass = 1.0f;   // 0x3F800000: its two low bytes are 0, its high ones not
    three.Angle = 90.0f;
    QByteArray bytes = BalancingBytes::encode(three);
    // The correction mass is cut after its first three bytes: the fourth reads as 0.
    auto decoded = DecodeThreePoint(bytes.left(109));
    EXPECT_EQ(decoded.file.Angle, 90.0f);
    EXPECT_EQ(decoded.file.CorrectionMass, std::bit_cast<float>(std::uint32_t(0x00800000)));
    // At 102 bytes both fields lie wholly past the reply and read as 0.
    decoded = DecodeThreePoint(bytes.left(102));
    EXPECT_EQ(decoded.file.Angle, 0.0f);
    EXPECT_EQ(decoded.file.CorrectionMass, 0.0f);

    // Angle and correction mass are not read from a file whose runs are not all made.
    three.runFlags = {1, 1, 0, 0, 1};
    decoded = DecodeThreePoint(BalancingBytes::encode(three));
    EXPECT_EQ(decoded.verdict, Verdict::RunsMissing);
    EXPECT_EQ(decoded.file.Angle, 0.0f);
    EXPECT_EQ(decoded.file.CorrectionMass, 0.0f);
}

// ReplyData clamps Length into [0, MaxReplyLength]: a length of 1 yields one byte, so Data[1] is
// left out, -5 yields none, and 30000 yields MaxReplyLength.
TEST(BalancingFiles, TheReplyDataAreAsLongAsTheReplySays)
{
    InstrumentFrame reply;
    reply.Data[0] = 9;
    reply.Data[1] = 8;
    reply.Length = 1;
    EXPECT_EQ(ReplyData(reply).size(), 1);
    reply.Length = -5;
    EXPECT_EQ(ReplyData(reply).size(), 0);
    reply.Length = 30000;
    EXPECT_EQ(ReplyData(reply).size(), InstrumentFrame::MaxReplyLength);
}

} // namespace BalancingFilesTest
