// Glymora - ChiWriter to LaTeX converter. GPL-2.0-or-later.
#include "core/bit_set.h"

#include <gtest/gtest.h>

namespace glymora {
namespace {

// The size in bytes is 8 * (size / 64 + 1), so an exact multiple of 64 takes a further group: 63
// gives 8, 64 gives 16.
TEST(BitSet, StorageIsWholeGroupsOf64BitsWithOneToSpare) {
  const std::pair<int, int> cases[] = {{0, 8}, {1, 8}, {63, 8}, {64, 16}, {112, 16}, {128, 24}};
  for (auto [size, bytes] : cases) EXPECT_EQ(BitSet(size).StorageBytes(), bytes) << size;
}

TEST(BitSet, BitsAreNumberedFromTheTopBitOfTheFirstByte) {
  BitSet bits(16);
  bits.Data()[0] = 0x80;
  bits.Data()[1] = 0x01;
  EXPECT_TRUE(bits.Test(1));
  EXPECT_TRUE(bits.Test(16));
  EXPECT_FALSE(bits.Test(2));
  // Numbered from the low bit, 0x01 in the second byte would be index 9.
  EXPECT_FALSE(bits.Test(9));
}

TEST(BitSet, IndexesOutsideTheSetAreClear) {
  BitSet bits(10);
  // With every stored bit set, a clear answer for 11 can come only from the range check.
  for (int i = 0; i < bits.StorageBytes(); ++i) bits.Data()[i] = 0xFF;
  EXPECT_TRUE(bits.Test(10));
  for (int index : {0, -1, 11}) EXPECT_FALSE(bits.Test(index)) << index;
}

}  // namespace
}  // namespace glymora
