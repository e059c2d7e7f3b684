// Glymora - ChiWriter to LaTeX converter. GPL-2.0-or-later.
#include "core/dos_path.h"

#include <gtest/gtest.h>

#include "test_support.h"

namespace glymora {
namespace {

// Resolves DOS-style paths against a scratch folder on disk, then splits paths into folder and
// file parts purely as text.
TEST(ResolveDosPath, FindsNamesIgnoringCaseOneComponentAtATime) {
  testing::ScratchDir dir;
  dir.Write("Fonts/standard.sft", "s");
  dir.Write("Fonts/STANDARD.SFT", "S");
  dir.Write("Fonts/Bold.sft", "b");
  const std::string root = dir.Path().string() + "/";
  EXPECT_EQ(ResolveDosPath(root + "fonts\\standard.sft"), root + "Fonts/standard.sft");
  // Neither file matches "Standard.Sft" exactly, so the spelling in capitals is taken; line above,
  // an exact match wins.
  EXPECT_EQ(ResolveDosPath(root + "FONTS\\Standard.Sft"), root + "Fonts/STANDARD.SFT");
  EXPECT_EQ(ResolveDosPath(root + "FONTS/BOLD.SFT"), root + "Fonts/Bold.sft");
  // A missing last name stays as typed, though its folder is still corrected.
  EXPECT_EQ(ResolveDosPath(root + "FONTS/missing.sft"), root + "Fonts/missing.sft");
}

TEST(DosPath, DirectoryAndFileParts) {
  EXPECT_EQ(DirectoryPart("a.d/x.chi"), "a.d/");
  EXPECT_EQ(DirectoryPart("a\\x.chi"), "a\\");
  EXPECT_EQ(DirectoryPart("x.chi"), "");
  EXPECT_EQ(FilePart("../a.b/x.chi"), "x.chi");
}

}  // namespace
}  // namespace glymora
