// Fuzz target of the balancing file decoder and the report fill (libFuzzer).
#include "balancing_fuzz.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    if (const char *failure = checkBalancingOnce(
            QByteArray(reinterpret_cast<const char *>(data), qsizetype(size)))) {
        std::fprintf(stderr, "balancing_fuzz: %s\n", failure);
        std::abort();
    }
    return 0;
}
