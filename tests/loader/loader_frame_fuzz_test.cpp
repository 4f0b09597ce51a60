// The fuzz check of the loader's frame reader over its seed corpus and over seeds damaged at
// random with a fixed seed, so that it runs in every build.
#include "instrument/fuzz_seeds.h"
#include "loader_frame_fuzz.h"

#include <gtest/gtest.h>

TEST(LoaderFrameFuzz, TheFrameReaderTakesAnyBytes)
{
    const QList<QByteArray> seeds = FuzzSeeds::Read("loader_frames");
    ASSERT_FALSE(seeds.isEmpty());
    for (const QByteArray &seed : seeds)
        ASSERT_EQ(checkLoaderFrameReaderOnce(seed), nullptr) << seed.toHex().constData();
    QRandomGenerator random(29);
    for (int i = 0; i < 3000; ++i) {
        const QByteArray input =
            FuzzSeeds::Damage(seeds.at(int(random.bounded(int(seeds.size())))), random);
        const char *failure = checkLoaderFrameReaderOnce(input);
        ASSERT_EQ(failure, nullptr) << failure << ": " << input.toHex().constData();
    }
}
