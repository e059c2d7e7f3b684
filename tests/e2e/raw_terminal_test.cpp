// Glymora - ChiWriter to LaTeX converter. GPL-2.0-or-later.
// A run with a terminal on standard input: keys as they are typed, and the
// terminal's settings given back however the run ends.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <pty.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <chrono>
#include <thread>

#include "fakes.h"
#include "test_support.h"

namespace glymora::testing {
namespace {

const std::string kKeys = IdentityKeys("\r\n");

bool Raw(int terminal) {
  termios settings{};
  tcgetattr(terminal, &settings);
  return (settings.c_lflag & (ICANON | ECHO)) == 0;
}

// How the run is started: its document from a FIFO that the test writes
// (so the run waits while it reads), its standard output a pipe nobody reads.
struct RunSetup {
  bool documentFromFifo = false;
  bool outputToClosedPipe = false;
};

class RawTerminalRun : public ::testing::Test {
 protected:
  // Three one-line blocks, shown one at a time.
  void SetUp() override { Start("\\U1STANDARD\r\none\r\ntwo\r\nthree\r\n", "JobMode = 1\r\n"); }

  void Start(const std::string& document, const std::string& globals, RunSetup setup = {}) {
    if (setup.documentFromFifo) {
      ASSERT_EQ(mkfifo((dir / "paper.chi").c_str(), 0644), 0);
    } else {
      dir.Write("paper.chi", document);
    }
    dir.Write("Glymora.ini", globals + "SnapDir = snaps\r\n[STANDARD]\r\n" + kKeys);
    dir.Write("fonts/STANDARD.sft", ScreenFontBytes(8, 8, std::string(94 * 8, '\x18')));
    ASSERT_EQ(openpty(&master, &slave, nullptr, nullptr, nullptr), 0);
    termios settings{};
    tcgetattr(slave, &settings);
    ASSERT_FALSE(Raw(slave));
    child = fork();
    if (child == 0) {
      // The terminal becomes the run's controlling terminal, so Ctrl-C on it
      // sends SIGINT.
      setsid();
      ioctl(slave, TIOCSCTTY, 0);
      if (chdir(dir.Path().c_str()) != 0) _exit(126);
      const rlimit noCore{0, 0};
      setrlimit(RLIMIT_CORE, &noCore);
      dup2(slave, 0);
      const int out = open(".out", O_WRONLY | O_CREAT | O_TRUNC, 0644);
      dup2(out, 1);
      dup2(out, 2);
      int unread[2];
      if (setup.outputToClosedPipe && pipe(unread) == 0) {
        close(unread[0]);
        dup2(unread[1], 1);
      }
      char* argv[] = {const_cast<char*>(GLYMORA_BINARY), const_cast<char*>("paper.chi"), nullptr};
      char* env[] = {const_cast<char*>("LANG=C.UTF-8"), nullptr};
      execve(GLYMORA_BINARY, argv, env);
      _exit(127);
    }
  }
  void TearDown() override {
    if (child > 0 && waitpid(child, &status, WNOHANG) == 0) {
      kill(child, SIGKILL);
      waitpid(child, &status, 0);
    }
    close(master);
    close(slave);
  }
  bool Shown(int block) const {
    return dir.Exists("snaps/paper-block000" + std::to_string(block) + ".png");
  }
  bool Ended() { return waitpid(child, &status, WNOHANG) == child; }
  // Ends the run started by SetUp, for a test that starts its own.
  void Restart(const std::string& document, const std::string& settings, RunSetup setup = {}) {
    kill(child, SIGKILL);
    waitpid(child, &status, 0);
    close(master);
    close(slave);
    Start(document, settings, setup);
  }

  ScratchDir dir;
  int master = -1;
  int slave = -1;
  pid_t child = -1;
  int status = 0;
};

TEST_F(RawTerminalRun, KeysCountAsTypedAndCtrlCGivesTheTerminalBack) {
  ASSERT_TRUE(WaitFor([&] { return Shown(1); }));
  EXPECT_TRUE(WaitFor([&] { return Raw(slave); }));
  // An arrow key is an escape sequence on a terminal, but no Escape.
  ASSERT_EQ(write(master, "\x1B[A", 3), 3);
  ASSERT_TRUE(WaitFor([&] { return Shown(2); }));
  EXPECT_FALSE(Ended());
  ASSERT_EQ(write(master, "\x03", 1), 1);
  ASSERT_TRUE(WaitFor([&] { return Ended(); }));
  EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGINT) << status;
  EXPECT_FALSE(Raw(slave));
  EXPECT_FALSE(Shown(3));
}

TEST_F(RawTerminalRun, EscapeEndsTheRunAndTheTerminalIsAsBefore) {
  ASSERT_TRUE(WaitFor([&] { return Shown(1); }));
  ASSERT_EQ(write(master, "\x1B", 1), 1);
  ASSERT_TRUE(WaitFor([&] { return Ended(); }));
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
  EXPECT_FALSE(Raw(slave));
  EXPECT_FALSE(Shown(2));
  EXPECT_FALSE(dir.Exists("paper.TeX"));  // a preview writes no output
}

TEST_F(RawTerminalRun, WithoutAWindowTheTableQuestionIsAskedOnTheTerminal) {
  // Two bands of text parted by an empty line: a block that may be a table.
  Restart("\\U1STANDARD\r\n\\+one\r\n\\+\r\ntwo\r\n", "JobMode = 2\r\n");
  ASSERT_TRUE(WaitFor([&] { return dir.Read(".out").find("y/n") != std::string::npos; }));
  EXPECT_NE(dir.Read(".out").find("Это таблица? y/n "), std::string::npos);
  ASSERT_EQ(write(master, "y", 1), 1);
  ASSERT_TRUE(WaitFor([&] { return Ended(); }));
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
  EXPECT_NE(dir.Read(".out").find("y/n y\r\n"), std::string::npos);
  EXPECT_NE(dir.Read("paper.TeX").find("\\begin{tabular}{l}"), std::string::npos);
}

TEST_F(RawTerminalRun, WithoutAWindowTheTerminalShowsTheBlockBeforeEachWait) {
  // The table of lines 3 to 5 is shown, numbered by its document lines, with
  // its place before the question, and once only: after the answer the wait
  // for a key gets the status line alone.
  Restart("\\U1STANDARD\r\n\\U2GRID\r\n\\+a\\2|\\1b\r\n\\+\\2-+-\r\n\\1c\\2|\\1d\r\n",
          "JobMode = 3\r\n[GRID]\r\ndraw = 1\r\n" + kKeys);
  const std::string rows = "3 \u2502 a|b\n4 \u2502 -+-\n5 \u2502 c|d\n";
  const std::string place = "paper.chi, block 1, lines 3-5";
  ASSERT_TRUE(WaitFor([&] { return dir.Read(".out").find("y/n") != std::string::npos; }));
  EXPECT_NE(dir.Read(".out").find(rows + place + "\nЭто таблица? y/n "), std::string::npos)
      << dir.Read(".out");
  ASSERT_EQ(write(master, "y", 1), 1);
  const std::string wait = place + ": any key: next, Esc: stop\n";
  ASSERT_TRUE(WaitFor([&] { return dir.Read(".out").find(wait) != std::string::npos; }));
  EXPECT_EQ(dir.Read(".out").find(rows), dir.Read(".out").rfind(rows));
  ASSERT_EQ(write(master, "\x1B", 1), 1);
  ASSERT_TRUE(WaitFor([&] { return Ended(); }));
  EXPECT_NE(dir.Read("paper.TeX").find("\\begin{tabular}{l|l}"), std::string::npos);
}

TEST_F(RawTerminalRun, EverySignalThatEndsTheRunGivesTheTerminalBackAndKeepsTheOutput) {
  for (const int signal : {SIGTERM, SIGHUP, SIGQUIT, SIGUSR1, SIGALRM, SIGSEGV}) {
    dir.Write("paper.TeX", "earlier");
    Restart("\\U1STANDARD\r\none\r\ntwo\r\n", "JobMode = 3\r\n");
    ASSERT_TRUE(WaitFor([&] { return Shown(1) && Raw(slave); })) << signal;
    kill(child, signal);
    ASSERT_TRUE(WaitFor([&] { return Ended(); })) << signal;
    EXPECT_TRUE(EndedBySignal(status, signal)) << signal << " " << status;
    EXPECT_FALSE(Raw(slave)) << signal;
    EXPECT_EQ(dir.Read("paper.TeX"), "earlier") << signal;
    std::filesystem::remove_all(dir / "snaps");
  }
}

TEST_F(RawTerminalRun, AStopGivesTheTerminalBackAndTheForegroundTakesItAgain) {
  ASSERT_TRUE(WaitFor([&] { return Shown(1) && Raw(slave); }));
  kill(child, SIGTSTP);
  ASSERT_TRUE(WaitFor([&] { return !Raw(slave); }));
  kill(child, SIGCONT);
  ASSERT_TRUE(WaitFor([&] { return Raw(slave); }));
  // A shell that set the terminal back while the program was stopped.
  termios lineMode{};
  tcgetattr(slave, &lineMode);
  lineMode.c_lflag |= ICANON | ECHO;
  tcsetattr(slave, TCSANOW, &lineMode);
  kill(child, SIGCONT);
  ASSERT_TRUE(WaitFor([&] { return Raw(slave); }));
  ASSERT_EQ(write(master, "\x1B", 1), 1);
  ASSERT_TRUE(WaitFor([&] { return Ended(); }));
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
  EXPECT_FALSE(Raw(slave));
}

// Back in the foreground after Ctrl-Z, the wait prints its block and what it
// waits for again, under the shell's lines.
TEST_F(RawTerminalRun, AfterAStopTheForegroundShowsTheBlockAndWhatItWaitsForAgain) {
  const struct {
    std::string document;
    std::string settings;
    std::string shown;
    std::string answer;
  } cases[] = {
      {"\\U1STANDARD\r\n\\+one\r\n\\+\r\ntwo\r\n", "JobMode = 2\r\n",
       "2 \u2502 one\n3 \u2502\n4 \u2502 two\npaper.chi, block 1, lines 2-4\nЭто таблица? y/n ",
       "y"},
      {"\\U1STANDARD\r\none\r\ntwo\r\n", "JobMode = 1\r\n",
       "2 \u2502 one\npaper.chi, block 1, line 2: any key: next, Esc: stop\n", "\x1B"},
  };
  for (const auto& c : cases) {
    Restart(c.document, c.settings);
    const auto times = [&] {
      const std::string out = dir.Read(".out");
      int n = 0;
      for (size_t at = out.find(c.shown); at != std::string::npos; at = out.find(c.shown, at + 1))
        ++n;
      return n;
    };
    ASSERT_TRUE(WaitFor([&] { return times() == 1 && Raw(slave); })) << dir.Read(".out");
    // The run leads a session of its own, where Ctrl-Z's SIGTSTP gives the
    // terminal back but cannot stop it: SIGSTOP does.
    kill(child, SIGTSTP);
    ASSERT_TRUE(WaitFor([&] { return !Raw(slave); }));
    kill(child, SIGSTOP);
    ASSERT_TRUE(WaitFor([&] {
      return waitpid(child, &status, WNOHANG | WUNTRACED) == child && WIFSTOPPED(status);
    }));
    kill(child, SIGCONT);
    EXPECT_TRUE(WaitFor([&] { return times() == 2; })) << dir.Read(".out");
    // The wait goes on as before: a space answers no question, the answer does.
    ASSERT_EQ(write(master, (" " + c.answer).data(), 1 + c.answer.size()),
              static_cast<ssize_t>(1 + c.answer.size()));
    ASSERT_TRUE(WaitFor([&] { return Ended(); }));
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    EXPECT_EQ(times(), 2);
  }
  // The answer made the table; the preview after it left the output alone.
  EXPECT_NE(dir.Read("paper.TeX").find("\\begin{tabular}{l}"), std::string::npos);
}

TEST_F(RawTerminalRun, AClosedPipeOnStandardOutputIsAWriteError) {
  Restart("\\1cw 3.16\r\n\\U1STANDARD\r\none\r\n\x1A", "JobMode = 2\r\nFontDir = fonts\r\n",
          {.outputToClosedPipe = true});
  ASSERT_TRUE(WaitFor([&] { return Ended(); }));
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == EPIPE) << status;
  EXPECT_EQ(dir.Read(".out"), "glymora: cannot write 'standard output': Broken pipe\n");
  EXPECT_FALSE(Raw(slave));
  EXPECT_TRUE(dir.Read("paper.TeX").ends_with("\\end{document}"));
}

// A run that reads no key (JobMode 0) leaves the terminal alone; one that
// may (JobMode 2 looks for Escape) takes it once it converts.
TEST_F(RawTerminalRun, OnlyARunThatReadsKeysTakesTheTerminal) {
  std::string document = "\\U1STANDARD\r\n";
  while (document.size() < 80 * 1024) document += "A line of text in a long document.\r\n";
  for (const int jobMode : {0, 2}) {
    std::filesystem::remove(dir / "paper.chi");
    Restart("", "JobMode = " + std::to_string(jobMode) + "\r\n", {.documentFromFifo = true});
    // The run reads a first part and then waits for the rest.
    const int fifo = open((dir / "paper.chi").c_str(), O_WRONLY);
    ASSERT_GE(fifo, 0);
    ASSERT_EQ(write(fifo, document.data(), document.size()), static_cast<ssize_t>(document.size()));
    const auto converting = [&] {
      for (const auto& entry : std::filesystem::directory_iterator(dir.Path())) {
        if (entry.path().filename().string().starts_with(".paper.TeX.") && entry.file_size() > 0)
          return true;
      }
      return false;
    };
    ASSERT_TRUE(WaitFor(converting)) << jobMode;
    // Blocks have been written: JobMode 0 would have taken the terminal by now.
    EXPECT_EQ(jobMode == 0 ? Raw(slave) : WaitFor([&] { return Raw(slave); }), jobMode == 2);
    close(fifo);
    ASSERT_TRUE(WaitFor([&] { return Ended(); }));
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    EXPECT_FALSE(Raw(slave));
  }
}

}  // namespace
}  // namespace glymora::testing
