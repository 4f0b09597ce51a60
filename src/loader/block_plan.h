// Which parts of a firmware image go to which addresses, in blocks the loader sends one by one.
#pragma once

#include <QList>
#include <cstdint>

namespace LoaderBlocks {

// Memory from here up to BootBlocksStart holds the instrument's own user and identification
// blocks: image bytes meant for it are never sent.
constexpr std::int32_t BootBlocksStart = 0x40000;
constexpr int MaxBlock = 1023;

struct Block {
    std::int32_t offset = 0;  // in the image, and the address it goes to
    int size = 0;
    bool operator==(const Block &) const = default;
};

// The usable size the boot loader reports, as the plan takes it: at most BootBlocksStart, and
// never below 0.
std::int32_t UsableSize(std::int32_t reported);

// The blocks of an image of `length` bytes for a boot loader with `usable` bytes below
// BootBlocksStart: blocks of at most MaxBlock bytes, a block that would cross `usable` ends
// there, the bytes from `usable` up to BootBlocksStart are skipped and the rest goes on from
// BootBlocksStart. Every block lies inside the image, none is empty, and the plan ends when no
// byte remains.
QList<Block> Plan(std::int64_t length, std::int32_t usable);

} // namespace LoaderBlocks
