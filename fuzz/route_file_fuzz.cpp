// Fuzz target of the route-file reader (libFuzzer): the bytes become a .DRR file, which is read
// back row by row as the unload's checks read it. Nothing may crash, a refused file carries a
// reason and no rows, and every value read lies in the range of its column.
#include "instrument/route_file.h"

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace {

[[noreturn]] void fail(const char *why)
{
    std::fprintf(stderr, "route_file_fuzz: %s\n", why);
    std::abort();
}

bool headInRange(const RouteFile::ReplyHead &head)
{
    return head.flag >= 0 && head.flag <= 255 && head.command >= 0 && head.command <= 255
           && head.status >= 0 && head.status <= 255 && head.length >= -32768 && head.length <= 32767;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    static int argc = 1;
    static char name[] = "route_file_fuzz";
    static char *argv[] = {name, nullptr};
    static QCoreApplication app(argc, argv);
    static QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("input.DRR"));
    QFile::remove(path);
    {
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly))
            fail("the input file cannot be written");
        file.write(reinterpret_cast<const char *>(data), qint64(size));
    }
    const RouteFile::Contents contents = RouteFile::Read(path);
    if (!contents.opened) {
        if (contents.error.isEmpty())
            fail("a refused file carries no reason");
        if (!contents.rows.isEmpty() || contents.info)
            fail("a refused file gave rows");
        return 0;
    }
    if (!contents.error.isEmpty())
        fail("a file read back carries an error");
    for (const RouteFile::DataRow &row : contents.rows) {
        if (row.measType < 0 || row.measType > 255 || !headInRange(row.record) || !headInRange(row.spectrum))
            fail("a value lies outside its column's range");
        if (!row.hasSpectrum && !row.specData.isEmpty())
            fail("a row without spectrum gave spectrum bytes");
        if (row.recContents.size() > 1)
            (void)RouteFile::KindOf(std::uint8_t(row.recContents.at(1)));
    }
    return 0;
}
