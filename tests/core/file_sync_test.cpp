// Glymora - ChiWriter to LaTeX converter. GPL-2.0-or-later.
#include "core/file_sync.h"

#include <gtest/gtest.h>

#include "test_support.h"

namespace glymora {
namespace {

// Syncs the folders that hold a list of files and expects back just those that failed.
TEST(SyncFileSystemsOf, NamesOnlyTheFoldersThatCannotBeSynced) {
  testing::ScratchDir dir;
  dir.Write("a/one.TeX", "x");
  dir.Write("b/two.TeX", "y");
  const std::string root = dir.Path().string();
  // Only folders matter here: three.TeX was never written, yet its folder exists, so nothing is
  // reported.
  EXPECT_EQ(SyncFileSystemsOf({root + "/a/one.TeX", root + "/b/two.TeX", root + "/a/three.TeX"}),
            std::vector<std::string>{});
  EXPECT_EQ(SyncFileSystemsOf({root + "/a/one.TeX", root + "/gone/four.TeX"}),
            std::vector<std::string>{root + "/gone/"});
  EXPECT_EQ(SyncFileSystemsOf({}), std::vector<std::string>{});
}

}  // namespace
}  // namespace glymora
