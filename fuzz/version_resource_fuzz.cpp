// Fuzz target of the version reader of program files (libFuzzer).
#include "version_resource_fuzz.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    if (const char *failure = checkVersionResourceOnce(
            QByteArray(reinterpret_cast<const char *>(data), qsizetype(size)))) {
        std::fprintf(stderr, "version_resource_fuzz: %s\n", failure);
        std::abort();
    }
    return 0;
}
