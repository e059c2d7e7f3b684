// Glymora - ChiWriter to LaTeX converter. GPL-2.0-or-later.
// Outputs that are not plain files, or plain files that cannot be replaced:
// each is written in place, never replaced by a file of its name.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>

#include "e2e/other_user.h"
#include "e2e/run_glymora.h"

namespace glymora::testing {
namespace {

namespace fs = std::filesystem;

const std::string kDocument = ChiDocument("\\U1STANDARD\r\nplain text\r\n");
const std::string kConfig =
    "[Preamble]\r\n\\begin{document}\r\n[STANDARD]\r\n"
    "AK = `1234567890-=\\qwertyuiop[]asdfghjkl;'zxcvbnm,./\x7F\r\n";

// What the same run writes into a new plain file.
std::string Expected() {
  ScratchDir dir;
  dir.Write("paper.chi", kDocument);
  dir.Write("paper.ini", kConfig);
  EXPECT_EQ(RunGlymora(dir, {"-q", "-c", "paper.ini", "paper.chi"}, kNullInput).exitCode, 0);
  return dir.Read("paper.TeX");
}

void WriteDocument(const ScratchDir& dir, const std::string& folder = ".") {
  dir.Write(folder + "/paper.chi", kDocument);
  dir.Write(folder + "/paper.ini", kConfig);
}

TEST(OutputsInPlace, StandardOutputIsWrittenInPlace) {
  const std::string expected = Expected();
  ScratchDir dir;
  WriteDocument(dir);
  // -o - is standard output, and takes the place of the memory report.
  const RunResult dash = RunGlymora(dir, {"-c", "paper.ini", "-o", "-", "paper.chi"}, kNullInput);
  EXPECT_EQ(dash.exitCode, 0) << dash.err;
  EXPECT_EQ(dash.out, expected);
  EXPECT_EQ(dash.err, "");
  // /dev/stdout is what standard output is, here a file the harness opened.
  const RunResult named =
      RunGlymora(dir, {"-q", "-c", "paper.ini", "-o", "/dev/stdout", "paper.chi"}, kNullInput);
  EXPECT_EQ(named.exitCode, 0) << named.err;
  EXPECT_EQ(named.out, expected);
  EXPECT_FALSE(dir.Exists("paper.TeX"));
  EXPECT_FALSE(dir.Exists("-"));
}

TEST(OutputsInPlace, AFifoIsWrittenInPlaceAndStaysAFifo) {
  const std::string expected = Expected();
  ScratchDir dir;
  WriteDocument(dir);
  ASSERT_EQ(mkfifo((dir / "pipe").c_str(), 0644), 0);
  fs::create_symlink("pipe", dir / "paper.TeX");
  for (const std::string output : {"pipe", ""}) {
    // Held open for reading and writing, the FIFO never blocks the run, and
    // the little it writes waits in the pipe until it is read.
    const int fifo = open((dir / "pipe").c_str(), O_RDWR | O_NONBLOCK);
    ASSERT_GE(fifo, 0);
    std::vector<std::string> args = {"-q", "-c", "paper.ini", "paper.chi"};
    if (!output.empty()) args.insert(args.begin(), {"-o", output});
    const RunResult run = RunGlymora(dir, args, kNullInput);
    std::string read;
    char buffer[4096];
    for (ssize_t got; (got = ::read(fifo, buffer, sizeof buffer)) > 0;) read.append(buffer, got);
    close(fifo);
    EXPECT_EQ(run.exitCode, 0) << output << run.err;
    EXPECT_EQ(read, expected) << output;
    EXPECT_TRUE(fs::is_fifo(dir / "pipe")) << output;
    EXPECT_TRUE(fs::is_symlink(dir / "paper.TeX")) << output;
  }
}

// Device nodes of one's own need root to make.
TEST(OutputsInPlace, ADeviceIsWrittenInPlaceAndItsErrorsReported) {
  if (geteuid() != 0) GTEST_SKIP() << "needs root, to make device nodes";
  ScratchDir dir;
  WriteDocument(dir);
  ASSERT_EQ(mknod((dir / "null").c_str(), S_IFCHR | 0666, makedev(1, 3)), 0);
  ASSERT_EQ(mknod((dir / "full").c_str(), S_IFCHR | 0666, makedev(1, 7)), 0);
  fs::create_symlink("full", dir / "full-link");
  const struct {
    const char* output;
    int exitCode;
    std::string err;
  } cases[] = {
      {"null", 0, ""},
      {"full", ENOSPC, "glymora: cannot write 'full': No space left on device\n"},
      {"full-link", ENOSPC,
       "glymora: cannot write '" + (dir / "full").string() + "': No space left on device\n"},
  };
  for (const auto& c : cases) {
    const RunResult run =
        RunGlymora(dir, {"-q", "-c", "paper.ini", "-o", c.output, "paper.chi"}, kNullInput);
    EXPECT_EQ(run.exitCode, c.exitCode) << c.output << run.err;
    EXPECT_EQ(run.err, c.err) << c.output;
  }
  EXPECT_TRUE(fs::is_character_file(dir / "null"));
  EXPECT_TRUE(fs::is_character_file(dir / "full"));
  EXPECT_TRUE(fs::is_symlink(dir / "full-link"));
  for (const auto& entry : fs::directory_iterator(dir.Path())) {
    EXPECT_NE(entry.path().filename().string()[0], '.') << entry.path() << " left behind";
  }
}

// A file that may be written but not renamed over is written in place once
// the conversion is whole; root keeps a replaced file's owner.
TEST(OutputsInPlace, AFileThatCannotBeReplacedIsWrittenInPlace) {
  if (geteuid() != 0) GTEST_SKIP() << "needs root, to run as a second user";
  const std::string expected = Expected();
  ScratchDir dir;
  chmod(dir.Path().c_str(), 0755);
  const struct {
    const char* folder;
    mode_t mode;
    uid_t owner;  // of the earlier output
    bool asUser;
  } cases[] = {
      {"sticky", 01777, 0, true},          // a shared folder like /tmp, root's output open to all
      {"closed", 0755, 0, true},           // a folder the user may not write
      {"users", 0755, kOtherUser, false},  // root converts in a user's folder
  };
  for (const auto& c : cases) {
    WriteDocument(dir, c.folder);
    dir.Write(std::string(c.folder) + "/paper.TeX", "EARLIER");
    const fs::path folder = dir / c.folder;
    ASSERT_EQ(chown(folder.c_str(), c.asUser ? 0 : kOtherUser, c.asUser ? 0 : kOtherUser), 0);
    chmod(folder.c_str(), c.mode);
    for (const char* name : {"paper.chi", "paper.ini"}) chmod((folder / name).c_str(), 0644);
    ASSERT_EQ(chown((folder / "paper.TeX").c_str(), c.owner, c.owner), 0);
    chmod((folder / "paper.TeX").c_str(), 0666);
    const std::string in = std::string(c.folder) + "/";
    const int code =
        c.asUser ? RunAsOtherUser(folder, {"-q", "-c", "paper.ini", "paper.chi"})
                 : RunGlymora(dir, {"-q", "-c", in + "paper.ini", in + "paper.chi"}, kNullInput)
                       .exitCode;
    EXPECT_EQ(code, 0) << c.folder;
    EXPECT_EQ(dir.Read(std::string(c.folder) + "/paper.TeX"), expected) << c.folder;
    struct stat info {};
    ASSERT_EQ(stat((folder / "paper.TeX").c_str(), &info), 0);
    EXPECT_EQ(info.st_uid, c.owner) << c.folder;
    EXPECT_EQ(info.st_gid, c.owner) << c.folder;
    EXPECT_EQ(info.st_mode & 07777, 0666u) << c.folder;
    for (const auto& entry : fs::directory_iterator(folder)) {
      EXPECT_NE(entry.path().filename().string()[0], '.') << entry.path() << " left behind";
    }
  }
}

// A file mounted on its own, as a container gets one: root, and a kernel
// that lets it bind-mount.
TEST(OutputsInPlace, AFileMountedOnItsOwnIsWrittenInPlace) {
  if (geteuid() != 0) GTEST_SKIP() << "needs root, to bind-mount a file";
  const std::string expected = Expected();
  ScratchDir dir;
  WriteDocument(dir, "bm");
  dir.Write("bm/paper.TeX", "EARLIER");
  dir.Write("mounted.txt", "MOUNTED");
  if (mount((dir / "mounted.txt").c_str(), (dir / "bm/paper.TeX").c_str(), nullptr, MS_BIND,
            nullptr) != 0) {
    GTEST_SKIP() << "this system does not let root bind-mount: " << std::strerror(errno);
  }
  const RunResult run = RunGlymora(dir, {"-q", "-c", "bm/paper.ini", "bm/paper.chi"}, kNullInput);
  EXPECT_EQ(dir.Read("bm/paper.TeX"), expected);
  umount((dir / "bm/paper.TeX").c_str());
  EXPECT_EQ(run.exitCode, 0) << run.err;
  EXPECT_EQ(dir.Read("mounted.txt"), expected);
  EXPECT_EQ(dir.Read("bm/paper.TeX"), "EARLIER");
}

}  // namespace
}  // namespace glymora::testing
