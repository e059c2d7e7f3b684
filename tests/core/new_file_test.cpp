// Glymora - ChiWriter to LaTeX converter. GPL-2.0-or-later.
#include "core/new_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <set>

#include "test_support.h"

namespace glymora {
namespace {

namespace fs = std::filesystem;

enum class Road { LinkedDescriptor, ThroughProc, TemporaryName };

// Every road, the unnamed file named either way and the named temporary,
// must leave the same files behind and give the same reasons.
class NewFilesRoads : public ::testing::TestWithParam<Road> {
 protected:
  NewFiles Writer() const {
    NewFiles files;
    if (GetParam() == Road::ThroughProc) files.NameThroughProc();
    if (GetParam() == Road::TemporaryName) files.UseTemporaries();
    return files;
  }
  bool Temporary() const { return GetParam() == Road::TemporaryName; }
};

std::set<std::string> Entries(const fs::path& folder) {
  std::set<std::string> names;
  for (const auto& entry : fs::directory_iterator(folder)) {
    names.insert(entry.path().filename().string());
  }
  return names;
}

TEST_P(NewFilesRoads, TheFileIsWrittenWholeAndNothingElseStays) {
  testing::ScratchDir dir;
  dir.Write("out/.keep", "");
  const std::string folder = (dir / "out").string() + "/";
  NewFiles files = Writer();
  std::string reason;
  ASSERT_TRUE(files.Write(folder, "a.png", folder + ".a.png.1.", "FIRST", reason)) << reason;
  // A second file of the same writer, and one in place of an earlier file.
  ASSERT_TRUE(files.Write(folder, "b.png", folder + ".b.png.1.", "SECOND", reason)) << reason;
  ASSERT_TRUE(files.Write(folder, "a.png", folder + ".a.png.1.", "AGAIN", reason)) << reason;
  EXPECT_EQ(dir.Read("out/a.png"), "AGAIN");
  EXPECT_EQ(dir.Read("out/b.png"), "SECOND");
  EXPECT_EQ(Entries(dir / "out"), (std::set<std::string>{".keep", "a.png", "b.png"}));
  const mode_t mask = ::umask(0);
  ::umask(mask);
  struct stat status {};
  ASSERT_EQ(::stat((dir / "out/a.png").c_str(), &status), 0);
  EXPECT_EQ(status.st_mode & 0777, 0666 & ~mask);
}

TEST_P(NewFilesRoads, NoFileOrLinkAlreadyThereIsWrittenThrough) {
  testing::ScratchDir dir;
  dir.Write("victim.txt", "PRECIOUS");
  dir.Write("out/.a.png.7.1", "NOTES");
  fs::create_symlink("../victim.txt", dir / "out/.a.png.7.0");
  fs::create_symlink("../victim.txt", dir / "out/a.png");
  const std::string folder = (dir / "out").string() + "/";
  NewFiles files = Writer();
  std::string reason;
  ASSERT_TRUE(files.Write(folder, "a.png", folder + ".a.png.7.", "NEW", reason)) << reason;
  // The link of the name is replaced, never followed; the temporaries' names
  // held by others stay as they were.
  EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(dir / "out/a.png")));
  EXPECT_EQ(dir.Read("out/a.png"), "NEW");
  EXPECT_EQ(dir.Read("victim.txt"), "PRECIOUS");
  EXPECT_TRUE(fs::is_symlink(dir / "out/.a.png.7.0"));
  EXPECT_EQ(dir.Read("out/.a.png.7.1"), "NOTES");
  EXPECT_EQ(Entries(dir / "out"), (std::set<std::string>{".a.png.7.0", ".a.png.7.1", "a.png"}));
}

TEST_P(NewFilesRoads, AFileThatCannotBeWrittenSaysWhyAndLeavesNothing) {
  testing::ScratchDir dir;
  dir.Write("out/a.png/inside", "KEPT");
  const std::string folder = (dir / "out").string() + "/";
  const struct {
    std::string folder;
    std::string reason;
  } cases[] = {
      {(dir / "missing").string() + "/", std::strerror(ENOENT)},
      {folder, std::strerror(EISDIR)},  // the name is a folder's
  };
  for (const auto& c : cases) {
    NewFiles files = Writer();
    std::string reason;
    EXPECT_FALSE(files.Write(c.folder, "a.png", c.folder + ".a.png.1.", "NEW", reason));
    EXPECT_EQ(reason, c.reason) << c.folder;
  }
  EXPECT_EQ(Entries(dir / "out"), (std::set<std::string>{"a.png"}));
  EXPECT_EQ(dir.Read("out/a.png/inside"), "KEPT");
}

// Where the file system has unnamed files they are taken: a folder whose
// temporary names are all held still gets the file.
TEST_P(NewFilesRoads, OnlyTheNamedTemporaryNeedsAFreeTemporaryName) {
  testing::ScratchDir dir;
  for (int i = 0; i <= 100; ++i) dir.Write("out/.a.png.1." + std::to_string(i), "HELD");
  const std::string folder = (dir / "out").string() + "/";
  NewFiles files = Writer();
  std::string reason;
  const bool written = files.Write(folder, "a.png", folder + ".a.png.1.", "NEW", reason);
  if (Temporary()) {
    EXPECT_FALSE(written);
    EXPECT_EQ(reason, std::strerror(EEXIST));
    EXPECT_FALSE(dir.Exists("out/a.png"));
  } else {
    ASSERT_TRUE(written) << reason;
    EXPECT_EQ(dir.Read("out/a.png"), "NEW");
  }
  EXPECT_EQ(Entries(dir / "out").size(), Temporary() ? 101u : 102u);
}

INSTANTIATE_TEST_SUITE_P(Roads, NewFilesRoads,
                         ::testing::Values(Road::LinkedDescriptor, Road::ThroughProc,
                                           Road::TemporaryName),
                         [](const ::testing::TestParamInfo<Road>& road) {
                           return road.param == Road::LinkedDescriptor ? "LinkedDescriptor"
                                  : road.param == Road::ThroughProc    ? "ThroughProc"
                                                                       : "TemporaryName";
                         });

}  // namespace
}  // namespace glymora
