// Glymora - ChiWriter to LaTeX converter. GPL-2.0-or-later.
// The sample paper and real ChiWriter documents, converted with the shipped
// configuration and compiled by a real LaTeX.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "core/cp866.h"
#include "e2e/pdflatex.h"
#include "e2e/run_glymora.h"

namespace glymora::testing {
namespace {

namespace fs = std::filesystem;

const fs::path kSamples = fs::path(GLYMORA_SOURCE_DIR) / "samples";
// Documents written by others, from the folder that the script names for the
// benchmark and compare-output too; the tests skip them where it is absent.
const fs::path kRealDocuments = [] {
  std::string folder;
  if (std::FILE* pipe = ::popen(GLYMORA_SOURCE_DIR "/scripts/realdocs-folder", "r")) {
    char buffer[4096];
    while (std::fgets(buffer, sizeof buffer, pipe) != nullptr) folder += buffer;
    ::pclose(pipe);
  }
  while (!folder.empty() && folder.back() == '\n') folder.pop_back();
  return fs::path(folder);
}();

// The shipped configurations: code page 866 output, and UTF-8 output.
const fs::path kCp866Config = kSamples / "Glymora.ini";
const fs::path kUtf8Config = fs::path(GLYMORA_BUILD_DIR) / "Glymora-utf8.ini";

// Converts a document beside a shipped configuration and its screen fonts,
// answering "y" when a block is offered as a table, and checks the LaTeX.
void ConvertAndCompile(const fs::path& document, const fs::path& configuration) {
  ScratchDir dir;
  const std::string name = document.filename().string();
  fs::copy_file(document, dir / name);
  fs::copy_file(configuration, dir / "Glymora.ini");
  if (fs::exists(fs::path(GLYMORA_BUILD_DIR) / "fonts")) {
    fs::create_directory_symlink(fs::path(GLYMORA_BUILD_DIR) / "fonts", dir / "fonts");
  }
  const RunResult run = RunGlymora(dir, {name}, std::string(100, 'y'));
  ASSERT_EQ(run.exitCode, 0) << name << ": " << run.err;
  EXPECT_EQ(run.out, kMemoryReport) << name;
  const std::string tex = fs::path(name).replace_extension(".TeX").string();
  const std::string latex = dir.Read(tex);
  ASSERT_NE(latex.find("\\begin{document}"), std::string::npos) << name;
  EXPECT_TRUE(latex.ends_with("\\end{document}")) << name;
  if (configuration == kUtf8Config) {
    // Valid UTF-8 of code page 866 characters only, with no CR.
    EXPECT_EQ(Cp866ToUtf8(Utf8ToCp866(latex)), latex) << name;
    EXPECT_EQ(latex.find('\r'), std::string::npos) << name;
  }
  ASSERT_TRUE(HavePdfLatex()) << "pdflatex is not installed (scripts/setup installs it)";
  std::string error;
  EXPECT_EQ(CompileTwice(dir, tex, error), 0) << name << error;
  EXPECT_TRUE(dir.Exists(fs::path(name).replace_extension(".pdf").string())) << name;
}

// Converts a small document with the shipped configuration, compiles it and
// gives the text of the PDF as pdftotext reads it.
std::string PrintedText(const std::string& document) {
  ScratchDir dir;
  dir.Write("small.chi", document + "\x1A");
  fs::copy_file(kSamples / "Glymora.ini", dir / "Glymora.ini");
  const RunResult run = RunGlymora(dir, {"small.chi"}, kNullInput);
  EXPECT_EQ(run.exitCode, 0) << run.err;
  std::string error;
  EXPECT_EQ(CompileTwice(dir, "small.TeX", error), 0) << error;
  const std::string command =
      "cd '" + dir.Path().string() + "' && pdftotext -enc UTF-8 small.pdf small.txt 2>/dev/null";
  EXPECT_EQ(std::system(command.c_str()), 0) << "pdftotext (poppler-utils) is needed";
  return dir.Exists("small.txt") ? dir.Read("small.txt") : "";
}

TEST(RealDocuments, NumbersThatNameNoEquationPrintAsTyped) {
  ASSERT_TRUE(HavePdfLatex()) << "pdflatex is not installed (scripts/setup installs it)";
  const std::string text = PrintedText(
      "\\U1STANDARD\r\n\\U4MATHI\r\n\\U5MATHII\r\n"
      "\\1Born (1967), see (2).\r\n"
      "                 \\4x  =  y                                           \\1(2)\r\n"
      "\\1and (2) again.\r\n");
  EXPECT_NE(text.find("Born (1967), see (1)."), std::string::npos) << text;
  EXPECT_NE(text.find("and (1) again"), std::string::npos) << text;
  EXPECT_EQ(text.find("?"), std::string::npos) << text;
}

TEST(RealDocuments, AccentedLettersOfTheLatinFontsPrintAsTheLetters) {
  ASSERT_TRUE(HavePdfLatex()) << "pdflatex is not installed (scripts/setup installs it)";
  // Code page 437 bytes as ChiWriter's Latin fonts hold them.
  const std::string text = PrintedText(
      "\\U1STANDARD\r\n\\U2ITALIC\r\n\\U33D\r\n"
      "\\1Rodr\xA1guez Garc\xA1"
      "a, M\x81ller, \x80"
      "a, \xA8"
      "a\xA4o?, \xE1, \x86\x91\x93\xA4\r\n"
      "\\2Espa\xA4ol \\3Heading\r\n");
  EXPECT_NE(text.find("Rodríguez García, Müller, Ça, ¿año?"), std::string::npos) << text;
  EXPECT_NE(text.find("ß, åæôñ"), std::string::npos) << text;
  EXPECT_NE(text.find("Español Heading"), std::string::npos) << text;
}

TEST(RealDocuments, TheSamplePaperCompiles) {
  ConvertAndCompile(kSamples / "paper.chi", kCp866Config);
  ConvertAndCompile(kSamples / "paper.chi", kUtf8Config);
}

TEST(RealDocuments, DocumentsWrittenByOthersCompile) {
  ASSERT_FALSE(kRealDocuments.empty()) << "scripts/realdocs-folder named no folder";
  if (!fs::is_directory(kRealDocuments)) GTEST_SKIP() << kRealDocuments << " is absent";
  int documents = 0;
  for (const auto& entry : fs::directory_iterator(kRealDocuments)) {
    if (entry.path().extension() != ".chi") continue;
    ConvertAndCompile(entry.path(), kCp866Config);
    ConvertAndCompile(entry.path(), kUtf8Config);
    ++documents;
  }
  EXPECT_GT(documents, 0);
}

}  // namespace
}  // namespace glymora::testing
