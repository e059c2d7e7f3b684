// Glymora - ChiWriter to LaTeX converter. GPL-2.0-or-later.
// A batch over what a folder holds, on a machine short of descriptors or
// processes: what is no document is skipped, what cannot start yet waits,
// and a configuration that can be read only once reaches every document.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>

#include "e2e/other_user.h"
#include "e2e/run_glymora.h"

namespace glymora::testing {
namespace {

namespace fs = std::filesystem;

// Runs glymora batches under awkward conditions: folder entries that are not plain files,
// configurations that come through pipes, and tight limits on descriptors or processes. Most tests
// go through Shell, which runs a command line in the scratch folder with a time limit, while the
// process limit test uses RunAsOtherUser. Standard error is redirected to err.txt and compared,
// mostly as a whole, so an extra message fails a test just as a missing one does.
const std::string kDocument = "\\1cw 3.16\r\n\\U1STANDARD\r\nplain text\r\n\x1A";
const std::string kConfig =
    "[Preamble]\r\n\\begin{document}\r\n[STANDARD]\r\n"
    "AK = `1234567890-=\\qwertyuiop[]asdfghjkl;'zxcvbnm,./\x7F\r\n";

// Runs a shell command in the folder, ended after 20 s should it hang.
int Shell(const ScratchDir& dir, const std::string& command) {
  // The command is placed between single quotes, so it must not contain one itself; the callers
  // use double quotes. For the same reason $GLYMORA is expanded by the inner shell, which gets it
  // from the environment.
  const std::string line = "cd '" + dir.Path().string() + "' && GLYMORA='" + GLYMORA_BINARY +
                           "' timeout -s KILL 20 sh -c '" + command + "' </dev/null";
  const int status = std::system(line.c_str());
  // The result of system is a wait status, not an exit code. A run killed by the time limit never
  // yields 0, so a hang cannot pass for success.
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST(BatchLimits, AFolderEntryThatIsNoPlainFileIsSkippedNeverOpened) {
  ScratchDir dir;
  dir.Write("paper.ini", kConfig);
  dir.Write("archive/a.chi", kDocument);
  dir.Write("elsewhere.chi", kDocument);
  // Nobody ever writes to this FIFO, so opening it for reading would block, and reading /dev/zero
  // through the next link would never end.
  ASSERT_EQ(mkfifo((dir / "archive/pipe.chi").c_str(), 0644), 0);
  fs::create_symlink("/dev/zero", dir / "archive/zero.chi");
  // A link to a plain file counts as a document: link.chi and a.chi are the two converted. The
  // target is relative to the archive folder, not to the scratch folder.
  fs::create_symlink("../elsewhere.chi", dir / "archive/link.chi");
  fs::create_symlink("nowhere", dir / "archive/dangling.chi");
  const int code = Shell(dir, "exec \"$GLYMORA\" -j 2 -c paper.ini -d out archive 2>err.txt");
  ASSERT_EQ(code, 0) << dir.Read("err.txt");
  // The warnings come in order of name, dangling, pipe, zero, and not in the order in which the
  // entries were created.
  EXPECT_EQ(dir.Read("err.txt"),
            "glymora: archive/dangling.chi: warning: skipped, not a regular file\n"
            "glymora: archive/pipe.chi: warning: skipped, not a regular file\n"
            "glymora: archive/zero.chi: warning: skipped, not a regular file\n"
            "2 documents: 2 converted, 0 with warnings, 0 failed\n");
  EXPECT_TRUE(dir.Exists("out/a.TeX"));
  EXPECT_TRUE(dir.Exists("out/link.TeX"));
  EXPECT_TRUE(fs::is_fifo(dir / "archive/pipe.chi"));
}

TEST(BatchLimits, AConfigurationGivenAsAPipeReachesEveryDocument) {
  ScratchDir dir;
  dir.Write("paper.ini", kConfig);
  for (const char* name : {"a", "b", "c", "d"}) dir.Write(std::string(name) + ".chi", kDocument);
  ASSERT_EQ(mkfifo((dir / "fifo.ini").c_str(), 0644), 0);
  // The configuration arrives as standard input, as an inherited descriptor and as a named FIFO.
  // The two pipes are written once, so a second document reading them anew would not get the text
  // again.
  const char* commands[] = {
      "cat paper.ini | exec \"$GLYMORA\" -q -j 2 -c /dev/stdin -d out a.chi b.chi c.chi d.chi",
      "exec \"$GLYMORA\" -q -j 2 -c /dev/fd/3 -d out a.chi b.chi c.chi d.chi 3<paper.ini",
      "cat paper.ini > fifo.ini & exec \"$GLYMORA\" -q -j 1 -c fifo.ini -d out a.chi b.chi c.chi "
      "d.chi",
  };
  for (const char* command : commands) {
    // Outputs of the previous command would otherwise satisfy the checks of this one.
    fs::remove_all(dir / "out");
    ASSERT_EQ(Shell(dir, std::string(command) + " 2>err.txt"), 0) << command;
    EXPECT_EQ(dir.Read("err.txt"), "4 documents: 4 converted, 0 with warnings, 0 failed\n")
        << command;
    for (const char* name : {"a", "b", "c", "d"}) {
      // The first line of the output comes from the [Preamble] section, so it shows that this
      // document received the configuration.
      EXPECT_TRUE(dir.Read(std::string("out/") + name + ".TeX").starts_with("\\begin{document}"))
          << command << " " << name;
    }
  }
}

TEST(BatchLimits, AnEmptyConfigurationIsSaid) {
  ScratchDir dir;
  for (const char* name : {"a", "b"})
    dir.Write(std::string(name) + ".chi", "\\1cw 3.16\r\nplain\r\n\x1A");
  dir.Write("empty.ini", "");
  const std::string warning =
      ": warning: the configuration is empty; the defaults gave no "
      "preamble\n";
  ASSERT_EQ(Shell(dir, "exec \"$GLYMORA\" -q -c empty.ini a.chi 2>err.txt"), 0);
  EXPECT_EQ(dir.Read("err.txt"), "glymora: empty.ini" + warning);
  ASSERT_EQ(Shell(dir,
                  "printf \"\" | exec \"$GLYMORA\" -q -j 1 -c /dev/stdin -d out a.chi b.chi "
                  "2>err.txt"),
            0);
  // The warning appears once for each of the two documents, and both count as converted with
  // warnings, yet the exit code is 0.
  EXPECT_EQ(dir.Read("err.txt"), "glymora: /dev/stdin" + warning + "glymora: /dev/stdin" + warning +
                                     "2 documents: 0 converted, 2 with warnings, 0 failed\n"
                                     "  with warnings, the worst first:\n"
                                     "    a.chi: other\n    b.chi: other\n");
}

void WriteArchive(const ScratchDir& dir, int documents) {
  dir.Write("paper.ini", kConfig);
  // Counting from 100 gives names of equal length, c100 to c159 for 60 documents.
  for (int i = 0; i < documents; ++i)
    dir.Write("d/c" + std::to_string(100 + i) + ".chi", kDocument);
}

TEST(BatchLimits, ShortOfDescriptorsTheBatchWaitsInsteadOfFailing) {
  ScratchDir dir;
  WriteArchive(dir, 60);
  // The limit set in the shell survives exec. Of 24 descriptors three are the standard ones, far
  // too few for the 64 conversions that -j allows at once.
  const int code =
      Shell(dir, "ulimit -n 24 && exec \"$GLYMORA\" -q -j 64 -c paper.ini -d out d 2>err.txt");
  EXPECT_EQ(code, 0) << dir.Read("err.txt");
  // The summary alone is expected: waiting for a free descriptor must cause no message and no
  // failed document.
  EXPECT_EQ(dir.Read("err.txt"), "60 documents: 60 converted, 0 with warnings, 0 failed\n");
}

// The process limit binds only users other than root.
TEST(BatchLimits, ShortOfProcessesTheBatchWaitsInsteadOfFailing) {
  if (geteuid() != 0) GTEST_SKIP() << "needs root, to run as a second user";
  ScratchDir dir;
  WriteArchive(dir, 40);
  // The second user must be able to create the output folder and its files in a folder that root
  // made.
  chmod(dir.Path().c_str(), 0777);
  const int code =
      RunAsOtherUser(dir.Path(), {"-q", "-j", "64", "-c", "paper.ini", "-d", "out", "d"},
                     (dir / "err.txt").string(), 6);
  EXPECT_EQ(code, 0) << dir.Read("err.txt");
  // All 40 must be converted although -j asks for 64 at once; a process that cannot be started yet
  // must not show up as a failure.
  EXPECT_EQ(dir.Read("err.txt"), "40 documents: 40 converted, 0 with warnings, 0 failed\n");
}

}  // namespace
}  // namespace glymora::testing
