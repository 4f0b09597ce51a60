// The fuzz check of the logging-record reader over its seeds and over seeds changed at random
// with a fixed seed, so that it runs in every build.
#include "data_logger_fuzz.h"
#include "fuzz_seeds.h"

#include <gtest/gtest.h>

TEST(DataLoggerFuzz, TheRecordReaderTakesAnyBytes)
{
    const QList<QByteArray> seeds = FuzzSeeds::Read("logrecords");
    ASSERT_FALSE(seeds.isEmpty());
    for (const QByteArray &seed : seeds)
        ASSERT_EQ(checkLoggerRecordOnce(seed), nullptr) << seed.toHex().constData();
    QRandomGenerator random(29);
    for (int i = 0; i < 3000; ++i) {
        const QByteArray input = FuzzSeeds::Damage(seeds.at(int(random.bounded(int(seeds.size())))), random);
        const char *failure = checkLoggerRecordOnce(input);
        ASSERT_EQ(failure, nullptr) << failure << ": " << input.toHex().constData();
    }
}
