// Fuzz target of the firmware loader's frame reader (libFuzzer).
#include "loader_frame_fuzz.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    if (const char *failure = checkLoaderFrameReaderOnce(
            QByteArray(reinterpret_cast<const char *>(data), qsizetype(size)))) {
        std::fprintf(stderr, "loader_frame_fuzz: %s\n", failure);
        std::abort();
    }
    return 0;
}
