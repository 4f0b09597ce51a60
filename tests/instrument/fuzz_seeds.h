// What the fuzz checks run over in every build: the seed corpora of fuzz/corpus, and seeds
// changed at random as a damaged reply would be.
#pragma once

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QList>
#include <QRandomGenerator>
#include <algorithm>
#include <cstring>
#include <limits>

namespace FuzzSeeds {

// The files of fuzz/corpus/`folder`, in the order of their names.
inline QList<QByteArray> Read(const char *folder)
{
    QList<QByteArray> found;
    const QDir corpus(QStringLiteral(TAVREL_SOURCE_DIR "/fuzz/corpus/") + QLatin1String(folder));
    for (const QString &name : corpus.entryList(QDir::Files, QDir::Name)) {
        QFile file(corpus.filePath(name));
        if (file.open(QIODevice::ReadOnly))
            found.append(file.readAll());
    }
    return found;
}

// The seed damaged in one to four steps: bytes flipped, cut, repeated, or four bytes set to a
// single NaN, an infinity or a huge value. The first `kept` bytes stay as they are (the byte
// that chooses what the check does with the rest).
inline QByteArray Damage(QByteArray input, QRandomGenerator &random, qsizetype kept = 0)
{
    const int steps = 1 + int(random.bounded(4));
    for (int step = 0; step < steps; ++step) {
        const qsizetype at =
            input.size() <= kept ? 0 : kept + qsizetype(random.bounded(int(input.size() - kept)));
        switch (random.bounded(4)) {
        case 0:
            if (at < input.size())
                input[at] = char(random.bounded(256));
            break;
        case 1:
            input.truncate(std::max(at, kept));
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

} // namespace FuzzSeeds
