/*
 * Checks Plan, which cuts an image of a given length into blocks: back to back from offset 0 up to
 * the usable size, then from BootBlocksStart on to the image's end. Each case fixes the block
 * count and the last block, and the loop checks every block's offset and bounds.
 */
#include "loader/block_plan.h"

#include <gtest/gtest.h>

using namespace LoaderBlocks;

namespace {

struct PlanCase {
    const char *name;
    std::int64_t length;
    std::int32_t usable;
    int blocks;
    Block last;
};

class BlockPlan : public testing::TestWithParam<PlanCase> {};

} // namespace

// Every plan covers the image up to the usable size and from the boot blocks on, in blocks that
// lie inside the image, and ends when nothing remains.
TEST_P(BlockPlan, CoversTheImageInBlocks)
{
    const PlanCase &c = GetParam();
    const QList<Block> plan = Plan(c.length, c.usable);
    ASSERT_EQ(plan.size(), c.blocks);
    if (plan.isEmpty())
        return;
    EXPECT_EQ(plan.back(), c.last);
    const std::int32_t usable = UsableSize(c.usable);
    std::int64_t expectedOffset = 0;
    for (const Block &block : plan) {
        // When the usable part is used up below BootBlocksStart, the next block must start there;
        // in nothingUsable and in short images no block lies past the gap, so the plan ends.
        if (expectedOffset >= usable && expectedOffset < BootBlocksStart)
            expectedOffset = BootBlocksStart;
        EXPECT_EQ(block.offset, expectedOffset);
        EXPECT_GE(block.size, 1);
        EXPECT_LE(block.size, MaxBlock);
        EXPECT_LE(block.offset + block.size, c.length);
        // No block may straddle the usable size.
        EXPECT_FALSE(block.offset < usable && block.offset + block.size > usable);
        expectedOffset = block.offset + block.size;
    }
}

// The numbers fit blocks of 1023 bytes: 0x3C000 is 240 whole blocks and 240 bytes, so
// exactlyBootStart ends its usable part with a 240-byte block at 0x3C000 - 240.
INSTANTIATE_TEST_SUITE_P(Cases, BlockPlan, testing::Values(
    PlanCase{"empty", 0, 0x3C000, 0, {}},
    PlanCase{"oneByte", 1, 0x3C000, 1, {0, 1}},
    PlanCase{"shortLastBlock", 2500, 0x3C000, 3, {2046, 454}},
    PlanCase{"wholeBlocks", 1023 * 4, 0x3C000, 4, {3069, 1023}},
    PlanCase{"blockEndsAtUsable", 0x3C000 + 5000, 0x3C000 + 10, 241, {0x3C000 - 0x3C000 % 1023, 10 + 0x3C000 % 1023}},
    PlanCase{"exactlyBootStart", 0x40000, 0x3C000, 0x3C000 / 1023 + 1, {0x3C000 - 0x3C000 % 1023, 0x3C000 % 1023}},
    PlanCase{"betweenUsableAndBootStart", 0x3E000, 0x3C000, 0x3C000 / 1023 + 1, {0x3C000 - 0x3C000 % 1023, 0x3C000 % 1023}},
    PlanCase{"beyondBootStart", 0x40000 + 2000, 0x3C000, 0x3C000 / 1023 + 3, {0x40000 + 1023, 977}},
    PlanCase{"usableCappedAtBootStart", 0x40000 + 10, 0x7FFFFFFF, 0x40000 / 1023 + 2, {0x40000, 10}},
    PlanCase{"nothingUsable", 3000, 0, 0, {}},
    PlanCase{"negativeUsable", 0x40000 + 5, -4, 1, {0x40000, 5}}),
    [](const testing::TestParamInfo<PlanCase> &info) { return std::string(info.param.name); });
