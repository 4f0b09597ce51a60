// The 16-bit check value that protects every frame of the instrument link and that the update
// check computes over a downloaded firmware image.
#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <cstdint>

namespace modDRAVONTransfer {

// The check value of the first `count` bytes (0 to 65535); a count beyond the bytes is cut to
// them.
std::int32_t ComputeCrc(QByteArrayView bytes, std::int32_t count);

// Writes the check value of the first `count` bytes behind them, low byte first, growing the
// buffer (contents kept) so that it holds count + 2 bytes.
void AppendCrc(QByteArray &buffer, std::int32_t count);

} // namespace modDRAVONTransfer
