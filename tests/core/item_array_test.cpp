// Glymora - ChiWriter to LaTeX converter. GPL-2.0-or-later.
#include "core/item_array.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "core/char_buffer.h"

namespace glymora {
namespace {

std::string Items(const ItemArray<char>& a) {
  std::string s;
  for (int i = 1; i <= a.Count(); ++i) s += *a.At(i);
  return s;
}

void Fill(ItemArray<char>& a, const std::string& s) {
  a.SetCount(0);
  for (char c : s) a.Append(c);
}

TEST(ItemArray, OutOfRangeAccessIsRefused) {
  ItemArray<int> a(10);
  int item = 7;
  EXPECT_EQ(a.Count(), 0);
  EXPECT_EQ(a.At(1), nullptr);
  EXPECT_FALSE(a.Get(1, item));
  a.Append(5);
  EXPECT_FALSE(a.Get(0, item));
  EXPECT_FALSE(a.Put(2, 9));
  EXPECT_EQ(item, 7);
  EXPECT_TRUE(a.Get(1, item));
  EXPECT_EQ(item, 5);
}

TEST(ItemArray, ItemsAddedBySetCountAreZeroAgain) {
  ItemArray<int> a(10);
  a.SetCount(3);
  a.Put(2, 42);
  a.Put(3, 43);
  a.SetCount(1);
  a.SetCount(3);
  EXPECT_EQ(*a.At(2), 0);
  EXPECT_EQ(*a.At(3), 0);
  // Dropped items keep their storage, and come back zero as well.
  a.Put(2, 44);
  const int* storage = a.At(1);
  a.DropAll();
  EXPECT_EQ(a.Count(), 0);
  a.SetCount(3);
  EXPECT_EQ(a.At(1), storage);
  EXPECT_EQ(*a.At(2), 0);
}

TEST(ItemArray, Delete) {
  ItemArray<char> a(10);
  const struct {
    int index, n;
    const char* left;
  } cases[] = {{2, 100, "P"},  {6, 1, "PQRST"}, {0, 1, "PQRST"},
               {5, 1, "PQRS"}, {2, 2, "PST"},   {3, 0, "PQRST"}};
  for (const auto& c : cases) {
    Fill(a, "PQRST");
    a.Delete(c.index, c.n);
    EXPECT_EQ(Items(a), c.left) << c.index << "," << c.n;
  }
}

TEST(ItemArray, InsertGapKeepsOldBytesInTheGap) {
  ItemArray<char> a(10);
  Fill(a, "PQR");
  a.InsertGap(2, 1);
  EXPECT_EQ(Items(a), "PQQR");
  Fill(a, "PQR");
  a.InsertGap(0, 1);
  EXPECT_EQ(Items(a), "PPQR");
  Fill(a, "PQRST");
  a.InsertGap(99, 2);
  EXPECT_EQ(Items(a), std::string("PQRST\0\0", 7));
}

TEST(ItemArray, BeyondSixtyFourKibibytesStorageDoubles) {
  CharBuffer b;
  b.SetCount(65536);
  EXPECT_EQ(b.CapacityBytes(), 65536);
  b.AddChar('x');
  EXPECT_EQ(b.CapacityBytes(), 131072);  // not 66560: growth is no longer quadratic
  EXPECT_EQ(b.Last(), 'x');
  b.SetCount(262145);
  EXPECT_EQ(b.CapacityBytes(), 524288);
  b.SetCount(65537);
  EXPECT_EQ(b.CapacityBytes(), 131072);
  b.SetCount(64512);
  EXPECT_EQ(b.CapacityBytes(), 64512);  // back within the steps of 1,024

  ItemArray<int64_t> wide(200);  // 64 steps would be past 64 KiB
  wide.SetCount(8193);           // 65,544 bytes
  EXPECT_EQ(wide.CapacityBytes(), 131072);
}

TEST(ItemArray, CapacityGrowsAndShrinksInWholeSteps) {
  CharBuffer b;
  EXPECT_EQ(b.CapacityBytes(), 1);
  b.SetCount(1024);
  for (int i = 1; i <= 1024; ++i) b.Put(i, static_cast<char>('a' + i % 26));
  EXPECT_EQ(b.CapacityBytes(), 1024);
  b.AddChar('!');
  EXPECT_EQ(b.CapacityBytes(), 2048);
  EXPECT_EQ(*b.At(1024), static_cast<char>('a' + 1024 % 26));
  b.SetCount(1024);
  EXPECT_EQ(b.CapacityBytes(), 1024);
  b.SetCount(0);
  EXPECT_EQ(b.CapacityBytes(), 1);

  // Storage that is kept grows in the same steps and never shrinks.
  CharBuffer kept;
  kept.KeepStorage();
  kept.SetCount(1025);
  EXPECT_EQ(kept.CapacityBytes(), 2048);
  kept.Delete(1, 1000);
  kept.SetCount(0);
  EXPECT_EQ(kept.CapacityBytes(), 2048);
  kept.SetCount(3000);
  EXPECT_EQ(kept.CapacityBytes(), 3072);

  struct Six {
    char bytes[6];
  };
  ItemArray<Six> line(80);
  EXPECT_EQ(line.CapacityBytes(), 6);
  line.SetCount(1);
  EXPECT_EQ(line.CapacityBytes(), 480);

  // A small step grows in whole steps 64 times only, then doubles: a block of
  // ten thousand lines (20 a step) would otherwise be copied 500 times.
  ItemArray<Six*> lines(20);
  lines.SetCount(1280);
  EXPECT_EQ(lines.CapacityBytes(), 1280 * 8);
  lines.SetCount(1281);
  EXPECT_EQ(lines.CapacityBytes(), 2560 * 8);
  lines.SetCount(10000);
  EXPECT_EQ(lines.CapacityBytes(), 10240 * 8);
}

}  // namespace
}  // namespace glymora
