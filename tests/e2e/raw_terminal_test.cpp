// Glymora - ChiWriter to LaTeX converter. GPL-2.0-or-later.
// A run with a terminal on standard input: keys as they are typed, and the
// terminal's settings given back however the run ends.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <pty.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <chrono>
#include <thread>

#include "test_support.h"

namespace glymora::testing {
namespace {

const std::string kKeys =
    "AK = `1234567890-=\\qwertyuiop[]asdfghjkl;'zxcvbnm,./\x7F\r\n"
    "BK = ~!@#$%^&*()_+|QWERTYUIOP{}ASDFGHJKL:\"ZXCVBNM<>?\x7F\r\n";

// Waits up to five seconds for the condition; never hangs a test.
template <typename Condition>
bool WaitFor(Condition condition) {
  for (int i = 0; i < 250; ++i) {
    if (condition()) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  return condition();
}

bool Raw(int terminal) {
  termios settings{};
  tcgetattr(terminal, &settings);
  return (settings.c_lflag & (ICANON | ECHO)) == 0;
}

class RawTerminalRun : public ::testing::Test {
 protected:
  // Three one-line blocks, shown one at a time.
  void SetUp() override { Start("\\U1STANDARD\r\none\r\ntwo\r\nthree\r\n", "JobMode = 1\r\n"); }

  void Start(const std::string& document, const std::string& globals) {
    dir.Write("paper.chi", document);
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
      dup2(slave, 0);
      const int out = open(".out", O_WRONLY | O_CREAT | O_TRUNC, 0644);
      dup2(out, 1);
      dup2(out, 2);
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
    return dir.Exists("snaps/block000" + std::to_string(block) + ".png");
  }
  bool Ended() { return waitpid(child, &status, WNOHANG) == child; }
  // Ends the run started by SetUp, for a test that starts its own.
  void Restart(const std::string& document, const std::string& settings) {
    kill(child, SIGKILL);
    waitpid(child, &status, 0);
    close(master);
    close(slave);
    Start(document, settings);
  }

  ScratchDir dir;
  int master = -1;
  int slave = -1;
  pid_t child = -1;
  int status = 0;
};

TEST_F(RawTerminalRun, KeysCountAsTypedAndCtrlCGivesTheTerminalBack) {
  ASSERT_TRUE(WaitFor([&] { return Shown(1); }));
  EXPECT_TRUE(Raw(slave));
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

}  // namespace
}  // namespace glymora::testing
