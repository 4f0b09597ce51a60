// The fuzz check of the balancing files over its seeds and over seeds changed at random with a
// fixed seed, so that it runs in every build.
#include "balancing_fuzz.h"
#include "fuzz_seeds.h"
#include "support/locale_guard.h"

#include <gtest/gtest.h>

namespace BalancingFuzzTest {

class BalancingFuzz : public EnglishLocaleTest {};

TEST_F(BalancingFuzz, TheDecoderAndTheFillTakeAnyBytes)
{
    const QList<QByteArray> seeds = FuzzSeeds::Read("balancing");
    ASSERT_GE(seeds.size(), 6);
    for (const QByteArray &seed : seeds)
        ASSERT_EQ(checkBalancingOnce(seed), nullptr) << seed.toHex().constData();
    QRandomGenerator random(41);
    for (int i = 0; i < 3000; ++i) {
        // The first byte, which says what the bytes are, stays.
        const QByteArray input =
            FuzzSeeds::Damage(seeds.at(int(random.bounded(int(seeds.size())))), random, 1);
        const char *failure = checkBalancingOnce(input);
        ASSERT_EQ(failure, nullptr) << failure << ": " << input.toHex().constData();
    }
}

} // namespace BalancingFuzzTest
