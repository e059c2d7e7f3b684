// Glymora - ChiWriter to LaTeX converter. GPL-2.0-or-later.
// A batch told to stop: its conversions stop with it, the earlier outputs
// stay, no temporary is left, and the summary says what was done.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>

#include "e2e/run_glymora.h"

namespace glymora::testing {
namespace {

namespace fs = std::filesystem;

const std::string kConfig =
    "SeeLins = 0\r\n[Preamble]\r\n\\begin{document}\r\n[STANDARD]\r\n"
    "AK = `1234567890-=\\qwertyuiop[]asdfghjkl;'zxcvbnm,./\x7F\r\n";

// A batch of two documents that are FIFOs the test writes, so that their
// conversions run until the test lets them end, and one plain document that
// waits for a free place (-j 2). Standard error goes to err.txt.
struct StoppableBatch {
  explicit StoppableBatch(const ScratchDir& dir) : dir_(dir) {
    dir.Write("paper.ini", kConfig);
    dir.Write("last.chi", "\\1cw 3.16\r\n\\U1STANDARD\r\nlast\r\n\x1A");
    for (const char* name : {"p1", "p2", "last"}) dir.Write(std::string(name) + ".TeX", "EARLIER");
    for (const char* name : {"p1.chi", "p2.chi"}) EXPECT_EQ(mkfifo((dir / name).c_str(), 0644), 0);
    pid = fork();
    if (pid == 0) {
      if (chdir(dir.Path().c_str()) != 0) _exit(126);
      for (const int s : {SIGINT, SIGTERM, SIGHUP}) signal(s, SIG_DFL);
      const int null = open("/dev/null", O_RDWR);
      dup2(null, 0);
      dup2(null, 1);
      dup2(open("err.txt", O_WRONLY | O_CREAT | O_TRUNC, 0644), 2);
      const char* argv[] = {GLYMORA_BINARY, "-j",     "2",        "-c",   "paper.ini",
                            "p1.chi",       "p2.chi", "last.chi", nullptr};
      char* env[] = {const_cast<char*>("LANG=C.UTF-8"), nullptr};
      execve(GLYMORA_BINARY, const_cast<char**>(argv), env);
      _exit(127);
    }
    // Each conversion has read its configuration and made its temporary
    // once it has the first line of its document.
    for (const char* name : {"p1.chi", "p2.chi"}) {
      // Without blocking, so that a batch that never reads cannot hang the test.
      int fd = -1;
      EXPECT_TRUE(
          WaitFor([&] { return (fd = open((dir / name).c_str(), O_WRONLY | O_NONBLOCK)) >= 0; }));
      if (fd < 0) return;
      fcntl(fd, F_SETFL, 0);
      EXPECT_EQ(write(fd, "\\U1STANDARD\r\ntext\r\n", 19), 19);
      writers.push_back(fd);
    }
    EXPECT_TRUE(WaitFor([&] { return Temporaries().size() == 2; }));
  }
  ~StoppableBatch() {
    for (const int fd : writers) close(fd);
    if (pid > 0 && waitpid(pid, &status, WNOHANG) == 0) {
      kill(pid, SIGKILL);
      waitpid(pid, &status, 0);
    }
  }
  std::vector<std::string> Temporaries() const {
    std::vector<std::string> found;
    for (const auto& entry : fs::directory_iterator(dir_.Path())) {
      const std::string name = entry.path().filename().string();
      if (name.starts_with(".p") && name.find(".TeX.") != std::string::npos) found.push_back(name);
    }
    return found;
  }
  int Wait() {
    waitpid(pid, &status, 0);
    pid = -1;
    return status;
  }

  const ScratchDir& dir_;
  pid_t pid = -1;
  std::vector<int> writers;
  int status = 0;
};

TEST(BatchSignals, AStoppedBatchStopsItsConversionsAndSaysWhatWasDone) {
  for (const int signal : {SIGTERM, SIGINT, SIGHUP}) {
    ScratchDir dir;
    StoppableBatch batch(dir);
    kill(batch.pid, signal);
    const int status = batch.Wait();
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == signal) << signal << " " << status;
    EXPECT_EQ(batch.Temporaries(), std::vector<std::string>{}) << signal;
    for (const char* name : {"p1.TeX", "p2.TeX", "last.TeX"}) {
      EXPECT_EQ(dir.Read(name), "EARLIER") << name << " " << signal;
    }
    const std::string abbrev = sigabbrev_np(signal);
    const std::string ended = "ended by signal " + std::to_string(signal) + "\n";
    EXPECT_EQ(dir.Read("err.txt"),
              "3 documents: 0 converted, 0 with warnings, 2 failed, 1 not "
              "started (stopped by SIG" +
                  abbrev + ")\n  p1.chi: " + ended + "  p2.chi: " + ended)
        << signal;
    // Nothing runs on to replace an output later.
    for (const int fd : batch.writers) close(fd);
    batch.writers.clear();
    EXPECT_EQ(dir.Read("p1.TeX"), "EARLIER");
  }
}

TEST(BatchSignals, AConversionKilledOutrightLeavesNoTemporary) {
  ScratchDir dir;
  StoppableBatch batch(dir);
  const std::vector<std::string> temporaries = batch.Temporaries();
  ASSERT_EQ(temporaries.size(), 2u);
  // .p1.TeX.PID.0: the process that made it.
  const std::string& first = temporaries[0];
  const size_t pidAt = first.find(".TeX.") + 5;
  const pid_t child = std::stoi(first.substr(pidAt, first.rfind('.') - pidAt));
  ASSERT_EQ(kill(child, SIGKILL), 0);
  for (const int fd : batch.writers) close(fd);
  batch.writers.clear();
  const int status = batch.Wait();
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 137) << status;
  EXPECT_EQ(batch.Temporaries(), std::vector<std::string>{});
  const std::string killed = first.substr(1, 2);
  EXPECT_EQ(dir.Read(killed + ".TeX"), "EARLIER");
  EXPECT_NE(dir.Read("last.TeX"), "EARLIER");
  EXPECT_NE(dir.Read("err.txt").find("  " + killed + ".chi: ended by signal 9\n"),
            std::string::npos)
      << dir.Read("err.txt");
}

}  // namespace
}  // namespace glymora::testing
