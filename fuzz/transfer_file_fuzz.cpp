// Fuzz target of the transfer-file reader (libFuzzer): the bytes become a .tr3 file, which is
// listed, each listed record read and deleted. Nothing may crash, and every listed key must
// name a record that reads back.
#include "instrument/transfer_file.h"

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace {

[[noreturn]] void fail(const char *why)
{
    std::fprintf(stderr, "transfer_file_fuzz: %s\n", why);
    std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    static int argc = 1;
    static char name[] = "transfer_file_fuzz";
    static char *argv[] = {name, nullptr};
    static QCoreApplication app(argc, argv);
    static QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("input.tr3"));
    QFile::remove(path);
    {
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly))
            fail("the input file cannot be written");
        file.write(reinterpret_cast<const char *>(data), qint64(size));
    }
    const auto listing = modDatabaseDAO::ReadTransferFileRecords(path);
    if (!listing.opened && !listing.items.isEmpty())
        fail("a refused file listed records");
    if (listing.opened && !listing.error.isEmpty())
        fail("a listed file carries an error");
    for (const auto &item : listing.items) {
        const auto parsed = TransferFile::ParseKey(item.key);
        if (!parsed || parsed->recordId != item.recordId || parsed->kind != item.kind)
            fail("a listed key does not read back");
        MeasurementRecord record;
        if (!modDatabaseDAO::ReadTransferFileRecord(*parsed, path, record))
            fail("a listed record cannot be read");
        (void)TransferFile::NoteTextOf(record.SpecData);
        (void)modDatabaseDAO::DeleteTransferFileRecord(*parsed, path);
    }
    return 0;
}
