// Glymora - ChiWriter to LaTeX converter. GPL-2.0-or-later.
// The configuration search on a shared machine: a file that someone else may
// have put in the way is passed over, and no configuration fills the memory.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <functional>

#include "e2e/run_glymora.h"

namespace glymora::testing {
namespace {

namespace fs = std::filesystem;

const std::string kDocument = ChiDocument("\\U1STANDARD\r\nplain\r\n");

std::string Config(const std::string& preamble) {
  return "[Preamble]\r\n" + preamble +
         "\r\n[STANDARD]\r\nAK = `1234567890-=\\qwertyuiop[]asdfghjkl;'zxcvbnm,./\x7F\r\n";
}

// A user id that no account holds: "another user" without making one.
constexpr uid_t kStranger = 4242;

// The run stands in the scratch folder, which holds a Glymora.ini of its own
// (the one that may be planted); the document's own lies beside it in home/.
struct PlantCase {
  const char* name;
  std::function<void(const ScratchDir&)> plant;
  bool plantedRead;
  std::string warning;  // the end of the warning that names the planted file
};

std::string PathIn(const ScratchDir& dir, const char* name) { return (dir / name).string(); }

void RunPlantCases(const std::vector<PlantCase>& cases) {
  for (const PlantCase& c : cases) {
    ScratchDir dir;
    dir.Write("Glymora.ini", Config("PLANTED"));
    chmod((dir / "Glymora.ini").c_str(), 0644);
    dir.Write("home/paper.chi", kDocument);
    dir.Write("home/Glymora.ini", Config("OWN"));
    c.plant(dir);
    const RunResult run = RunGlymora(dir, {"-q", "home/paper.chi"}, kNullInput);
    chmod(dir.Path().c_str(), 0700);
    EXPECT_EQ(run.exitCode, 0) << c.name << run.err;
    const std::string tex = dir.Read("home/paper.TeX");
    EXPECT_EQ(tex.starts_with("PLANTED"), c.plantedRead) << c.name << tex;
    EXPECT_EQ(tex.starts_with("OWN"), !c.plantedRead) << c.name << tex;
    const std::string expected =
        c.warning.empty()
            ? ""
            : "glymora: Glymora.ini: warning: not read as the configuration: " + c.warning;
    EXPECT_EQ(run.err, expected) << c.name;
    // Named with -c, the same file is read as given.
    if (!c.plantedRead) {
      const RunResult named = RunGlymora(dir, {"-q", "-c", "Glymora.ini", "home/paper.chi"});
      chmod(dir.Path().c_str(), 0700);
      EXPECT_EQ(named.exitCode, 0) << c.name << named.err;
      EXPECT_TRUE(dir.Read("home/paper.TeX").starts_with("PLANTED")) << c.name;
    }
  }
}

TEST(TrustedConfiguration, AFileOthersMayWriteIsPassedOverForTheDocumentsOwn) {
  RunPlantCases({
      {"ours, private", [](const ScratchDir&) {}, true, ""},
      {"others may write it",
       [](const ScratchDir& dir) { chmod(PathIn(dir, "Glymora.ini").c_str(), 0666); }, false,
       "other users may write it; name it with -c to read it\n"},
      {"a folder open to all", [](const ScratchDir& dir) { chmod(dir.Path().c_str(), 0777); },
       false, "other users may put files in its folder; name it with -c to read it\n"},
      {"a sticky folder open to all",
       [](const ScratchDir& dir) { chmod(dir.Path().c_str(), 01777); }, true, ""},
  });
}

// Giving a file to another user or group needs root.
TEST(TrustedConfiguration, AnotherUsersFileIsPassedOver) {
  if (geteuid() != 0) GTEST_SKIP() << "needs root, to give a file to another user";
  RunPlantCases({
      {"a group may write it",
       [](const ScratchDir& dir) {
         chmod(PathIn(dir, "Glymora.ini").c_str(), 0664);
         ASSERT_EQ(chown(PathIn(dir, "Glymora.ini").c_str(), static_cast<uid_t>(-1), getegid() + 1),
                   0);
       },
       false, "other users may write it; name it with -c to read it\n"},
      {"another user's file",
       [](const ScratchDir& dir) {
         ASSERT_EQ(chown(PathIn(dir, "Glymora.ini").c_str(), kStranger, kStranger), 0);
       },
       false, "it belongs to another user; name it with -c to read it\n"},
      {"another user's link to our file",
       [](const ScratchDir& dir) {
         fs::rename(dir / "Glymora.ini", dir / "ours.ini");
         fs::create_symlink("ours.ini", dir / "Glymora.ini");
         ASSERT_EQ(lchown(PathIn(dir, "Glymora.ini").c_str(), kStranger, kStranger), 0);
       },
       false, "it is a link made by another user; name it with -c to read it\n"},
  });
}

TEST(TrustedConfiguration, VerboseNamesTheConfigurationOfEachDocument) {
  ScratchDir dir;
  dir.Write("a/paper.chi", kDocument);
  dir.Write("a/Glymora.ini", Config("A"));
  dir.Write("b/paper.chi", kDocument);
  const RunResult one = RunGlymora(dir, {"-q", "-v", "a/paper.chi"}, kNullInput);
  EXPECT_EQ(one.exitCode, 0) << one.err;
  EXPECT_EQ(one.err, "glymora: a/paper.chi: configuration 'a/Glymora.ini'\n");
  const RunResult none = RunGlymora(dir, {"--verbose", "-q", "b/paper.chi"}, kNullInput);
  EXPECT_EQ(none.exitCode, 0) << none.err;
  EXPECT_TRUE(none.err.starts_with("glymora: b/paper.chi: no configuration\n")) << none.err;
}

TEST(TrustedConfiguration, AConfigurationLargerThanAnySaneOneIsRefused) {
  ScratchDir dir;
  dir.Write("paper.chi", kDocument);
  dir.Write("paper.TeX", "EARLIER");
  dir.Write("big.ini", Config("BIG") + std::string(8 << 20, ';'));
  dir.Write("Glymora.ini", Config("BIG") + std::string(8 << 20, ';'));
  // An endless device is refused as soon as it passes the limit, however
  // little memory the run may take.
  RunLimits small;
  small.AddressBytes = rlim_t{1} << 30;
#if defined(__SANITIZE_ADDRESS__)
  small.AddressBytes = 0;
#endif
  struct Case {
    std::vector<std::string> args;
    std::string name;
  };
  const Case cases[] = {{{"-q", "-c", "/dev/zero", "paper.chi"}, "/dev/zero"},
                        {{"-q", "-c", "big.ini", "paper.chi"}, "big.ini"},
                        {{"-q", "paper.chi"}, "Glymora.ini"}};
  for (const Case& c : cases) {
    const RunResult run = RunGlymora(dir, c.args, kNullInput, "C.UTF-8", small);
    EXPECT_EQ(run.exitCode, EFBIG) << c.name << run.err;
    EXPECT_EQ(run.err, "glymora: cannot read '" + c.name + "': File too large\n") << c.name;
    EXPECT_EQ(dir.Read("paper.TeX"), "EARLIER") << c.name;
  }
}

}  // namespace
}  // namespace glymora::testing
