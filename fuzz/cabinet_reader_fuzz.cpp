// Fuzz target of the cabinet reader: the bytes become a cabinet file, which is listed and whose
// files are extracted one by one into a fresh folder. Built for libFuzzer with TAVREL_LIBFUZZER;
// the test of the reader runs the same check over mutated seeds.
#include "cabinet_reader_fuzz.h"

#include "platform/cabinet/cabinet_reader.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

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

const char *checkCabinetReaderOnce(const QByteArray &input, const QString &workFolder)
{
    const QString cabPath = workFolder + QStringLiteral("/input.cab");
    const QString outside = workFolder + QStringLiteral("/outside");
    const QString target = outside + QStringLiteral("/target");
    QDir(outside).removeRecursively();
    QDir().mkpath(target);
    {
        QFile file(cabPath);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
            return "cannot write the input";
        file.write(input);
    }
    const Cabinet::CabinetReader reader(cabPath);
    Cabinet::Error error;
    const auto entries = reader.entries(&error);
    if (!entries)
        return error.description.isEmpty() || error.source.isEmpty()
            ? "a refused cabinet without a description"
            : nullptr;
    for (const Cabinet::Entry &entry : *entries) {
        if (entry.size < 0)
            return "a negative size";
        QString written;
        error = {};
        if (reader.extract(entry.fullName, target, &written, &error)) {
            if (!written.startsWith(target + QLatin1Char('/')))
                return "a file written outside the target folder";
        } else if (error.description.isEmpty()) {
            return "a failed extraction without a description";
        }
        // The same file written into an open file of no name: whole, or refused with a reason.
        const int file = ::open(QFile::encodeName(workFolder).constData(),
                                O_TMPFILE | O_RDWR | O_CLOEXEC, 0600);
        if (file < 0)
            return "cannot make the output file";
        error = {};
        const bool extracted = reader.extractTo(entry.fullName, file, &error);
        struct stat info {};
        const bool measured = ::fstat(file, &info) == 0;
        ::close(file);
        if (!extracted && error.description.isEmpty())
            return "a failed extraction into an open file without a description";
        if (extracted && (!measured || info.st_size != entry.size))
            return "a file extracted whole into an open file of another length";
    }
    // Only the target folder itself may sit in the folder around it.
    if (entriesBelow(outside) != 1 + entriesBelow(target))
        return "something was written beside the target folder";
    return nullptr;
}

#ifdef TAVREL_LIBFUZZER
#include <QTemporaryDir>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    static QTemporaryDir dir;
    if (const char *failure = checkCabinetReaderOnce(
            QByteArray(reinterpret_cast<const char *>(data), qsizetype(size)), dir.path())) {
        std::fprintf(stderr, "cabinet_reader_fuzz: %s\n", failure);
        std::abort();
    }
    return 0;
}
#endif
