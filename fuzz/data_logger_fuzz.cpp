// Fuzz target of the data-log record reader (libFuzzer).
#include "data_logger_fuzz.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>

// Called by libFuzzer once per input; the bytes are copied into a QByteArray for the record check.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    if (const char *failure = checkLoggerRecordOnce(
            QByteArray(reinterpret_cast<const char *>(data), qsizetype(size)))) {
        std::fprintf(stderr, "data_logger_fuzz: %s\n", failure);
        // Aborting makes libFuzzer keep this input as a crashing case.
        std::abort();
    }
    return 0;
}
