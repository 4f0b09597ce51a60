// The fuzz check of the version reader over its seeds and over seeds changed at random with a
// fixed seed, so that it runs in every build.
#include "instrument/fuzz_seeds.h"
#include "version_resource_fuzz.h"
#include "support/qstring_printer.h"

#include <gtest/gtest.h>

namespace VersionResourceFuzzTest {

TEST(VersionResourceFuzz, TheReaderTakesAnyBytes)
{
    const QList<QByteArray> seeds = FuzzSeeds::Read("version_resource");
    ASSERT_GE(seeds.size(), 6);
    for (const QByteArray &seed : seeds)
        ASSERT_EQ(checkVersionResourceOnce(seed), nullptr) << seed.toHex().constData();
    QRandomGenerator random(14);
    for (int i = 0; i < 4000; ++i) {
        const QByteArray input =
            FuzzSeeds::Damage(seeds.at(int(random.bounded(int(seeds.size())))), random, 0);
        const char *failure = checkVersionResourceOnce(input);
        ASSERT_EQ(failure, nullptr) << failure << ": " << input.toHex().constData();
    }
}

} // namespace VersionResourceFuzzTest
