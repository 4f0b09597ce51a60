// The fuzz check of the logging-record reader over its seeds and over seeds changed at random
// with a fixed seed, so that it runs in every build.
#include "data_logger_fuzz.h"

#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <cstring>
#include <gtest/gtest.h>

namespace {

QList<QByteArray> loggerSeeds()
{
    QList<QByteArray> found;
    const QDir corpus(QStringLiteral(TAVREL_SOURCE_DIR "/fuzz/corpus/logrecords"));
    for (const QString &name : corpus.entryList(QDir::Files, QDir::Name)) {
        QFile file(corpus.filePath(name));
        if (file.open(QIODevice::ReadOnly))
            found.append(file.readAll());
    }
    return found;
}

// Changes a seed as a damaged reply would be: bytes flipped, cut, repeated, or a single of the
// record set to NaN, an infinity or a huge value.
QByteArray damage(QByteArray input, QRandomGenerator &random)
{
    const int steps = 1 + int(random.bounded(4));
    for (int step = 0; step < steps; ++step) {
        const qsizetype at = input.isEmpty() ? 0 : qsizetype(random.bounded(int(input.size())));
        switch (random.bounded(4)) {
        case 0:
            if (!input.isEmpty())
                input[at] = char(random.bounded(256));
            break;
        case 1:
            input.truncate(at);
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

} // namespace

TEST(DataLoggerFuzz, TheRecordReaderTakesAnyBytes)
{
    const QList<QByteArray> seeds = loggerSeeds();
    ASSERT_FALSE(seeds.isEmpty());
    for (const QByteArray &seed : seeds)
        ASSERT_EQ(checkLoggerRecordOnce(seed), nullptr) << seed.toHex().constData();
    QRandomGenerator random(29);
    for (int i = 0; i < 3000; ++i) {
        const QByteArray input = damage(seeds.at(int(random.bounded(int(seeds.size())))), random);
        const char *failure = checkLoggerRecordOnce(input);
        ASSERT_EQ(failure, nullptr) << failure << ": " << input.toHex().constData();
    }
}
