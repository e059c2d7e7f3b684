// Glymora - ChiWriter to LaTeX converter. GPL-2.0-or-later.
#include "preview/keyboard.h"

#include <gtest/gtest.h>

#include <deque>

#include "fakes.h"
#include "preview/graphics.h"

namespace glymora {
namespace {

using testing::QueuedKeys;

// Feeds scripted key codes to a Keyboard and checks what GetKey and AskYesNo make of them. Each
// test queues codes with Type, and GetKey pulls them through the keyboard's ring, leaving its
// result in LastKey and LastChar. The source must be set before the first key is asked for, which
// SetUp does.
class KeyboardTest : public ::testing::Test {
 protected:
  void SetUp() override {
    keyboard.ResetKeys();
    keyboard.SetSource(&keys);
  }
  // Declared before the keyboard, so it is destroyed after the object that was given its address.
  QueuedKeys keys;
  Keyboard keyboard;
};

TEST_F(KeyboardTest, TypedAheadKeysMoveIntoTheRingAtOnce) {
  keys.Type({'a', 'b', 'c'}, true);
  EXPECT_EQ(keyboard.GetKey(), 'a');
  EXPECT_EQ(keys.Reads, 3);
  // False although 'b' and 'c' are still to come: keys already in the ring do not count here.
  EXPECT_FALSE(keyboard.KeyWaiting());
  EXPECT_EQ(keyboard.GetKey(), 'b');
  EXPECT_EQ(keyboard.GetKey(), 'c');
  EXPECT_EQ(keys.Reads, 3);
}

TEST_F(KeyboardTest, ExtendedKeysAreMinusTheirScanCode) {
  keys.Type({0, 59, 0, 121}, true);
  EXPECT_EQ(keyboard.GetKey(), -59);
  EXPECT_EQ(keyboard.LastChar, 59);
  EXPECT_EQ(keyboard.GetKey(), -121);
  EXPECT_EQ(keyboard.LastKey, -121);
  EXPECT_EQ(keyboard.LastChar, 'y');
}

TEST_F(KeyboardTest, TheEndOfInputReadsAsEscape) {
  keys.Type({'q'}, true);
  EXPECT_EQ(keyboard.GetKey(), 'q');
  EXPECT_EQ(keyboard.GetKey(), kEscape);
  EXPECT_EQ(keyboard.GetKey(), kEscape);
}

TEST_F(KeyboardTest, KeysAreTakenOnlyAsTheRingHasRoomAndNoneIsLost) {
  std::deque<int> many;
  // The codes run from 1 to 120 and skip 0, which would turn the next code into an extended key; i
  // = 1 gives 2, i = 120 gives 1.
  for (int i = 1; i <= 1000; ++i) many.push_back(i % 120 + 1);
  keys.Type(many, true);
  EXPECT_EQ(keyboard.GetKey(), 2);
  EXPECT_EQ(keys.Reads, Keyboard::kRingSize - 1);  // an endless pipe is not read to its end
  for (int i = 2; i <= 1000; ++i) ASSERT_EQ(keyboard.GetKey(), i % 120 + 1) << i;
  EXPECT_EQ(keyboard.GetKey(), kEscape);
  // A typed 27 also reads as escape, so only this tells the end of input from a key.
  EXPECT_TRUE(keyboard.Exhausted());
}

TEST_F(KeyboardTest, IndexesWrapAroundTheRing) {
  std::deque<int> slowly;
  for (int i = 1; i <= 120; ++i) slowly.push_back(i);
  keys.Type(slowly, false);
  for (int i = 1; i <= 120; ++i) EXPECT_EQ(keyboard.GetKey(), i);
}

TEST_F(KeyboardTest, TheLastKeyIsRememberedWithItsLowByte) {
  keys.Type({'a', 0, 72}, true);
  keyboard.GetKey();
  EXPECT_EQ(keyboard.LastKey, 'a');
  EXPECT_EQ(keyboard.LastChar, 'a');
  EXPECT_FALSE(keyboard.Exhausted());
  keyboard.GetKey();
  EXPECT_EQ(keyboard.LastKey, -72);
  // The scan code itself, not the low byte of -72, which would be 184.
  EXPECT_EQ(keyboard.LastChar, 72);
}

TEST_F(KeyboardTest, AskYesNoWaitsForYesOrNoOnly) {
  // Other keys, escape included, are passed over, and a capital answer comes back in lower case.
  const struct {
    std::deque<int> typed;
    char answer;
    int left;  // keys still in the ring afterwards
  } cases[] = {
      {{'x', 27, 0, 59, 'N', 'y'}, 'n', 1},
      {{'Y'}, 'y', 0},
      {{'n'}, 'n', 0},
      {{0, 121}, 'y', 0},         // an extended key whose scan code is the letter y
      {{'q', 27}, kNoAnswer, 0},  // the input ends before an answer
      {{}, kNoAnswer, 0},
  };
  for (const auto& c : cases) {
    keyboard.ResetKeys();
    keyboard.SetSource(&keys);
    keys.Type(c.typed, true);
    Graphics graphics;
    EXPECT_EQ(AskYesNo(graphics, keyboard, "Ok? y/n "), c.answer);
    // Counts what AskYesNo left unread: in the first case it stops at 'N', so 'y' remains.
    int left = 0;
    keys.Type({}, true);
    while (keyboard.GetKey() != kEscape || !keyboard.Exhausted()) ++left;
    EXPECT_EQ(left, c.left);
  }
}

TEST_F(KeyboardTest, TheQuestionStandsAtTheTopLeftInLightGrey) {
  keys.Type({'y'}, true);
  Graphics graphics;
  // A colour other than 7, so the grey must come from AskYesNo.
  graphics.Screen.SetColor(3);
  AskYesNo(graphics, keyboard, "\xDB");
  EXPECT_EQ(graphics.Screen.GetPixel(0, 0), 7);
  EXPECT_EQ(graphics.Screen.GetPixel(7, 7), 7);
  EXPECT_EQ(graphics.Screen.GetPixel(8, 0), 0);
}

TEST_F(KeyboardTest, AQuestionNotDrawnLeavesTheScreenAndStillWaits) {
  keys.Type({'x', 'y'}, true);
  Graphics graphics;
  EXPECT_EQ(AskYesNo(graphics, keyboard, "\xDB", false), 'y');
  EXPECT_EQ(graphics.Screen.GetPixel(0, 0), 0);
}

}  // namespace
}  // namespace glymora
