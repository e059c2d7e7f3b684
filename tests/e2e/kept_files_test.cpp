// Glymora - ChiWriter to LaTeX converter. GPL-2.0-or-later.
// Runs that fail, are stopped or overlap: the user's files are never lost.
// Only the complete output of a run that ended well ever takes the output's
// name; an earlier one stays as it was otherwise.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "e2e/run_glymora.h"

namespace glymora::testing {
namespace {

// Makes runs of the program fail, end by a signal or overlap, and then checks what stands under
// paper.TeX and, in most tests, which names are in the folder, so that a leftover temporary file
// shows as well. WriteFiles lays out the inputs with kEarlier as the output to be kept. WaitingRun
// holds a run midway: its input stays open until Finish, and a picture in the run's SnapDir, or
// its opening of a FIFO, tells the test that the point is reached.
const std::string kEarlier = "the earlier complete conversion\r\n";

// 2000 lines of 48 bytes make 96,000, far past the 8192 bytes at which the file size case stops
// the output.
std::string LongDocument() {
  std::string text = "\\U1STANDARD\r\n";
  for (int i = 0; i < 2000; ++i) text += "A line of plain text that goes on for a while.\r\n";
  return ChiDocument(text);
}

const std::string kKeys =
    "AK = `1234567890-=\\qwertyuiop[]asdfghjkl;'zxcvbnm,./\x7F\r\n"
    "BK = ~!@#$%^&*()_+|QWERTYUIOP{}ASDFGHJKL:\"ZXCVBNM<>?\x7F\r\n";

// Must stand after kKeys: strings at namespace scope are built in the order of their definitions,
// and this one copies it.
const std::string kConfiguration =
    "FontDir = fonts\r\n[Preamble]\r\n\\begin{document}\r\n[STANDARD]\r\n" + kKeys;

// The document, its configuration, a screen font and an earlier output.
void WriteFiles(const ScratchDir& dir, const std::string& settings) {
  dir.Write("paper.chi", LongDocument());
  dir.Write("paper.ini", settings + kConfiguration);
  dir.Write("fonts/STANDARD.sft", ScreenFontBytes(8, 8, std::string(94 * 8, '\x18')));
  dir.Write("paper.TeX", kEarlier);
}

// The names in the folder, apart from the files the harness makes.
std::vector<std::string> Names(const ScratchDir& dir) {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(dir.Path())) {
    const std::string name = entry.path().filename().string();
    if (name != ".stdin" && name != ".stdout" && name != ".stderr") names.push_back(name);
  }
  // The order of a directory_iterator is unspecified. Sorting goes by bytes, so capitals come
  // first and paper.TeX stands before paper.chi in the expected lists.
  std::sort(names.begin(), names.end());
  return names;
}

// A run whose standard input is a pipe that the test holds open, so that a
// run in JobMode 3 waits after its first block until the pipe is closed.
struct WaitingRun {
  WaitingRun(const ScratchDir& dir, const std::vector<std::string>& args) {
    int fds[2];
    EXPECT_EQ(pipe(fds), 0);
    pid = fork();
    if (pid == 0) {
      if (chdir(dir.Path().c_str()) != 0) _exit(126);
      // SIGSEGV could otherwise leave a core file in the folder, and Names would list it.
      const rlimit noCore{0, 0};
      setrlimit(RLIMIT_CORE, &noCore);
      dup2(fds[0], 0);
      // A copy of the write end left open in the child would keep its own input from ever ending.
      close(fds[1]);
      const int null = open("/dev/null", O_WRONLY);
      dup2(null, 1);
      dup2(null, 2);
      ExecGlymora(args);
    }
    close(fds[0]);
    keys = fds[1];
  }
  // Cleans up after a test that an ASSERT left early: a run still going when its input has been
  // closed is killed and waited for. After Finish both keys and pid are -1 and nothing is done.
  ~WaitingRun() {
    if (keys >= 0) close(keys);
    if (pid > 0 && waitpid(pid, &status, WNOHANG) == 0) {
      kill(pid, SIGKILL);
      waitpid(pid, &status, 0);
    }
  }
  // Ends the input (the wait ends as with Escape) and the run.
  int Finish() {
    // To be called once: it returns the raw wait status, which is 0 for a normal exit with code 0,
    // and leaves pid at -1, with which waitpid would take any child.
    close(keys);
    keys = -1;
    waitpid(pid, &status, 0);
    pid = -1;
    return status;
  }
  pid_t pid = -1;
  int keys = -1;
  int status = 0;
};

TEST(KeptFiles, AFailedRunLeavesTheEarlierOutputAndNothingElse) {
  struct Case {
    const char* what;
    std::vector<std::string> args;
    RunLimits limits;
    int exitCode;
    std::string err;
  };
  // Passing a file size limit also raises SIGXFSZ, which by default kills the process, so the
  // EFBIG exit expected here depends on that signal being ignored or handled.
  const Case cases[] = {
      // A full disk, as a file size limit: the write fails with EFBIG.
      {"file size limit",
       {"paper.chi", "paper.ini"},
       {.FileBytes = 8192},
       EFBIG,
       "glymora: cannot write 'paper.TeX': File too large\n"},
      {"configuration is a directory",
       {"paper.chi", "folder"},
       {},
       EISDIR,
       "glymora: cannot open 'folder': Is a directory\n"},
      {"configuration is the output",
       {"paper.chi", "paper.TeX"},
       {},
       1,
       "glymora: 'paper.TeX' would be replaced by the output 'paper.TeX'; rename the "
       "configuration or the document\n"},
      {"configuration is a link to the output",
       {"paper.chi", "link.ini"},
       {},
       1,
       "glymora: 'link.ini' would be replaced by the output 'paper.TeX'; rename the "
       "configuration or the document\n"},
      {"configuration is a hard link of the output",
       {"paper.chi", "hard.ini"},
       {},
       1,
       "glymora: 'hard.ini' would be replaced by the output 'paper.TeX'; rename the "
       "configuration or the document\n"},
  };
  for (const Case& c : cases) {
    ScratchDir dir;
    WriteFiles(dir, "");
    std::filesystem::create_directory(dir / "folder");
    // Both links lead to the file paper.TeX, one by a target read relative to the link's folder,
    // the other by sharing its inode, so comparing names would not reveal them.
    std::filesystem::create_symlink("paper.TeX", dir / "link.ini");
    std::filesystem::create_hard_link(dir / "paper.TeX", dir / "hard.ini");
    const std::vector<std::string> before = Names(dir);
    const RunResult run = RunGlymora(dir, c.args, "", "C.UTF-8", c.limits);
    EXPECT_EQ(run.exitCode, c.exitCode) << c.what;
    EXPECT_EQ(run.err, c.err) << c.what;
    EXPECT_EQ(dir.Read("paper.TeX"), kEarlier) << c.what;
    EXPECT_EQ(Names(dir), before) << c.what;
  }
}

TEST(KeptFiles, ADocumentOrConfigurationThatCannotBeOpenedCreatesNothing) {
  for (const std::vector<std::string>& args :
       {std::vector<std::string>{"missing.chi"}, {"paper.chi", "folder"}}) {
    ScratchDir dir;
    dir.Write("paper.chi", "text\r\n");
    std::filesystem::create_directory(dir / "folder");
    const RunResult run = RunGlymora(dir, args);
    EXPECT_NE(run.exitCode, 0);
    // No earlier paper.TeX was written here, so one in the list would be the failed run's.
    EXPECT_EQ(Names(dir), (std::vector<std::string>{"folder", "paper.chi"})) << args[0];
  }
}

TEST(KeptFiles, ASignalInTheMiddleOfARunLeavesTheEarlierOutput) {
  for (const int signal : {SIGTERM, SIGINT, SIGHUP, SIGUSR1, SIGALRM, SIGSEGV}) {
    ScratchDir dir;
    WriteFiles(dir, "JobMode = 3\r\nSnapDir = snaps\r\n");
    WaitingRun run(dir, {"paper.chi", "paper.ini"});
    ASSERT_TRUE(WaitFor([&] { return dir.Exists("snaps/paper-block0001.png"); }));
    // Sent before Finish ends the input; the other way round the run could end well and replace
    // the output.
    kill(run.pid, signal);
    const int status = run.Finish();
    EXPECT_TRUE(EndedBySignal(status, signal)) << signal << " " << status;
    EXPECT_EQ(dir.Read("paper.TeX"), kEarlier) << signal;
    EXPECT_EQ(Names(dir),
              (std::vector<std::string>{"fonts", "paper.TeX", "paper.chi", "paper.ini", "snaps"}))
        << signal;
  }
}

TEST(KeptFiles, WhileTheConfigurationIsAwaitedTheEarlierOutputStaysWhole) {
  ScratchDir dir;
  WriteFiles(dir, "");
  std::filesystem::remove(dir / "paper.ini");
  ASSERT_EQ(mkfifo((dir / "paper.ini").c_str(), 0644), 0);
  WaitingRun run(dir, {"paper.chi", "paper.ini"});
  // The open returns once the run has opened the configuration to read it.
  const int fifo = open((dir / "paper.ini").c_str(), O_WRONLY);
  ASSERT_GE(fifo, 0);
  EXPECT_EQ(dir.Read("paper.TeX"), kEarlier);
  EXPECT_EQ(Names(dir), (std::vector<std::string>{"fonts", "paper.TeX", "paper.chi", "paper.ini"}));
  const std::string configuration = kConfiguration;
  ASSERT_EQ(write(fifo, configuration.data(), configuration.size()),
            static_cast<ssize_t>(configuration.size()));
  // The end of the configuration comes when its last writer closes; calling Finish before this
  // would leave both sides waiting.
  close(fifo);
  EXPECT_EQ(run.Finish(), 0);
  const std::string tex = dir.Read("paper.TeX");
  EXPECT_TRUE(tex.starts_with("\\begin{document}\r\n") && tex.ends_with("\\end{document}"));
}

TEST(KeptFiles, TwoRunsAtOnceLeaveTheWholeOutputOfTheLastToFinish) {
  ScratchDir dir;
  dir.Write("paper.chi", "\\U1STANDARD\r\none block\r\n");
  for (const std::string name : {"a", "b"}) {
    dir.Write(name + ".ini", "JobMode = 3\r\nSnapDir = " + name + "\r\n[Preamble]\r\n% run " +
                                 name + "\r\n[STANDARD]\r\n" + kKeys);
  }
  WaitingRun first(dir, {"paper.chi", "a.ini"});
  WaitingRun second(dir, {"paper.chi", "b.ini"});
  ASSERT_TRUE(WaitFor([&] { return dir.Exists("a/paper-block0001.png"); }));
  ASSERT_TRUE(WaitFor([&] { return dir.Exists("b/paper-block0001.png"); }));
  // The second run has to end first. It was forked while the first pipe's write end was open and
  // the child closes only its own pipe's, and a run's input does not end while a copy of its write
  // end is open.
  EXPECT_EQ(second.Finish(), 0);
  EXPECT_EQ(dir.Read("paper.TeX"), "% run b\r\n{ one block }\r\n\\end{document}");
  EXPECT_EQ(first.Finish(), 0);
  EXPECT_EQ(dir.Read("paper.TeX"), "% run a\r\n{ one block }\r\n\\end{document}");
}

TEST(KeptFiles, AReplacedOutputKeepsItsPermissionsAndANewOneGetsTheUsualOnes) {
  ScratchDir dir;
  dir.Write("paper.chi", ChiDocument("text\r\n"));
  ASSERT_EQ(RunGlymora(dir, {"paper.chi"}).exitCode, 0);
  const auto mode = [&] { return std::filesystem::status(dir / "paper.TeX").permissions(); };
  // The mask can be read only by setting it, so it is put back at once.
  const mode_t mask = umask(0);
  umask(mask);
  EXPECT_EQ(static_cast<mode_t>(mode()), 0666 & ~mask);
  // With a mask of 022 a new file gets 0644, so 0640 after the next run must come from the
  // replaced file.
  chmod((dir / "paper.TeX").c_str(), 0640);
  ASSERT_EQ(RunGlymora(dir, {"paper.chi"}).exitCode, 0);
  EXPECT_EQ(static_cast<mode_t>(mode()), 0640u);
}

}  // namespace
}  // namespace glymora::testing
