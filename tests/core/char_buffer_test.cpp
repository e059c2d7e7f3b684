// Glymora - ChiWriter to LaTeX converter. GPL-2.0-or-later.
#include "core/char_buffer.h"

#include <gtest/gtest.h>

namespace glymora {
namespace {

TEST(CharBuffer, TrimTrailingTakesSpacesAndLineBreaks) {
  CharBuffer b;
  // The byte FE counts as a line break here, and blanks on both sides of it go in the same trim.
  b.AddString("ab  \xFE ");
  b.TrimTrailing();
  EXPECT_EQ(b.View(), "ab");
}

TEST(CharBuffer, TrimBlanksTakesSpacesOnlyAtBothEnds) {
  // FE stops this trim, so the blanks inside it stay; a text of blanks alone becomes empty.
  const std::pair<const char*, const char*> cases[] = {
      {"  ab  ", "ab"}, {"    ", ""}, {"\xFE a \xFE", "\xFE a \xFE"}, {"", ""}};
  for (auto [before, after] : cases) {
    CharBuffer b;
    b.AddString(before);
    b.TrimBlanks();
    EXPECT_EQ(b.View(), after) << before;
  }
}

TEST(CharBuffer, DropLast) {
  // A count above the length empties the buffer, while zero or a negative count changes nothing.
  const std::pair<int, const char*> cases[] = {{2, "a"}, {5, ""}, {0, "abc"}, {-1, "abc"}};
  for (auto [n, left] : cases) {
    CharBuffer b;
    b.AddString("abc");
    b.DropLast(n);
    EXPECT_EQ(b.View(), left) << n;
  }
}

// A descendant sees every character that any way of adding text adds.
class Recorder : public CharBuffer {
 public:
  void AddChar(char c) override {
    seen += c;
    CharBuffer::AddChar(c);
  }
  std::string seen;
};

TEST(CharBuffer, AppendAndAddStringGoThroughAddChar) {
  CharBuffer source;
  source.AddString("xyz");
  Recorder r;
  // Adding nothing must not reach AddChar even once.
  r.AddString("");
  r.AppendBuffer(CharBuffer());
  EXPECT_EQ(r.seen, "");
  r.AddString("ab");
  r.AppendBuffer(source);
  EXPECT_EQ(r.seen, "abxyz");
  EXPECT_EQ(source.View(), "xyz");
}

TEST(CharBuffer, ClearGivesBackStorage) {
  CharBuffer b;
  // The large count makes the last check tell storage given back from a count merely set to zero.
  b.SetCount(1500);
  b.Clear();
  EXPECT_EQ(b.Count(), 0);
  EXPECT_EQ(b.CapacityBytes(), 1);
}

}  // namespace
}  // namespace glymora
