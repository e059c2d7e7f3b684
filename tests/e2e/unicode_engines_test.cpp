// Glymora - ChiWriter to LaTeX converter. GPL-2.0-or-later.
// The shipped configuration for XeLaTeX and LuaLaTeX: every document compiles
// under each engine, and its PDF holds the letters that pdflatex's holds,
// those of Cyrillic words in formulas included.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>

#include "e2e/run_glymora.h"

namespace glymora::testing {
namespace {

namespace fs = std::filesystem;

const fs::path kRealDocuments = [] {
  const char* folder = std::getenv("GLYMORA_REALDOCS");
  if (folder != nullptr && *folder != '\0') return fs::path(folder);
  return fs::path(GLYMORA_SOURCE_DIR) / ".." / "shared" / "realdocs";
}();

// Cyrillic words on the half line above another ("Пульс" in quotation marks,
// typed in the RUSSIAN font of the shipped configuration): a superscript of
// Cyrillic letters and text symbols.
const std::string kScriptDocument =
    "\\1cw 3.16\r\n\\U1STANDARD\r\n\\U%RUSSIAN\r\n\\+\\ \\ \\ \\ \\1\"\\%Gekmc\\1\"\r\n"
    "\\%Rk.x\r\n\\-\r\n\\%ckjdj \\1(x + y)\r\n\x1A";

std::string ReadAll(const fs::path& path) {
  std::ifstream file(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

bool Have(const std::string& tool) {
  return std::system(("command -v " + tool + " >/dev/null 2>&1").c_str()) == 0;
}

// The letters of the PDF's text by count, whatever the lines and pages: the
// page's edges are no limit, as a line may run past them.
std::map<char32_t, int> Letters(const fs::path& pdf) {
  const fs::path text = pdf.string() + ".txt";
  const std::string command =
      "pdftotext -x 0 -y 0 -W 5000 -H 5000 '" + pdf.string() + "' '" + text.string() + "'";
  EXPECT_EQ(std::system(command.c_str()), 0) << command;
  std::map<char32_t, int> letters;
  const std::string bytes = ReadAll(text);
  for (size_t i = 0; i < bytes.size();) {
    const unsigned char c = static_cast<unsigned char>(bytes[i]);
    const int length = c < 0x80 ? 1 : c < 0xE0 ? 2 : c < 0xF0 ? 3 : 4;
    char32_t code = length == 1 ? c : c & (0x3F >> (length - 1));
    for (int k = 1; k < length && i + static_cast<size_t>(k) < bytes.size(); ++k) {
      code = (code << 6) | (static_cast<unsigned char>(bytes[i + static_cast<size_t>(k)]) & 0x3F);
    }
    i += static_cast<size_t>(length);
    // The engines' fonts set "fi" and its kin as one glyph.
    static const std::map<char32_t, std::u32string> kLigatures = {
        {0xFB00, U"ff"}, {0xFB01, U"fi"}, {0xFB02, U"fl"}, {0xFB03, U"ffi"}, {0xFB04, U"ffl"}};
    const auto ligature = kLigatures.find(code);
    if (ligature != kLigatures.end()) {
      for (const char32_t letter : ligature->second) ++letters[letter];
    } else if ((code >= 'A' && code <= 'Z') || (code >= 'a' && code <= 'z') ||
               (code >= 0xC0 && code <= 0x24F && code != 0xD7 && code != 0xF7) ||
               (code >= 0x400 && code <= 0x4FF)) {
      ++letters[code];
    }
  }
  return letters;
}

// Converts the documents of dir/docs with the configuration into dir/NAME and
// compiles each output there with the engine; gives the outputs' stems.
std::vector<std::string> ConvertAndCompile(const ScratchDir& dir, const std::string& name,
                                           const fs::path& configuration,
                                           const std::string& engine) {
  const RunResult run = RunGlymora(
      dir, {"-q", "--tables=yes", "-c", configuration.string(), "-d", name, "docs"}, kNullInput);
  EXPECT_NE(run.err.find(", 0 failed"), std::string::npos) << run.err;
  // Every output at once, each in its own engine; any failure fails the lot.
  dir.Write(name + ".sh", "cd '" + (dir / name).string() + "' || exit 1\nfor f in *.TeX; do " +
                              engine + " -interaction=nonstopmode -halt-on-error \"$f\" " +
                              ">/dev/null 2>&1 & done\nstatus=0\nfor job in $(jobs -p); do " +
                              "wait $job || status=1; done\nexit $status\n");
  EXPECT_EQ(std::system(("bash '" + (dir / (name + ".sh")).string() + "'").c_str()), 0)
      << engine << " failed in " << name;
  std::vector<std::string> stems;
  for (const auto& entry : fs::directory_iterator(dir / name)) {
    if (entry.path().extension() == ".TeX") stems.push_back(entry.path().stem().string());
  }
  std::sort(stems.begin(), stems.end());
  return stems;
}

class UnicodeEngines : public ::testing::TestWithParam<std::string> {};

TEST_P(UnicodeEngines, EveryDocumentCompilesWithTheLettersOfPdflatex) {
  const std::string engine = GetParam();
  ASSERT_TRUE(Have(engine)) << engine << " is not installed (scripts/setup installs it)";
  ASSERT_TRUE(Have("pdflatex") && Have("pdftotext")) << "scripts/setup installs TeX and poppler";
  const fs::path unicode = fs::path(GLYMORA_BUILD_DIR) / "Glymora-unicode.ini";
  ASSERT_TRUE(fs::exists(unicode)) << "the build makes " << unicode;
  ScratchDir dir;
  dir.Write("docs/script.chi", kScriptDocument);
  if (fs::is_directory(kRealDocuments)) {
    for (const auto& entry : fs::directory_iterator(kRealDocuments)) {
      if (entry.path().extension() == ".chi") {
        fs::copy_file(entry.path(), dir / "docs" / entry.path().filename());
      }
    }
  }
  const std::vector<std::string> reference = ConvertAndCompile(
      dir, "pdflatex", fs::path(GLYMORA_SOURCE_DIR) / "samples/Glymora.ini", "pdflatex");
  const std::vector<std::string> stems = ConvertAndCompile(dir, engine, unicode, engine);
  EXPECT_EQ(stems, reference);
  for (const std::string& stem : stems) {
    const std::string log = ReadAll(dir / engine / (stem + ".log"));
    EXPECT_EQ(log.find("Missing character"), std::string::npos) << stem << " under " << engine;
    EXPECT_EQ(Letters(dir / engine / (stem + ".pdf")), Letters(dir / "pdflatex" / (stem + ".pdf")))
        << stem << " under " << engine;
  }
  // The superscript's Cyrillic word is there, in quotation marks.
  EXPECT_NE(dir.Read(engine + "/script.TeX").find("$^{\\textquotedbl{}Пульс\\textquotedbl{}}$"),
            std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(Engines, UnicodeEngines, ::testing::Values("xelatex", "lualatex"));

}  // namespace
}  // namespace glymora::testing
