// The fuzz checks of the frame reader and the measured-record decoder over their seed corpora
// and over seeds mutated at random with a fixed seed, so that they run in every build.
#include "fuzz_seeds.h"
#include "instrument_link_fuzz.h"

#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <gtest/gtest.h>

namespace {

// Returns a copy of the input changed in one to six random steps. Each step picks a position
// inside the bytes, or 0 when there are none, so bounded() is never asked for a range of zero.
QByteArray mutate(QByteArray input, QRandomGenerator &random)
{
    const int steps = 1 + int(random.bounded(6));
    for (int step = 0; step < steps; ++step) {
        const qsizetype at = input.isEmpty() ? 0 : qsizetype(random.bounded(int(input.size())));
        // Overwriting needs a byte to exist, so case 0 does nothing on empty input. Removal and
        // duplication clip at the end of the bytes, so a length past the end only shortens what
        // they touch.
        switch (random.bounded(5)) {
        case 0:
            if (!input.isEmpty())
                input[at] = char(random.bounded(256));
            break;
        case 1:
            input.insert(at, char(random.bounded(256)));
            break;
        case 2:
            input.remove(at, qsizetype(random.bounded(16)));
            break;
        case 3:
            input.insert(at, input.mid(at, qsizetype(random.bounded(32))));
            break;
        default:   // a length field at its limits
            // Both bytes must lie inside the input, so a pick at the last byte is skipped rather
            // than growing the input.
            if (input.size() > at + 1) {
                const char limits[][2] = {{'\xff', '\x0f'}, {'\x00', '\x10'}, {'\xff', '\xff'},
                                          {'\x00', '\x80'}, {'\x72', '\x00'}};
                const auto &pick = limits[random.bounded(5)];
                input[at] = pick[0];
                input[at + 1] = pick[1];
            }
        }
    }
    return input;
}

// Every seed must pass unchanged before any mutation runs. check returns nullptr on success and a
// failure text otherwise. The fixed seed 17 makes the 3000 mutated inputs the same on each run,
// and the hex dump lets a failing input be replayed.
void runOver(const char *folder, const char *(*check)(const QByteArray &))
{
    const QList<QByteArray> seeds = FuzzSeeds::Read(folder);
    ASSERT_FALSE(seeds.isEmpty()) << folder;
    for (const QByteArray &seed : seeds)
        ASSERT_EQ(check(seed), nullptr) << seed.toHex().constData();
    QRandomGenerator random(17);
    for (int i = 0; i < 3000; ++i) {
        const QByteArray input = mutate(seeds.at(int(random.bounded(int(seeds.size())))), random);
        const char *failure = check(input);
        ASSERT_EQ(failure, nullptr) << failure << ": " << input.toHex().constData();
    }
}

} // namespace

TEST(InstrumentLinkFuzz, TheFrameReaderTakesAnyBytes)
{
    runOver("frames", checkFrameReaderOnce);
}

TEST(InstrumentLinkFuzz, TheRecordDecoderTakesAnyBytes)
{
    runOver("records", checkMeasuredRecordOnce);
}
