// Fuzz target of the instrument link's frame reader (libFuzzer).
#include "instrument_link_fuzz.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    if (const char *failure =
            checkFrameReaderOnce(QByteArray(reinterpret_cast<const char *>(data), qsizetype(size)))) {
        std::fprintf(stderr, "frame_reader_fuzz: %s\n", failure);
        std::abort();
    }
    return 0;
}
