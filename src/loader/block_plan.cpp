/*
 * Cuts an image into loader blocks after clamping the reported usable size.
 */
#include "loader/block_plan.h"

#include <algorithm>

namespace LoaderBlocks {

std::int32_t UsableSize(std::int32_t reported)
{
    return std::clamp(reported, std::int32_t(0), BootBlocksStart);
}

QList<Block> Plan(std::int64_t length, std::int32_t usable)
{
    usable = UsableSize(usable);
    QList<Block> blocks;
    std::int64_t offset = 0;
    std::int64_t remaining = length;
    while (remaining > 0) {
        // Example: usable 0x30000 and 0x40100 bytes give blocks up to 0x30000, the last one cut
        // short there; the 0x10000 bytes up to 0x40000 are counted off unsent, and one 0x100-byte
        // block follows.
        if (offset >= usable && offset < BootBlocksStart) {
            remaining -= BootBlocksStart - offset;
            offset = BootBlocksStart;
            continue;
        }
        std::int64_t size = std::min<std::int64_t>(remaining, MaxBlock);
        if (offset < usable && offset + size > usable)
            size = usable - offset;
        blocks << Block{std::int32_t(offset), int(size)};
        offset += size;
        remaining -= size;
    }
    return blocks;
}

} // namespace LoaderBlocks
