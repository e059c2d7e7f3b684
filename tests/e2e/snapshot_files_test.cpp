// Glymora - ChiWriter to LaTeX converter. GPL-2.0-or-later.
// Pictures in a folder that others share: a run writes only files it made
// and removes only the pictures a run makes.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>

#include "e2e/run_glymora.h"

namespace glymora::testing {
namespace {

namespace fs = std::filesystem;

const std::string kDocument = kChiHeader + "\\U1STANDARD\r\none\r\n\r\ntwo\r\n\x1A";
const std::string kConfig =
    "SnapDir = shots\r\n[STANDARD]\r\nAK = "
    "`1234567890-=\\qwertyuiop[]asdfghjkl;'zxcvbnm,./\x7F\r\n";

// Runs the program on paper.chi in dir, with a folder of pictures and a file
// outside it that must stay as it is, after the shell commands of prepare
// (run in dir; $$ is the process ID that exec keeps for the program).
void RunAfter(ScratchDir& dir, const std::string& prepare) {
  dir.Write("paper.chi", kDocument);
  dir.Write("paper.ini", kConfig);
  dir.Write("victim.txt", "PRECIOUS");
  dir.Write("shots/.keep", "");
  const std::string command =
      "cd '" + dir.Path().string() + "' && sh -c '" + prepare +
      " exec \"$0\" -q --no-window -c paper.ini paper.chi </dev/null >out.txt 2>err.txt' " +
      GLYMORA_BINARY;
  const int status = std::system(command.c_str());
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << dir.Read("err.txt");
  EXPECT_EQ(WithoutScreenFonts(dir.Read("err.txt")), "");
  EXPECT_EQ(dir.Read("victim.txt"), "PRECIOUS");
}

TEST(SnapshotFiles, ATemporaryAlreadyThereIsNeverWrittenThrough) {
  ScratchDir dir;
  // The temporaries of the first two pictures, guessed from the process ID
  // that exec keeps (with and without a number after it): links to a file
  // outside and someone's notes.
  ASSERT_NO_FATAL_FAILURE(
      RunAfter(dir,
               "for t in $$ $$.0; do ln -s ../victim.txt shots/.paper-block0001.png.$t; "
               "echo NOTES > shots/.paper-block0002.png.$t; done;"));
  size_t notes = 0, links = 0;
  for (const auto& entry : fs::directory_iterator(dir / "shots")) {
    if (entry.is_symlink()) ++links;
    if (dir.Read("shots/" + entry.path().filename().string()) == "NOTES\n") ++notes;
  }
  EXPECT_EQ(notes, 2u);
  EXPECT_EQ(links, 2u);
  for (const char* picture : {"shots/paper-block0001.png", "shots/paper-block0002.png"}) {
    EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(dir / picture))) << picture;
    EXPECT_TRUE(dir.Read(picture).starts_with("\x89PNG")) << picture;
  }
}

// A link of the picture's name stays (it is not a picture of ours) until the
// picture takes its place by way of a temporary; what it leads to is never
// touched, nor are the links and files that hold the temporary's names.
TEST(SnapshotFiles, APictureReplacesALinkOfItsNameWithoutWritingThroughIt) {
  ScratchDir dir;
  ASSERT_NO_FATAL_FAILURE(RunAfter(dir,
                                   "ln -s ../victim.txt shots/paper-block0001.png; "
                                   "ln -s ../victim.txt shots/.paper-block0001.png.$$.0; "
                                   "echo NOTES > shots/.paper-block0001.png.$$.1;"));
  size_t notes = 0, links = 0, temporaries = 0;
  for (const auto& entry : fs::directory_iterator(dir / "shots")) {
    const std::string name = entry.path().filename().string();
    if (entry.is_symlink()) {
      ++links;
    } else if (dir.Read("shots/" + name) == "NOTES\n") {
      ++notes;
    } else if (name.starts_with(".paper")) {
      ++temporaries;  // one of the run's, left behind
    }
  }
  EXPECT_EQ(notes, 1u);
  EXPECT_EQ(links, 1u);
  EXPECT_EQ(temporaries, 0u);
  for (const char* picture : {"shots/paper-block0001.png", "shots/paper-block0002.png"}) {
    EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(dir / picture))) << picture;
    EXPECT_TRUE(dir.Read(picture).starts_with("\x89PNG")) << picture;
  }
}

TEST(SnapshotFiles, OnlyThePicturesARunMakesAreRemoved) {
  ScratchDir dir;
  dir.Write("paper.chi", kDocument);
  dir.Write("paper.ini", kConfig);
  dir.Write("victim.txt", "PRECIOUS");
  const char* made[] = {"paper-block0003.png", "paper-block0001-2.png", "paper-block0002-8.png",
                        "paper-block12345.png"};
  const char* theirs[] = {"paper-block1.png",       "paper-block00000.png",
                          "paper-block0000.png",    "paper-block012345.png",
                          "paper-block0001-1.png",  "paper-block0001-9.png",
                          "paper-block0001-12.png", "paper-block2024-12.png",
                          "Paper-block0003.png",    "paper-block0003.png.bak"};
  for (const char* name : made) dir.Write(std::string("shots/") + name, "EARLIER");
  for (const char* name : theirs) dir.Write(std::string("shots/") + name, "USER");
  // A link named like a picture is not one of ours either.
  fs::create_symlink("../victim.txt", dir / "shots/paper-block0004.png");
  const RunResult run =
      RunGlymora(dir, {"-q", "--no-window", "-c", "paper.ini", "paper.chi"}, kNullInput);
  ASSERT_EQ(run.exitCode, 0) << run.err;
  for (const char* name : made) {
    EXPECT_NE(dir.Read(std::string("shots/") + name), "EARLIER") << name;
  }
  for (const char* name : theirs) {
    EXPECT_EQ(dir.Read(std::string("shots/") + name), "USER") << name;
  }
  EXPECT_TRUE(fs::is_symlink(dir / "shots/paper-block0004.png"));
  EXPECT_EQ(dir.Read("victim.txt"), "PRECIOUS");
  EXPECT_TRUE(dir.Read("shots/paper-block0001.png").starts_with("\x89PNG"));
}

}  // namespace
}  // namespace glymora::testing
