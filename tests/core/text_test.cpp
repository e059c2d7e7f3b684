// Glymora - ChiWriter to LaTeX converter. GPL-2.0-or-later.
#include "core/text.h"

#include <gtest/gtest.h>

namespace glymora {
namespace {

TEST(UpCase866, LatinAndCyrillic) {
  const std::pair<unsigned char, unsigned char> cases[] = {
      {160, 128}, {175, 143}, {224, 144}, {239, 159}, {241, 240}, {'z', 'Z'}, {'a', 'A'},
      {'Z', 'Z'}, {128, 128}, {176, 176}, {223, 223}, {240, 240}, {242, 242}, {'1', '1'}};
  for (auto [in, out] : cases) {
    EXPECT_EQ(static_cast<unsigned char>(UpCase866(static_cast<char>(in))), out) << int(in);
  }
}

TEST(NormalizeName, DropsBlanksTabsAndNulAndUpCases) {
  std::string s(" \tsy s\0tem\xA0 ", 12);
  NormalizeName(s);
  EXPECT_EQ(s, "SYSTEM\x80");
}

TEST(TrimSpaces, OnlySpacesAndTabsCount) {
  const std::pair<std::string, std::string> cases[] = {
      {" \t \t", ""}, {"\t a b \t", "a b"}, {"\xFE x \xFE", "\xFE x \xFE"}};
  for (const auto& [in, out] : cases) {
    std::string s = in;
    TrimSpaces(s);
    EXPECT_EQ(s, out);
  }
}

TEST(NumberToText, ShortestForm) {
  const std::pair<double, const char*> cases[] = {
      {0, "0"},         {12, "12"},           {10, "10"},         {1.5, "1.5"},
      {0.5, "0.5"},     {-5, "-5"},           {0.0001, "0.0001"}, {0.00001, "0.1e-4"},
      {10000, "10000"}, {100000, "0.1e6"},    {20000, "20000"},   {1.0 / 3, "0.333333333"},
      {3, "3"},         {1234567, "1234567"}, {-0.25, "-0.25"},   {999999999.6, "0.1e10"}};
  for (auto [value, text] : cases) EXPECT_EQ(NumberToText(value), text) << value;
}

// A 6-byte real holds 40 bits of mantissa: at 1 its step is 2^-39, and a
// value halfway between two steps goes to the even one.
TEST(RoundToReal48, KeepsFortyBitsAndRoundsHalvesToEven) {
  const std::pair<double, double> cases[] = {
      {0x1.0000000001p+0, 0x1p+0},               // halfway, down to the even step
      {0x1.0000000003p+0, 0x1.0000000004p+0},    // halfway, up to the even step
      {0x1.000000000108p+0, 0x1.0000000002p+0},  // past halfway
      {0x1.0000000000f8p+0, 0x1p+0},             // short of it
      {-0x1.0000000003p+0, -0x1.0000000004p+0},  // the same below zero
      {-0x1.000000000108p+0, -0x1.0000000002p+0},
      {0.1, 0x1.999999999ap-4},
      {1e300, 0x1.7e43c88008p+996},
      {0x0.012688b70e62bp-1022, 0x0.012688b70e62p-1022},  // a subnormal
      {0, 0},
  };
  for (auto [value, stored] : cases) EXPECT_EQ(RoundToReal48(value), stored) << value;
}

TEST(TextToNumber, FirstNumberOrZero) {
  const std::pair<const char*, double> cases[] = {
      {"12", 12}, {"  -3", -3}, {"x=1.5e2;", 150}, {"e5", 5},    {"1,5", 1},    {"1-2", 0},
      {"abc", 0}, {"", 0},      {"1e40", 0},       {"5.", 5},    {".5", 0.5},   {"+5", 5},
      {".", 0},   {"1e", 0},    {"--5", 0},        {"1.2.3", 0}, {"1e-400", 0}, {"2.5", 2.5}};
  for (auto [text, value] : cases) EXPECT_DOUBLE_EQ(TextToNumber(text), value) << text;
}

}  // namespace
}  // namespace glymora
