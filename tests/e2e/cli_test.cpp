// Glymora - ChiWriter to LaTeX converter. GPL-2.0-or-later.
// The command line, its errors and the files it reads and writes.
#include <gtest/gtest.h>

#include "e2e/run_glymora.h"

namespace glymora::testing {
namespace {

// Starts the program in a scratch folder with given arguments and checks its exit code, its two
// output streams and the files it leaves there. The tests share no files: each makes its own
// ScratchDir, writes the inputs it needs, hands folder and arguments to RunGlymora and then looks
// at the folder again. For a document that cannot be opened or an output that cannot be created,
// the exit code is the errno value whose text ends the message.
const std::string kUsageUtf8 =
    "Преобразование файлов формата ChiWriter в формат LaTeX.\n"
    "Использование:\n"
    "  GLYMORA <chi-файл> <ini-файл параметров>\n"
    "Если второй аргумент не указан, берется glymora.ini.\n";

size_t FilesIn(const ScratchDir& dir) {
  size_t n = 0;
  for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(dir.Path())) ++n;
  return n;
}

TEST(CommandLine, NoParametersPrintsTheUsageAndTouchesNothing) {
  ScratchDir dir;
  const RunResult run = RunGlymora(dir, {});
  EXPECT_EQ(run.exitCode, 0);
  EXPECT_EQ(run.out, kUsageUtf8);
  EXPECT_EQ(run.err, "");
  EXPECT_EQ(FilesIn(dir), 0u);
}

TEST(CommandLine, UsageIsUtf8UnderTheCLocale) {
  // A C locale's shell stands on a UTF-8 terminal; code page 866 bytes go
  // only to a locale whose character set is code page 866.
  ScratchDir dir;
  // The empty string is the input for the run, passed so that the locale after it can be given.
  const RunResult run = RunGlymora(dir, {}, "", "C");
  EXPECT_EQ(run.out, kUsageUtf8);
}

TEST(CommandLine, MissingDocumentIsReportedAndNothingIsCreated) {
  ScratchDir dir;
  const RunResult run = RunGlymora(dir, {"paper.chi"});
  EXPECT_EQ(run.exitCode, 2);
  EXPECT_EQ(run.err, "glymora: cannot open 'paper.chi': No such file or directory\n");
  EXPECT_EQ(run.out, "");
  EXPECT_EQ(FilesIn(dir), 0u);
}

TEST(CommandLine, ADirectoryIsNoDocument) {
  ScratchDir dir;
  std::filesystem::create_directory(dir / "paper.chi");
  const RunResult run = RunGlymora(dir, {"paper.chi"});
  // Linux lets a directory be opened for reading and fails at the read, so a successful open alone
  // does not show that there is a document.
  EXPECT_EQ(run.exitCode, EISDIR);
  EXPECT_EQ(run.err, "glymora: cannot open 'paper.chi': Is a directory\n");
  EXPECT_FALSE(dir.Exists("paper.TeX"));
}

TEST(CommandLine, AnOutputThatCannotBeCreatedIsReported) {
  ScratchDir dir;
  dir.Write("paper.chi", ChiDocument("text\r\n"));
  std::filesystem::create_directory(dir / "paper.TeX");
  const RunResult run = RunGlymora(dir, {"paper.chi"});
  EXPECT_EQ(run.exitCode, EISDIR);
  EXPECT_EQ(run.err, "glymora: cannot create 'paper.TeX': Is a directory\n");
}

TEST(CommandLine, ADocumentIsNeverReplacedByItsOwnOutput) {
  ScratchDir dir;
  // The output takes the document's name with .TeX as its ending, so x.TeX would be written onto
  // itself.
  dir.Write("x.TeX", ChiDocument("precious\r\n"));
  const RunResult run = RunGlymora(dir, {"x.TeX"});
  EXPECT_EQ(run.exitCode, 1);
  EXPECT_NE(run.err.find("'x.TeX' would be replaced by its own output"), std::string::npos);
  EXPECT_EQ(dir.Read("x.TeX"), ChiDocument("precious\r\n"));
}

TEST(CommandLine, MissingConfigurationMeansDefaults) {
  ScratchDir dir;
  dir.Write("paper.chi", ChiDocument(""));
  const RunResult run = RunGlymora(dir, {"paper.chi", "nothere.ini"});
  EXPECT_EQ(run.exitCode, 0);
  EXPECT_EQ(run.out, kMemoryReport);
  // The line end before \end{document} belongs to the default closing text: a configured EndText,
  // as in the next test, replaces it too.
  EXPECT_EQ(dir.Read("paper.TeX"), "\r\n\\end{document}");
}

TEST(CommandLine, AThirdParameterMakesTheDefaultConfigurationCount) {
  ScratchDir dir;
  dir.Write("paper.chi", ChiDocument(""));
  dir.Write("Glymora.ini", "EndText = default ini");
  dir.Write("other.ini", "EndText = other ini");
  // With three parameters other.ini is passed over and Glymora.ini is read; the second run, with
  // two, reads other.ini and replaces the first run's output.
  EXPECT_EQ(RunGlymora(dir, {"paper.chi", "other.ini", "extra"}).exitCode, 0);
  EXPECT_EQ(dir.Read("paper.TeX"), "default ini");
  EXPECT_EQ(RunGlymora(dir, {"paper.chi", "other.ini"}).exitCode, 0);
  EXPECT_EQ(dir.Read("paper.TeX"), "other ini");
}

TEST(CommandLine, NamesAreFoundAsMsDosFoundThem) {
  ScratchDir dir;
  dir.Write("Sub/paper.chi", ChiDocument(""));
  dir.Write("Sub/Setup.INI", "EndText = found");
  const RunResult run = RunGlymora(dir, {"SUB\\PAPER.CHI", "sub\\setup.ini"});
  EXPECT_EQ(run.exitCode, 0) << run.err;
  // The output lies beside the document, named as the document was typed.
  EXPECT_EQ(dir.Read("Sub/PAPER.TeX"), "found");
}

TEST(CommandLine, OutputNamesTakeTheFirstDotOfTheFileName) {
  ScratchDir dir;
  dir.Write("a.d/x.chi", ChiDocument(""));
  dir.Write("A.B.CHI", ChiDocument(""));
  dir.Write("PAPER", ChiDocument(""));
  // The dots of a.d and of ./ belong to folders and do not count; A.B.CHI is cut at its first dot
  // to A, and PAPER, which has none, just gains the ending.
  for (const char* doc : {"a.d/x.chi", "./A.B.CHI", "PAPER"}) {
    EXPECT_EQ(RunGlymora(dir, {doc}).exitCode, 0) << doc;
  }
  EXPECT_TRUE(dir.Exists("a.d/x.TeX"));
  EXPECT_TRUE(dir.Exists("A.TeX"));
  EXPECT_TRUE(dir.Exists("PAPER.TeX"));
}

TEST(CommandLine, DamagedInputReadsWithoutACrash) {
  std::string garbage;
  // 7919 is odd, so 256 steps in a row give each byte value once; 20000 bytes hold 78 such rounds
  // and 32 bytes more.
  for (int i = 0; i < 20000; ++i) garbage += static_cast<char>((i * 7919) % 256);
  const std::string cases[] = {
      garbage,
      std::string(100000, 'x') + "\r\n" + std::string(300, '\\'),
      "no final line end",
      "lf\nonly\n\\+\nlines\n",
      std::string(5000, '\x1A'),
      std::string(4000, '\\'),
  };
  for (const std::string& doc : cases) {
    // A new folder for each document, or doc.TeX from the case before would satisfy the last
    // check.
    ScratchDir dir;
    // Behind the header, so that the damage reaches the conversion.
    dir.Write("doc.chi", kChiHeader + doc);
    dir.Write("Glymora.ini", "JobMode = 0\n" + garbage);
    const RunResult run = RunGlymora(dir, {"doc.chi"});
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(run.out, kMemoryReport);
    EXPECT_TRUE(dir.Exists("doc.TeX"));
  }
}

}  // namespace
}  // namespace glymora::testing
