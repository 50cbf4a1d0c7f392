#include <gtest/gtest.h>

#include <vector>

#include "platform/picture_budget.h"

namespace {

constexpr size_t kMegabyte = size_t{1} << 20;
// The budget's own header before each block, which the heap holds with it.
constexpr size_t kHeader = 16;

// The large blocks here are reserved and never touched, so they cost no memory.
struct Blocks {
  ~Blocks() {
    for (void* block : Held) PictureFree(block);
  }
  void* Keep(void* block) {
    if (block) Held.push_back(block);
    return block;
  }
  std::vector<void*> Held;
};

}  // namespace

TEST(PictureBudget, ARequestPastTheCeilingFailsAndWhatIsFreedCountsNoMore) {
  Blocks blocks;
  const PictureBudget budget;
  void* most = PictureAllocate(kMostPictureBytes - 2 * kMegabyte);
  ASSERT_NE(most, nullptr);
  ASSERT_NE(blocks.Keep(PictureAllocate(kMegabyte)), nullptr);
  EXPECT_EQ(PictureAllocate(2 * kMegabyte), nullptr);
  // A move holds both blocks while it copies: growing the largest block cannot fit.
  EXPECT_EQ(PictureReallocate(most, kMostPictureBytes - kMegabyte), nullptr);
  PictureFree(most);
  EXPECT_NE(blocks.Keep(PictureAllocate(kMostPictureBytes - 2 * kMegabyte)), nullptr);
  EXPECT_EQ(budget.Peak(), kMostPictureBytes - kMegabyte + 2 * kHeader);
  // The last block fits up to the ceiling with its header, not one byte more.
  EXPECT_EQ(PictureAllocate(kMegabyte - 2 * kHeader), nullptr);
  ASSERT_NE(blocks.Keep(PictureAllocate(kMegabyte - 3 * kHeader)), nullptr);
  EXPECT_EQ(budget.Peak(), kMostPictureBytes);
  EXPECT_EQ(PictureAllocate(kMostPictureBytes + 1), nullptr);
}

TEST(PictureBudget, EachDecodingCountsOnlyItsOwnBlocks) {
  Blocks blocks;
  void* earlier = nullptr;
  {
    const PictureBudget budget;
    earlier = PictureAllocate(kMostPictureBytes / 2);
    ASSERT_NE(earlier, nullptr);
  }
  const PictureBudget budget;
  // The block an earlier decoding gave away is its caller's now, and freeing it here takes nothing off.
  ASSERT_NE(blocks.Keep(PictureAllocate(kMostPictureBytes * 3 / 4)), nullptr);
  PictureFree(earlier);
  EXPECT_EQ(PictureAllocate(kMostPictureBytes / 2), nullptr);
  EXPECT_EQ(budget.Peak(), kMostPictureBytes * 3 / 4 + kHeader);
}

TEST(PictureBudget, TheKeptBufferGivesWayUnlessTheDecodingUsesIt) {
  Blocks blocks;
  const size_t large = kMostPictureBytes * 3 / 5;
  {
    const PictureBudget budget;
    ASSERT_NE(PictureScratch(large), nullptr);
    EXPECT_EQ(budget.Peak(), large);
  }
  {
    const PictureBudget budget;
    EXPECT_EQ(budget.Peak(), 0u);
    // Kept from the last decoding and not asked for: dropped to make room.
    EXPECT_NE(blocks.Keep(PictureAllocate(large)), nullptr);
  }
  for (void* block : blocks.Held) PictureFree(block);
  blocks.Held.clear();
  const PictureBudget budget;
  uint8_t* kept = PictureScratch(large);
  ASSERT_NE(kept, nullptr);
  EXPECT_EQ(PictureScratch(16), kept);
  EXPECT_EQ(PictureAllocate(large), nullptr);
  EXPECT_EQ(budget.Peak(), large);
}
