/*
 * Tests whole loads run by LoaderSequence against a simulated loader on a manual clock:
 * identification, the command order of a load, where blocks land, the restart wait, abort, and how
 * a load recovers from or fails on one fault injected at each step. RecordingView keeps every
 * message and progress fraction and can request an abort once a given number of blocks is drawn.
 * identifyAndLoad identifies first, passes the mode found to the load and, on success, checks
 * every planned block against the loader's memory. Faults are set on the loader by command and
 * occurrence before the load starts.
 */
#include "instrument/link/byte_queue_serial.h"
#include "loader/block_plan.h"
#include "loader/loader_files.h"
#include "loader/loader_link.h"
#include "loader/loader_program_device.h"
#include "loader/loader_sequence.h"
#include "loader/simulated_loader.h"

#include <gtest/gtest.h>

using namespace LoaderSequence;

namespace {

// What the window would show, recorded; Abort is pressed before the given block.
class RecordingView : public View {
public:
    QStringList messages;
    QList<float> fractions;
    // -1 never aborts; n requests an abort once n fractions, one per written block, have been
    // drawn.
    int abortBeforeBlock = -1;
    void showMessage(const QString &text) override { messages << text; }
    void drawProgress(float fraction, const QString &text) override
    {
        // Every progress draw is expected to carry the text "*".
        EXPECT_EQ(text, "*");
        fractions << fraction;
    }
    bool abortRequested() const override
    {
        return abortBeforeBlock >= 0 && fractions.size() >= abortBeforeBlock;
    }
};

QByteArray sampleImage(int size)
{
    QByteArray image;
    image.reserve(size);
    for (int i = 0; i < size; ++i)
        image.append(char((i * 7 + i / 251) & 0xFF));
    image.replace(100, 8, LoaderFiles::ImageMarker);
    return image;
}

// Every block of the image's plan stands in the simulated loader's memory, as a "done" claims.
void expectEveryBlockWritten(const SimulatedLoader &loader, const QByteArray &image)
{
    // Each planned block must be in loader.blocks() under its offset, holding exactly the image
    // bytes of that range.
    const auto plan = LoaderBlocks::Plan(image.size(), LoaderBlocks::UsableSize(loader.usableSize));
    for (const LoaderBlocks::Block &block : plan)
        EXPECT_EQ(loader.blocks().value(block.offset), image.mid(block.offset, block.size))
            << "the block at " << block.offset;
}

class LoaderRun : public testing::Test {
protected:
    ManualClock clock;
    SimulatedLoader loader{clock};
    InstrumentLink link{loader, clock, {}};
    RecordingView view;
    int mode = 0;

    void SetUp() override
    {
        QString serial;
        ASSERT_EQ(LoaderDevice::Open(loader, serial), LoaderDevice::OpenResult::Open);
    }
    // Keeps the identified mode, which the load takes as input, and checks the blocks only for
    // Done, since an aborted load leaves some unwritten.
    LoadResult identifyAndLoad(const QByteArray &image)
    {
        mode = IdentifyInstrument(link).mode;
        const LoadResult result = LoadImage(link, image, mode, view);
        if (result.outcome == Outcome::Done)
            expectEveryBlockWritten(loader, image);
        return result;
    }
};

} // namespace

TEST_F(LoaderRun, IdentificationShowsTheSoftwareOfTheApplication)
{
    const Identification found = IdentifyInstrument(link);
    EXPECT_TRUE(found.answered);
    EXPECT_EQ(found.mode, ApplicationRuns);
    EXPECT_EQ(found.software, "DRAVON V4.18");

    loader.bootLoaderOnly = true;
    QString serial;
    ASSERT_EQ(LoaderDevice::Open(loader, serial), LoaderDevice::OpenResult::Open);
    // Reopened with bootLoaderOnly set, the loader answers from its boot loader.
    EXPECT_EQ(IdentifyInstrument(link).mode, BootLoaderRuns);
}

// The status of a damaged identification reply is no answer, though the frame held it.
TEST(LoaderIdentification, ADamagedReplyIsNoAnswer)
{
    for (LoaderFault fault : {LoaderFault::WrongCheckValue, LoaderFault::LostReply}) {
        SCOPED_TRACE(describe(fault));
        ManualClock clock;
        SimulatedLoader loader(clock);
        InstrumentLink link{loader, clock, {}};
        QString serial;
        ASSERT_EQ(LoaderDevice::Open(loader, serial), LoaderDevice::OpenResult::Open);
        // Spoils the first identify reply, so the mode stays 0 and canLoad refuses a load.
        loader.inject(Identify, 1, fault);
        const Identification found = IdentifyInstrument(link);
        EXPECT_FALSE(found.answered);
        EXPECT_EQ(found.mode, 0);
        EXPECT_FALSE(found.canLoad());
    }
}

TEST_F(LoaderRun, AWholeLoadWritesTheImageRebootsAndSeesTheRestart)
{
    const QByteArray image = sampleImage(5000);
    const LoadResult result = identifyAndLoad(image);
    EXPECT_EQ(result.outcome, Outcome::Done);
    EXPECT_TRUE(result.restartSeen);  // the announcement comes split over reads
    EXPECT_EQ(result.retries, 0);
    EXPECT_EQ(loader.memory(), image);
    EXPECT_TRUE(loader.rebooted());
    // From the running application: identify, prepare and enter the boot loader, identify again,
    // ask the usable size, write five blocks, reboot.
    EXPECT_EQ(loader.commands(), (QList<int>{Identify, PrepareBootLoader, EnterBootLoader, Identify,
                                             AskUsableSize, WriteBlock, WriteBlock, WriteBlock,
                                             WriteBlock, WriteBlock, Reboot}));
    EXPECT_EQ(mode, BootLoaderRuns);
    ASSERT_EQ(view.fractions.size(), 5);
    // The first block covers 1023 of the 5000 bytes, and the last fraction reaches 1.
    EXPECT_FLOAT_EQ(view.fractions.front(), 1023.0f / 5000.0f);
    EXPECT_FLOAT_EQ(view.fractions.back(), 1.0f);
    EXPECT_EQ(view.messages.back(),
              "New software loaded successfully.\r\nTotal retries 0\r\nPress 'Exit' to finish\r\n");
}

TEST_F(LoaderRun, AnInstrumentInItsBootLoaderGoesStraightToTheSize)
{
    loader.bootLoaderOnly = true;
    QString serial;
    ASSERT_EQ(LoaderDevice::Open(loader, serial), LoaderDevice::OpenResult::Open);
    const LoadResult result = identifyAndLoad(sampleImage(1500));
    EXPECT_EQ(result.outcome, Outcome::Done);
    // Already in the boot loader, the switch and the second identify are skipped; 1500 bytes take
    // two blocks.
    EXPECT_EQ(loader.commands(),
              (QList<int>{Identify, AskUsableSize, WriteBlock, WriteBlock, Reboot}));
}

// The image part meant for the instrument's own blocks is skipped, the rest goes on from there.
TEST_F(LoaderRun, AnImageBeyondTheUsableSizeSkipsTheBootBlocks)
{
    loader.usableSize = 0x3F000;
    const QByteArray image = sampleImage(0x40000 + 3000);
    ASSERT_EQ(identifyAndLoad(image).outcome, Outcome::Done);
    const QByteArray memory = loader.memory();
    // With a usable size of 0x3F000, the 0x1000 image bytes from 0x3F000 to 0x40000 are not
    // written and stay zero, while the bytes from 0x40000 on land at their own offsets.
    EXPECT_EQ(memory.left(0x3F000), image.left(0x3F000));
    EXPECT_EQ(memory.mid(0x3F000, 0x1000), QByteArray(0x1000, '\0'));
    EXPECT_EQ(memory.mid(0x40000), image.mid(0x40000));
    // Progress still ends at 1 though those bytes were skipped.
    EXPECT_FLOAT_EQ(view.fractions.back(), 1.0f);
}

TEST_F(LoaderRun, NoRestartAnnouncementAsksForAReset)
{
    loader.announcesRestart = false;
    const double start = clock.seconds();
    const LoadResult result = identifyAndLoad(sampleImage(100));
    EXPECT_EQ(result.outcome, Outcome::Done);
    EXPECT_FALSE(result.restartSeen);
    // With no announcement the wait runs for more than 10 s of clock time, and the load still ends
    // Done with a request to reset.
    EXPECT_GT(clock.seconds() - start, 10.0);
    EXPECT_EQ(view.messages.back(), "New software loaded successfully.\r\nPlease reset the instrument.");
}

TEST_F(LoaderRun, AbortBetweenBlocksStopsTheLoad)
{
    // The abort is seen after two fractions, so two blocks are written and the load stops without
    // a reboot.
    view.abortBeforeBlock = 2;
    const LoadResult result = identifyAndLoad(sampleImage(5000));
    EXPECT_EQ(result.outcome, Outcome::Aborted);
    EXPECT_EQ(loader.blocks().size(), 2);
    EXPECT_FALSE(loader.rebooted());
    EXPECT_EQ(view.messages.back(),
              "Transfer aborted by the user!\r\nPress 'Connect' to try again or 'Exit' to finish\r\n");
}

namespace {

struct FaultCase {
    int command;
    // Which send of the command gets the fault, 1 being the first; retries is checked only when
    // the outcome is Done.
    int occurrence;
    LoaderFault fault;
    Outcome expected;
    int retries;
};

std::string faultCaseName(const testing::TestParamInfo<FaultCase> &info)
{
    // Gives names such as c<command>n<occurrence>_<fault>, with every character that is not a
    // letter or digit turned into '_', since test parameter names may hold only those and
    // underscores.
    std::string name = "c" + std::to_string(info.param.command) + "n"
                       + std::to_string(info.param.occurrence) + "_" + describe(info.param.fault);
    for (char &c : name)
        if (!std::isalnum(static_cast<unsigned char>(c)))
            c = '_';
    return name;
}

// Reuses the LoaderRun fixture, so each case opens the loader in SetUp and loads through
// identifyAndLoad.
class LoaderFaults : public LoaderRun, public testing::WithParamInterface<FaultCase> {};

} // namespace

// One fault at each step of a load of three blocks: a step with tries gets over one spoiled
// reply, the reboot is tried once, a dropped link fails the load wherever it happens. A reply
// that lands after the buffer was emptied for the next try is never taken for the next
// request's, which the boot loader, still programming, did not hear.
TEST_P(LoaderFaults, AFaultAtEachStep)
{
    const FaultCase &c = GetParam();
    loader.inject(c.command, c.occurrence, c.fault);
    const QByteArray image = sampleImage(3000);
    const LoadResult result = identifyAndLoad(image);
    // Exactly one applied fault shows the load reached the injected step.
    EXPECT_EQ(loader.applied().size(), 1);
    EXPECT_EQ(result.outcome, c.expected) << loader.applied().join(", ").toStdString();
    if (c.expected == Outcome::Done) {
        EXPECT_EQ(result.retries, c.retries);
        EXPECT_EQ(loader.memory(), image);
        EXPECT_TRUE(loader.rebooted());
    } else {
        EXPECT_EQ(view.messages.back(), "***ERROR! Some errors occured durring transfering! \r\n"
                                        "Press 'Connect' to try again or 'Exit' to finish.\r\n");
    }
}

// Retries are counted only for block writes; faults at the earlier steps are overcome with 0
// retries. Identify occurrence 2 is the identification after entering the boot loader. A bad
// Reboot status still ends Done, while a lost, damaged or late Reboot reply fails the load.
INSTANTIATE_TEST_SUITE_P(Steps, LoaderFaults, testing::Values(
    FaultCase{PrepareBootLoader, 1, LoaderFault::LostReply, Outcome::Done, 0},
    FaultCase{PrepareBootLoader, 1, LoaderFault::WrongCheckValue, Outcome::Done, 0},
    FaultCase{PrepareBootLoader, 1, LoaderFault::BadStatus, Outcome::Done, 0},
    FaultCase{PrepareBootLoader, 1, LoaderFault::StaleReply, Outcome::Done, 0},
    FaultCase{PrepareBootLoader, 1, LoaderFault::LateReply, Outcome::Done, 0},
    FaultCase{PrepareBootLoader, 1, LoaderFault::DroppedLink, Outcome::Failed, 0},
    FaultCase{EnterBootLoader, 1, LoaderFault::DroppedLink, Outcome::Failed, 0},
    FaultCase{Identify, 2, LoaderFault::LostReply, Outcome::Done, 0},
    FaultCase{Identify, 2, LoaderFault::WrongCheckValue, Outcome::Done, 0},
    FaultCase{Identify, 2, LoaderFault::BadStatus, Outcome::Done, 0},
    FaultCase{Identify, 2, LoaderFault::StaleReply, Outcome::Done, 0},
    FaultCase{Identify, 2, LoaderFault::LateReply, Outcome::Done, 0},
    FaultCase{Identify, 2, LoaderFault::DroppedLink, Outcome::Failed, 0},
    FaultCase{AskUsableSize, 1, LoaderFault::LostReply, Outcome::Done, 0},
    FaultCase{AskUsableSize, 1, LoaderFault::WrongCheckValue, Outcome::Done, 0},
    FaultCase{AskUsableSize, 1, LoaderFault::BadStatus, Outcome::Done, 0},
    FaultCase{AskUsableSize, 1, LoaderFault::StaleReply, Outcome::Done, 0},
    FaultCase{AskUsableSize, 1, LoaderFault::LateReply, Outcome::Done, 0},
    FaultCase{AskUsableSize, 1, LoaderFault::DroppedLink, Outcome::Failed, 0},
    FaultCase{WriteBlock, 2, LoaderFault::LostReply, Outcome::Done, 1},
    FaultCase{WriteBlock, 2, LoaderFault::WrongCheckValue, Outcome::Done, 1},
    FaultCase{WriteBlock, 2, LoaderFault::BadStatus, Outcome::Done, 1},
    FaultCase{WriteBlock, 2, LoaderFault::StaleReply, Outcome::Done, 1},
    FaultCase{WriteBlock, 1, LoaderFault::LateReply, Outcome::Done, 1},
    FaultCase{WriteBlock, 2, LoaderFault::LateReply, Outcome::Done, 1},
    FaultCase{WriteBlock, 3, LoaderFault::LateReply, Outcome::Done, 1},
    FaultCase{WriteBlock, 2, LoaderFault::DroppedLink, Outcome::Failed, 0},
    FaultCase{Reboot, 1, LoaderFault::LostReply, Outcome::Failed, 0},
    FaultCase{Reboot, 1, LoaderFault::WrongCheckValue, Outcome::Failed, 0},
    FaultCase{Reboot, 1, LoaderFault::BadStatus, Outcome::Done, 0},
    FaultCase{Reboot, 1, LoaderFault::LateReply, Outcome::Failed, 0},
    FaultCase{Reboot, 1, LoaderFault::DroppedLink, Outcome::Failed, 0}),
    faultCaseName);

// A damaged reply whose fields the frame still holds never counts: neither the "ready" of the
// switch nor the "accepted" of the size request passes when every try is damaged.
TEST_F(LoaderRun, AStaleStatusNeverPasses)
{
    // Each command gets a fresh loader and link on the shared clock, with every one of its Tries
    // given a wrong check value.
    for (int command : {int(PrepareBootLoader), int(AskUsableSize)}) {
        SCOPED_TRACE(command);
        SimulatedLoader spoiled(clock);
        InstrumentLink spoiledLink{spoiled, clock, {}};
        QString serial;
        ASSERT_EQ(LoaderDevice::Open(spoiled, serial), LoaderDevice::OpenResult::Open);
        for (int n = 1; n <= Tries; ++n)
            spoiled.inject(command, n, LoaderFault::WrongCheckValue);
        int instrumentMode = IdentifyInstrument(spoiledLink).mode;
        EXPECT_EQ(LoadImage(spoiledLink, sampleImage(100), instrumentMode, view).outcome,
                  Outcome::Failed);
        // The load fails before any block is written.
        EXPECT_TRUE(spoiled.blocks().isEmpty());
    }
}

namespace {

class RestartWait : public testing::Test {
protected:
    ManualClock clock;
    ByteQueueSerial device{clock};
    InstrumentLink link{device, clock, {}};
};

} // namespace

TEST_F(RestartWait, FindsTheTextSplitOverTwoReads)
{
    device.feed("RESTART");  // read as "RESTA" and "RT"
    EXPECT_TRUE(WaitForRestart(link));
    device.feed("xxxxT");
    device.feed("AR");
    // Expects a find again when the bytes arrive as two separately fed chunks.
    EXPECT_TRUE(WaitForRestart(link));
}

TEST_F(RestartWait, EndsAfterItsTimeAlsoAcrossMidnight)
{
    // 86395 s is five seconds short of a full day of 86400 s; the text fed is not the
    // announcement, so the wait runs to its end.
    clock.advance(86395 * 1000);  // five seconds before midnight
    device.feed("RESET");
    const double start = clock.seconds();
    EXPECT_FALSE(WaitForRestart(link));
    // Measured across the day boundary, the wait must take between 10 and 11 s.
    EXPECT_GT(clock.seconds() - start, 10.0);
    EXPECT_LT(clock.seconds() - start, 11.0);
}

// The simulated mode of the program takes its faults from a list such as the environment gives.
TEST(SimulatedLoaderFaults, AreReadFromAList)
{
    ManualClock clock;
    SimulatedLoader loader(clock);
    // Entries read command/occurrence/fault name, separated by commas; the second list, with a
    // non-number occurrence, an unknown name and an entry with no name, returns false.
    EXPECT_TRUE(LoaderDevice::InjectFaults(loader, "4/2/lost reply, 6/1/bad status"));
    EXPECT_FALSE(LoaderDevice::InjectFaults(loader, "4/x/lost reply,9/1/struck by lightning,7/1"));
    InstrumentLink link{loader, clock, {}};
    QString serial;
    ASSERT_EQ(LoaderDevice::Open(loader, serial), LoaderDevice::OpenResult::Open);
    RecordingView view;
    int mode = IdentifyInstrument(link).mode;
    const QByteArray image = sampleImage(3000);
    const LoadResult result = LoadImage(link, image, mode, view);
    EXPECT_EQ(result.outcome, Outcome::Done);
    expectEveryBlockWritten(loader, image);
    // Applied faults read command/occurrence: name, and only the two from the first list appear.
    EXPECT_EQ(loader.applied(), (QStringList{"4/2: lost reply", "6/1: bad status"}));
}
