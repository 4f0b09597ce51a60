// The fuzz check of the cabinet reader over the seed corpus and over seeds mutated at random
// with a fixed seed: no crash, every failure described, nothing written outside the target.
#include "cabinet_reader_fuzz.h"

#include "support/cabinet_files.h"
#include "support/file_bytes.h"

#include <QDir>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

QList<QByteArray> cabinetSeeds(const QString &folder)
{
    QList<QByteArray> found;
    const QDir corpus(QStringLiteral(TAVREL_SOURCE_DIR "/fuzz/corpus/cabinet"));
    for (const QString &name : corpus.entryList({QStringLiteral("*.cab")}, QDir::Files, QDir::Name))
        found.append(FileBytes::read(corpus.filePath(name)));
    // A larger cabinet of several data blocks, stored and compressed.
    const QString made = folder + QStringLiteral("/made.cab");
    for (const bool zip : {false, true}) {
        if (CabinetFiles::make(made, {{QStringLiteral("a.bin"), QByteArray(70000, 'a')},
                                      {QStringLiteral("sub/b.txt"), QByteArray("short")}},
                               zip))
            found.append(FileBytes::read(made));
    }
    return found;
}

QByteArray mutateCabinet(QByteArray input, QRandomGenerator &random)
{
    const int steps = 1 + int(random.bounded(6));
    for (int step = 0; step < steps; ++step) {
        const qsizetype at = input.isEmpty() ? 0 : qsizetype(random.bounded(int(input.size())));
        switch (random.bounded(4)) {
        case 0:   // flip a byte, mostly in the headers
            if (!input.isEmpty())
                input[random.bounded(2) ? qMin(at, qsizetype(120)) : at] = char(random.bounded(256));
            break;
        case 1:   // cut a piece out
            input.remove(at, qsizetype(random.bounded(64)));
            break;
        case 2:   // truncate
            input.truncate(at);
            break;
        default:  // a path separator or a dot into the names
            if (!input.isEmpty())
                input[qMin(at, qsizetype(110))] = random.bounded(2) ? '\\' : '.';
            break;
        }
    }
    return input;
}

} // namespace

TEST(CabinetReaderFuzzCheck, SeedsAndMutatedSeeds)
{
    QTemporaryDir work;
    const QList<QByteArray> seeds = cabinetSeeds(work.path());
    ASSERT_GE(seeds.size(), 4);
    for (const QByteArray &seed : seeds) {
        const char *failure = checkCabinetReaderOnce(seed, work.path());
        EXPECT_EQ(failure, nullptr) << failure;
    }
    QRandomGenerator random(20261215);
    for (int round = 0; round < 400; ++round) {
        const QByteArray input = mutateCabinet(seeds[random.bounded(int(seeds.size()))], random);
        if (const char *failure = checkCabinetReaderOnce(input, work.path())) {
            ADD_FAILURE() << failure << " on input " << input.toHex().toStdString();
            break;
        }
    }
}
