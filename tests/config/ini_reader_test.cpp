// Glymora - ChiWriter to LaTeX converter. GPL-2.0-or-later.
#include "config/ini_reader.h"

#include <gtest/gtest.h>

namespace glymora {
namespace {

// Feeds twelve lines to one reader and compares the class of each, in order, with a table, looking
// at key, value or section where the class has them. The first character decides before any "="
// does: ";x=1" is a comment and "[a=b]" a section.
TEST(IniReader, ClassifiesAndSplitsLines) {
  IniReader reader(TextFileReader::FromMemory(
      "  ;x=1\n[ Preamble ]\n[]\n[a=b]\n[Preamble\n[\nJobMode=3\n  JobMode \t=  3 \n"
      "x = y = z\n=1\n\n \t \n"));
  const struct {
    int cls;
    const char* key;
    const char* value;
    const char* section;
  } expected[] = {
      {IniReader::kComment, "", "", ""},         {IniReader::kSection, "", "", "Preamble"},
      {IniReader::kSection, "", "", ""},         {IniReader::kSection, "", "", "a=b"},
      {IniReader::kOther, "", "", ""},           {IniReader::kOther, "", "", ""},
      {IniReader::kSetting, "JobMode", "3", ""}, {IniReader::kSetting, "JobMode", "3", ""},
      {IniReader::kSetting, "x", "y = z", ""},   {IniReader::kOther, "", "", ""},
      {IniReader::kOther, "", "", ""},           {IniReader::kOther, "", "", ""},
  };
  // Key and value are compared for settings alone and the section for section lines, so the empty
  // strings elsewhere in the table assert nothing.
  for (const auto& e : expected) {
    const int cls = reader.ReadLine();
    ASSERT_EQ(cls, e.cls) << reader.LineText();
    if (cls == IniReader::kSetting) {
      EXPECT_EQ(reader.Key(), e.key);
      EXPECT_EQ(reader.Value(), e.value);
    }
    if (cls == IniReader::kSection) {
      EXPECT_EQ(reader.Section(), e.section);
    }
  }
  EXPECT_EQ(reader.ReadLine(), IniReader::kEnd);
  // Reading past the end is allowed and reports the end again.
  EXPECT_EQ(reader.ReadLine(), IniReader::kEnd);
}

}  // namespace
}  // namespace glymora
