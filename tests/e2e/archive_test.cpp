// Glymora - ChiWriter to LaTeX converter. GPL-2.0-or-later.
// A batch over an archive as it comes: bad files among good ones fail alone,
// each with its reason, and only ChiWriter documents are converted.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <pty.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>

#include "e2e/run_glymora.h"

namespace glymora::testing {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

// Runs glymora on small archives built in a ScratchDir and checks the exit code, standard error
// and the .TeX files left behind. Most tests write their documents, pass the arguments to
// RunGlymora and examine the RunResult; the progress test forks and executes the binary itself,
// because it needs a terminal of known width as standard error. The constants are shared input:
// kBody binds the font TEXT that has its section in kConfig, and kDocument puts the header before
// it and the Ctrl-Z after it. SummaryLine separates a document's entry in the batch summary from
// the messages that start with "glymora:".
const std::string kConfig =
    "[Preamble]\r\n\\begin{document}\r\n[TEXT]\r\nAK = "
    "`1234567890-=\\qwertyuiop[]asdfghjkl;'zxcvbnm,./\x7F\r\n";
const std::string kBody = "\\U1TEXT\r\nsome words\r\n";
const std::string kDocument = "\\1cw 3.16\r\n" + kBody + "\x1A";

// The summary line of the document, without the two blanks before it.
std::string SummaryLine(const std::string& err, const std::string& document) {
  // The line break and exactly two blanks tie the match to a failure's entry: a "glymora: a.chi:
  // ..." message does not match, nor does the list of documents with warnings, which is indented
  // by four.
  const std::string start = "\n  " + document + ": ";
  const size_t at = err.find(start);
  // An empty result means that the summary has no entry for the document, which the tests use to
  // check that it did not fail.
  if (at == std::string::npos) return "";
  const size_t from = at + start.size();
  // If no line break follows, find returns npos; the count is still huge after the subtraction, so
  // substr stops at the end of the text.
  return err.substr(from, err.find('\n', from) - from);
}

TEST(Archive, OnlyChiWriterDocumentsAreConvertedAndEachBadFileFailsWithItsReason) {
  struct Case {
    const char* name;
    std::string bytes;
    int code;            // 0 converted, 3 with warnings, else the failure's code
    const char* reason;  // a piece of its summary line or its warning
  };
  std::string junk;
  // 7919 is odd, so the products modulo 256 pass through all 256 byte values before repeating: 0,
  // 239, 222 and so on. The junk is rich in control bytes and the same in each run.
  for (int i = 0; i < 3000; ++i) junk += static_cast<char>((i * 7919) % 256);
  // Longer than one read of the check: lines are counted across its pieces.
  std::string longDamaged = "\\1cw 3.16\r\n\\U1TEXT\r\n";
  // Each line has 22 bytes, 110000 together. With the two lines before them, the damaged line is
  // number 5003, as its case expects.
  for (int i = 0; i < 5000; ++i) longDamaged += "some words on a line\r\n";
  longDamaged += "so\x01me\r\n\x1A";
  const Case cases[] = {
      {"good.chi", kDocument, 0, ""},
      {"empty.chi", "", 65, "not a ChiWriter document: an empty file"},
      {"blank.chi", "  \r\n\r\n\x1A", 65, "not a ChiWriter document: nothing but blanks"},
      {"junk.chi", junk, 65, "not a ChiWriter document: binary bytes ("},
      {"text.chi", "[TEXT]\r\nAK = abc\r\n", 65, "no \\1cw header and no font binding"},
      {"headless.chi", kBody + "\x1A", 3, "headless.chi:1: warning: no \\1cw header line"},
      {"cut.chi", kDocument.substr(0, kDocument.size() - 6), 3, "the copy may be cut off"},
      {"damaged.chi", "\\1cw 3.16\r\n\\U1TEXT\r\nso\x01me\x02\r\n\x1A", 3,
       "damaged.chi:3: warning: 2 bytes that are not text"},
      {"long.chi", longDamaged, 3, "long.chi:5003: warning: 1 byte that is not text"},
  };
  ScratchDir dir;
  dir.Write("setup.ini", kConfig);
  std::vector<std::string> args = {"-c", "setup.ini"};
  // All cases go into one run, so the good documents must come through with the bad ones around
  // them.
  for (const Case& c : cases) {
    dir.Write(c.name, c.bytes);
    args.push_back(c.name);
  }
  const RunResult run = RunGlymora(dir, args);
  // The run has documents with warnings as well as failed ones; the code of the failures is what
  // it returns.
  EXPECT_EQ(run.exitCode, 65);
  EXPECT_TRUE(run.err.find("9 documents: 1 converted, 4 with warnings, 4 failed\n") !=
              std::string::npos)
      << run.err;
  for (const Case& c : cases) {
    // The output is named after the part before the first dot: long.chi gives long.TeX.
    const std::string stem = std::string(c.name).substr(0, std::string(c.name).find('.'));
    EXPECT_EQ(dir.Exists(stem + ".TeX"), c.code == 0 || c.code == 3) << c.name;
    if (c.code == 0 || c.code == 3) {
      EXPECT_EQ(SummaryLine(run.err, c.name), "") << c.name;
      // A document converted without warnings must not be mentioned at all, one with warnings must
      // be. Neither has a failure entry, as the check before this one shows.
      EXPECT_EQ(run.err.find(c.name + std::string(":")) != std::string::npos, c.code == 3)
          << c.name;
    }
    // Warnings are messages of their own, so the whole of standard error is searched; a failure's
    // reason must stand in the document's summary entry.
    if (c.code == 3) {
      EXPECT_NE(run.err.find(c.reason), std::string::npos) << c.name;
    }
    if (c.code == 65) {
      EXPECT_NE(SummaryLine(run.err, c.name).find(c.reason), std::string::npos) << run.err;
    }
  }
  // The headless and the damaged copy convert as a run alone converts them.
  EXPECT_NE(dir.Read("headless.TeX").find("some"), std::string::npos);
  // --strict changes nothing for a refused file: it fails either way.
  EXPECT_EQ(RunGlymora(dir, {"--strict", "-c", "setup.ini", "good.chi", "empty.chi"}).exitCode, 65);
}

// Runs with a single document give no summary: a refusal is one message and exit code 65,
// whichever way the configuration is named and with or without -q, --strict or a report.
TEST(Archive, ADocumentNamedAloneIsCheckedAsInABatch) {
  std::string junk;
  for (int i = 0; i < 3000; ++i) junk += static_cast<char>((i * 7919) % 256);
  ScratchDir dir;
  dir.Write("setup.ini", kConfig);
  dir.Write("my.ini", kConfig);
  dir.Write("empty.chi", "");
  dir.Write("junk.chi", junk);
  const struct {
    std::vector<std::string> args;
    std::string refused;  // the one line said
  } cases[] = {
      {{"junk.chi"}, "junk.chi: not a ChiWriter document: binary bytes ("},
      {{"empty.chi", "setup.ini"}, "empty.chi: not a ChiWriter document: an empty file"},
      {{"-q", "empty.chi"}, "empty.chi: not a ChiWriter document: an empty file"},
      {{"--strict", "-c", "setup.ini", "junk.chi"}, "junk.chi: not a ChiWriter document"},
      // A configuration named where the document goes.
      {{"my.ini", "setup.ini"}, "my.ini: not a ChiWriter document: no \\1cw header"},
      {{"-c", "setup.ini", "--report=r.html", "my.ini"}, "my.ini: not a ChiWriter document"},
  };
  for (const auto& c : cases) {
    const RunResult run = RunGlymora(dir, c.args);
    EXPECT_EQ(run.exitCode, 65) << c.refused;
    EXPECT_TRUE(run.err.starts_with("glymora: " + c.refused)) << run.err;
    // A single line break proves that neither a summary nor a second message follows the refusal.
    EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << run.err;
    EXPECT_EQ(run.out, "") << c.refused;
    for (const char* output : {"junk.TeX", "empty.TeX", "my.TeX"}) {
      EXPECT_FALSE(dir.Exists(output)) << c.refused;
    }
  }
  // Converted with the warnings a batch gives them; --strict makes them count.
  dir.Write("headless.chi", kBody + "\x1A");
  dir.Write("cut.chi", kDocument.substr(0, kDocument.size() - 1));
  for (const auto& [name, warning] : {std::pair{"headless", ":1: warning: no \\1cw header line"},
                                      std::pair{"cut", ":4: warning: no Ctrl-Z at the end"}}) {
    const std::string document = name + std::string(".chi");
    const RunResult run = RunGlymora(dir, {"-q", "-c", "setup.ini", document});
    // Warnings alone leave the exit code at 0; the same document gives 3 under --strict, and -q
    // does not silence the warning.
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_TRUE(run.err.starts_with("glymora: " + document + warning)) << run.err;
    EXPECT_NE(dir.Read(name + std::string(".TeX")).find("some"), std::string::npos);
    EXPECT_EQ(RunGlymora(dir, {"-q", "--strict", "-c", "setup.ini", document}).exitCode, 3);
  }
  // A FIFO is read once, by the conversion: nothing looks at it before.
  ASSERT_EQ(mkfifo((dir / "pipe.chi").c_str(), 0644), 0);
  // The writer needs a process of its own, since opening a FIFO for writing blocks until someone
  // opens it for reading.
  const pid_t writer = fork();
  if (writer == 0) {
    const int fd = open((dir / "pipe.chi").c_str(), O_WRONLY);
    // The 33 bytes are far below the size up to which a pipe write is atomic, so one write call is
    // enough.
    const bool whole = fd >= 0 && write(fd, kDocument.data(), kDocument.size()) ==
                                      static_cast<ssize_t>(kDocument.size());
    // _exit keeps the child from running the test program's exit handlers or flushing output
    // buffers it shares a copy of.
    _exit(whole ? 0 : 1);
  }
  const RunResult piped = RunGlymora(dir, {"-q", "-c", "setup.ini", "pipe.chi"});
  // Lets the writer go should the run have ended without opening the FIFO.
  const int drain = open((dir / "pipe.chi").c_str(), O_RDONLY | O_NONBLOCK);
  int status = 0;
  waitpid(writer, &status, 0);
  // The descriptor stays open until the writer has ended. Closed earlier, it could leave a writer
  // that had not yet reached its open blocked there, and waitpid with it.
  close(drain);
  EXPECT_EQ(piped.exitCode, 0) << piped.err;
  EXPECT_EQ(piped.err, "");
  EXPECT_NE(dir.Read("pipe.TeX").find("some"), std::string::npos);
}

TEST(Archive, AFolderNamedLikeADocumentAndAnUnreadableFileFailAndTheRestGoesOn) {
  ScratchDir dir;
  dir.Write("setup.ini", kConfig);
  dir.Write("archive/a.chi", kDocument);
  dir.Write("archive/same.one.chi", kDocument);
  // Names are cut at the first dot, so this one and same.one.chi both lead to tex/same.TeX.
  dir.Write("archive/same.two.chi", kDocument);
  dir.Write("archive/z.chi", kDocument);
  // Without -r a folder whose name ends in .chi is taken as a document and fails on opening; the
  // recursive test below descends into one instead.
  fs::create_directory(dir / "archive/x.chi");
  fs::create_symlink("nowhere.chi", dir / "archive/gone.chi");
  dir.Write("archive/locked.chi", kDocument);
  fs::permissions(dir / "archive/locked.chi", fs::perms::none);
  const bool root = ::geteuid() == 0;  // root reads a file without permissions

  const RunResult run = RunGlymora(dir, {"-c", "setup.ini", "-d", "tex", "archive"});
  // The code is the error number from opening x.chi, although the two clashing documents fail in
  // the same run too.
  EXPECT_EQ(run.exitCode, EISDIR) << run.err;
  EXPECT_EQ(SummaryLine(run.err, "archive/x.chi"), "cannot open 'archive/x.chi': Is a directory");
  // A link to nothing is no plain file: passed over, never opened.
  EXPECT_NE(run.err.find("glymora: archive/gone.chi: warning: skipped, not a regular file\n"),
            std::string::npos)
      << run.err;
  if (!root) {
    EXPECT_EQ(SummaryLine(run.err, "archive/locked.chi"),
              "cannot open 'archive/locked.chi': Permission denied");
  }
  const std::string clash =
      "'archive/same.one.chi' and 'archive/same.two.chi' would both write 'tex/same.TeX'; "
      "neither is converted";
  EXPECT_EQ(SummaryLine(run.err, "archive/same.one.chi"), clash);
  EXPECT_EQ(SummaryLine(run.err, "archive/same.two.chi"), clash);
  // Said once above the summary, named in it for each.
  EXPECT_EQ(run.err.find("glymora: " + clash), run.err.rfind("glymora: " + clash));
  // The six are a, z, x, locked and the two clashing ones; the dangling link is not counted. Root
  // can read locked.chi, which moves it from failed to converted.
  EXPECT_NE(run.err.find(root ? "6 documents: 3 converted, 0 with warnings, 3 failed"
                              : "6 documents: 2 converted, 0 with warnings, 4 failed"),
            std::string::npos)
      << run.err;
  EXPECT_TRUE(dir.Exists("tex/a.TeX"));
  EXPECT_TRUE(dir.Exists("tex/z.TeX"));
  EXPECT_FALSE(dir.Exists("tex/same.TeX"));
}

TEST(Archive, AConfigurationNamedAmongTheDocumentsIsRefusedNotConverted) {
  ScratchDir dir;
  dir.Write("paper.chi", kDocument);
  dir.Write("my.ini", kConfig);
  // Here my.ini is the second document of a batch, with an entry in the summary. In the test of
  // single documents, setup.ini in the same place leads to no summary.
  const RunResult run = RunGlymora(dir, {"-q", "paper.chi", "my.ini"});
  EXPECT_EQ(run.exitCode, 65);
  EXPECT_FALSE(dir.Exists("my.TeX"));
  EXPECT_TRUE(dir.Exists("paper.TeX"));
  EXPECT_NE(SummaryLine(run.err, "my.ini").find("not a ChiWriter document"), std::string::npos)
      << run.err;
}

TEST(Archive, RecursiveMirrorsTheSubfoldersAndUpdateRedoesOnlyWhatChangedOrFailed) {
  ScratchDir dir;
  dir.Write("setup.ini", kConfig);
  // The names cover equal file names in different folders, an extension in capitals and a folder
  // that is itself named like a document.
  const char* const documents[] = {"archive/a.chi", "archive/sub/a.chi", "archive/sub/deep/B.CHI",
                                   "archive/x.chi/c.chi"};
  const char* const outputs[] = {"tex/a.TeX", "tex/sub/a.TeX", "tex/sub/deep/B.TeX",
                                 "tex/x.chi/c.TeX"};
  for (const char* document : documents) dir.Write(document, kDocument);
  dir.Write("archive/sub/empty.chi", "");
  const std::vector<std::string> args = {"-c", "setup.ini", "-r", "-u", "-d", "tex", "archive"};
  const RunResult first = RunGlymora(dir, args);
  // The empty document in sub fails while the other four are converted, so later runs have one
  // document without an output to compare with.
  EXPECT_EQ(first.exitCode, 65) << first.err;
  EXPECT_TRUE(first.err.starts_with("glymora: archive/sub/empty.chi: not a ChiWriter document"))
      << first.err;
  EXPECT_NE(first.err.find("5 documents: 4 converted, 0 with warnings, 1 failed\n"),
            std::string::npos)
      << first.err;
  for (const char* output : outputs) EXPECT_TRUE(dir.Exists(output)) << output;

  // Documents and configuration older than the outputs: only the failed one is redone.
  const auto now = fs::file_time_type::clock::now();
  // The times are set by hand, so the comparison does not depend on how fast the runs follow each
  // other: inputs at -100 s, outputs at -50 s.
  for (const char* document : documents) fs::last_write_time(dir / document, now - 100s);
  fs::last_write_time(dir / "setup.ini", now - 100s);
  for (const char* output : outputs) fs::last_write_time(dir / output, now - 50s);
  EXPECT_NE(RunGlymora(dir, args).err.find("5 documents: 0 converted, 0 with warnings, 1 failed, "
                                           "4 up to date\n"),
            std::string::npos);
  // The untouched time shows that the output was left alone, not written again with the same
  // content.
  EXPECT_EQ(fs::last_write_time(dir / outputs[0]), now - 50s);
  // A document changed since its output was written.
  fs::last_write_time(dir / documents[1], now - 10s);
  EXPECT_NE(RunGlymora(dir, args).err.find("5 documents: 1 converted, 0 with warnings, 1 failed, "
                                           "3 up to date\n"),
            std::string::npos);
  // sub/a.chi at -10 s is newer than its output at -50 s, so that output must now carry a later
  // time.
  EXPECT_GT(fs::last_write_time(dir / outputs[1]), now - 50s);
  // A changed configuration makes every output old.
  fs::last_write_time(dir / "setup.ini", now + 100s);
  // The configuration is dated in the future because sub/a.TeX was just rewritten, later than now;
  // a time of now would leave that output up to date.
  EXPECT_NE(RunGlymora(dir, args).err.find("5 documents: 4 converted, 0 with warnings, 1 failed\n"),
            std::string::npos);
}

TEST(Archive, TheProgressLineFitsANarrowTerminal) {
  ScratchDir dir;
  dir.Write("setup.ini", kConfig);
  // With its digit and extension each name has 54 characters, well over the 30 columns set below.
  const std::string name = "a-document-whose-name-is-longer-than-the-terminal";
  std::vector<std::string> args = {GLYMORA_BINARY, "-c", "setup.ini"};
  for (int i = 0; i < 3; ++i) {
    dir.Write(name + std::to_string(i) + ".chi", kDocument);
    args.push_back(name + std::to_string(i) + ".chi");
  }
  int master = -1, slave = -1;
  winsize size{};
  size.ws_row = 24;
  size.ws_col = 30;
  ASSERT_EQ(openpty(&master, &slave, nullptr, nullptr, &size), 0);
  const pid_t child = fork();
  if (child == 0) {
    // The folder is changed in the child, so the test process keeps its own while the relative
    // names still resolve.
    if (chdir(dir.Path().c_str()) != 0) _exit(126);
    dup2(open("/dev/null", O_RDONLY), 0);
    dup2(open("/dev/null", O_WRONLY), 1);
    // Standard error alone is the terminal; the progress line is written there.
    dup2(slave, 2);
    std::vector<char*> argv;
    for (const std::string& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
    argv.push_back(nullptr);
    char* env[] = {const_cast<char*>("LANG=C.UTF-8"), nullptr};
    execve(GLYMORA_BINARY, argv.data(), env);
    _exit(127);
  }
  // The parent must give up its copy of the slave side, or the read loop below would never see the
  // end after the child has exited.
  close(slave);
  std::string screen;
  char buffer[4096];
  // Reading comes before waitpid, because a child that fills the terminal's buffer would block.
  // Once the slave side is closed, read returns 0 or an error, and both end the loop.
  for (ssize_t got; (got = read(master, buffer, sizeof buffer)) > 0;) screen.append(buffer, got);
  int status = 0;
  waitpid(child, &status, 0);
  close(master);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << screen;
  // Each progress line is wiped by the next "\r\033[K" only when it took one row.
  size_t progressLines = 0;
  for (size_t at = 0; at < screen.size();) {
    const size_t next = screen.find("\r\033[K", at);
    const std::string piece = screen.substr(at, next == std::string::npos ? next : next - at);
    // A piece with a line break belongs to the final summary, and an empty one lies before the
    // first wipe or between two of them; what remains is a progress line.
    if (!piece.empty() && piece.find('\n') == std::string::npos) {
      ++progressLines;
      // At most 29 bytes, so the last column stays free and the cursor cannot wrap to a second
      // row.
      EXPECT_LT(piece.size(), 30u) << piece;
    }
    // The wipe sequence is four bytes long: carriage return, escape, bracket and K.
    at = next == std::string::npos ? screen.size() : next + 4;
  }
  EXPECT_EQ(progressLines, 3u) << screen;
}

TEST(Archive, AFolderWithoutDocumentsIsAMisuse) {
  ScratchDir dir;
  dir.Write("archive/notes.txt", "no document");
  // The -q run stands for the search without subfolders; it also shows that -q hides neither the
  // warning nor the error.
  for (const char* recursive : {"-q", "-r"}) {
    const RunResult run = RunGlymora(dir, {recursive, "archive"});
    EXPECT_EQ(run.exitCode, 64) << recursive;
    EXPECT_NE(
        run.err.find("glymora: archive: warning: no ChiWriter documents (.chi) in this folder"),
        std::string::npos)
        << run.err;
    EXPECT_TRUE(
        run.err.ends_with("glymora: no documents to convert\n"
                          "Try 'glymora --help' for more information.\n"))
        << run.err;
  }
}

}  // namespace
}  // namespace glymora::testing
