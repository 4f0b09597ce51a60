// The fuzz check of the balancing files over its seeds and over seeds changed at random with a
// fixed seed, so that it runs in every build.
#include "balancing_fuzz.h"
#include "support/locale_guard.h"

#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <cstring>
#include <gtest/gtest.h>
#include <limits>

namespace BalancingFuzzTest {

QList<QByteArray> balancingSeeds()
{
    QList<QByteArray> found;
    const QDir corpus(QStringLiteral(TAVREL_SOURCE_DIR "/fuzz/corpus/balancing"));
    for (const QString &name : corpus.entryList(QDir::Files, QDir::Name)) {
        QFile file(corpus.filePath(name));
        if (file.open(QIODevice::ReadOnly))
            found.append(file.readAll());
    }
    return found;
}

// A damaged reply or template: bytes flipped, cut, repeated, or a number set to NaN, an
// infinity or a huge value.
QByteArray spoil(QByteArray input, QRandomGenerator &random)
{
    const int steps = 1 + int(random.bounded(4));
    for (int step = 0; step < steps; ++step) {
        const qsizetype at = input.size() < 2 ? 0 : 1 + qsizetype(random.bounded(int(input.size()) - 1));
        switch (random.bounded(4)) {
        case 0:
            if (at < input.size())
                input[at] = char(random.bounded(256));
            break;
        case 1:
            input.truncate(std::max<qsizetype>(at, 1));
            break;
        case 2:
            input.insert(at, input.mid(at, qsizetype(random.bounded(16))));
            break;
        default: {
            const float values[] = {std::numeric_limits<float>::quiet_NaN(),
                                    std::numeric_limits<float>::infinity(), -3.4e38f, 1e-45f};
            const float value = values[random.bounded(4)];
            if (input.size() >= at + 4)
                std::memcpy(input.data() + at, &value, 4);
        }
        }
    }
    return input;
}

class BalancingFuzz : public EnglishLocaleTest {};

TEST_F(BalancingFuzz, TheDecoderAndTheFillTakeAnyBytes)
{
    const QList<QByteArray> seeds = balancingSeeds();
    ASSERT_GE(seeds.size(), 6);
    for (const QByteArray &seed : seeds)
        ASSERT_EQ(checkBalancingOnce(seed), nullptr) << seed.toHex().constData();
    QRandomGenerator random(41);
    for (int i = 0; i < 3000; ++i) {
        const QByteArray input = spoil(seeds.at(int(random.bounded(int(seeds.size())))), random);
        const char *failure = checkBalancingOnce(input);
        ASSERT_EQ(failure, nullptr) << failure << ": " << input.toHex().constData();
    }
}

} // namespace BalancingFuzzTest
