// Fuzz target of the update check's version file reader (libFuzzer): the bytes become
// LastVersion.txt, as the update server may send anything. Nothing may crash, and every value
// read keeps the forms the check relies on before it names a file or compares a number.
#include "shell/update_version_file.h"

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <tuple>

namespace {

[[noreturn]] void fail(const char *why)
{
    std::fprintf(stderr, "version_file_fuzz: %s\n", why);
    std::abort();
}

bool lengthForm(qint64 length)
{
    return length == -1 || (length >= 0 && length <= std::numeric_limits<qint32>::max());
}

bool sumForm(const QString &sum)
{
    if (sum.isEmpty() || sum == QLatin1String("invalid"))
        return true;
    if (sum.size() != 64)
        return false;
    for (const QChar c : sum)
        if (!((c >= QLatin1Char('0') && c <= QLatin1Char('9'))
              || (c >= QLatin1Char('a') && c <= QLatin1Char('f'))))
            return false;
    return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    static int argc = 1;
    static char name[] = "version_file_fuzz";
    static char *argv[] = {name, nullptr};
    static QCoreApplication app(argc, argv);
    static QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("LastVersion.txt"));
    {
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
            fail("the input file cannot be written");
        file.write(reinterpret_cast<const char *>(data), qint64(size));
    }
    using namespace UpdateCheck;
    const VersionFile v = ReadVersionFile(path);
    if (!lengthForm(v.binFileLength) || !lengthForm(v.cabFileLength) || !lengthForm(v.exeFileLength))
        fail("a length outside its form");
    if (!sumForm(v.binSha256) || !sumForm(v.cabSha256) || !sumForm(v.exeSha256))
        fail("a SHA-256 sum outside its form");
    if (v.lastSp.contains(QLatin1String("SP")))
        fail("Last_SP keeps an \"SP\"");
    if (const auto pack = ServicePackNumber(v.lastSp); pack && (*pack < 0 || *pack > 999999999))
        fail("a service-pack number out of range");
    if (PlainImageName(v.binFileName)
        && (v.binFileName.contains(QLatin1Char('/')) || v.binFileName.contains(QLatin1Char('\\'))
            || !v.binFileName.endsWith(QLatin1String(".bin"))))
        fail("an image name with a folder passed as plain");
    if (const auto crc = ImageCheckValue(v.binFileCrc); crc && (*crc < 0 || *crc > 65535))
        fail("a check value out of range");
    VersionNumber(v.lastVersion);
    QString why;
    // Only that the comparison runs safely on any values counts here, not its verdict.
    std::ignore =
        FileMatches(path, {v.binFileLength, ImageCheckValue(v.binFileCrc), v.binSha256}, &why);
    return 0;
}
