// Fuzz target of the cabinet reader (libFuzzer): the bytes become a cabinet file, which is listed
// and whose files are extracted one by one into a fresh folder. Nothing may crash, a failure
// carries a description, and no file may land outside the target folder.
#include "platform/cabinet/cabinet_reader.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QTemporaryDir>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace {

[[noreturn]] void fail(const char *why)
{
    std::fprintf(stderr, "cabinet_reader_fuzz: %s\n", why);
    std::abort();
}

// The number of entries below a folder, links and folders counted.
int entriesBelow(const QString &folder)
{
    int count = 0;
    QDirIterator it(folder, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        it.next();
        ++count;
    }
    return count;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    static QTemporaryDir dir;
    const QString cabPath = dir.filePath(QStringLiteral("input.cab"));
    const QString outside = dir.filePath(QStringLiteral("outside"));
    const QString target = outside + QStringLiteral("/target");
    QDir(outside).removeRecursively();
    QDir().mkpath(target);
    {
        QFile file(cabPath);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
            fail("cannot write the input");
        file.write(reinterpret_cast<const char *>(data), qint64(size));
    }
    const Cabinet::CabinetReader reader(cabPath);
    Cabinet::Error error;
    const auto entries = reader.entries(&error);
    if (!entries) {
        if (error.description.isEmpty() || error.source.isEmpty())
            fail("a refused cabinet without a description");
        return 0;
    }
    for (const Cabinet::Entry &entry : *entries) {
        if (entry.size < 0)
            fail("a negative size");
        QString written;
        error = {};
        if (reader.extract(entry.fullName, target, &written, &error)) {
            if (!written.startsWith(target + QLatin1Char('/')))
                fail("a file written outside the target folder");
        } else if (error.description.isEmpty()) {
            fail("a failed extraction without a description");
        }
    }
    // Only the target folder itself may sit beside the cabinet's folder contents.
    if (entriesBelow(outside) != 1 + entriesBelow(target))
        fail("something was written beside the target folder");
    return 0;
}
