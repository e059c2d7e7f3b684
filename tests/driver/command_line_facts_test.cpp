// Glymora - ChiWriter to LaTeX converter. GPL-2.0-or-later.
// The options and exit codes are written by hand in three places for three
// readers: the help text, the README and the manual page. Each must name
// exactly what the parser and exit_codes.h know.
#include <gtest/gtest.h>

#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <string>

#include "driver/exit_codes.h"
#include "driver/options.h"

namespace glymora {
namespace {

using Names = std::set<std::string>;

std::string ReadSource(const std::string& name) {
  std::ifstream in(std::string(GLYMORA_SOURCE_DIR) + "/" + name, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// The part of text from the first line that starts with from up to the next
// line that starts with to (or the end).
std::string Part(const std::string& text, const std::string& from, const std::string& to) {
  const size_t start = text.find("\n" + from);
  if (start == std::string::npos) return "";
  const size_t end = text.find("\n" + to, start + from.size() + 1);
  return text.substr(start, end == std::string::npos ? std::string::npos : end - start);
}

Names Matches(const std::string& text, const std::string& pattern) {
  Names found;
  const std::regex re(pattern);
  for (auto it = std::sregex_iterator(text.begin(), text.end(), re); it != std::sregex_iterator();
       ++it) {
    found.insert((*it)[1].str());
  }
  return found;
}

// "--name" for every long option and "-x" for every short one.
Names OptionSpellings(const std::string& text) {
  Names names = Matches(text, R"((--[a-z][a-z-]*))");
  for (const std::string& s : Matches(text, R"((?:^|[^-\w])(-[a-zA-Z])\b)")) names.insert(s);
  return names;
}

TEST(CommandLineFacts, HelpReadmeAndManualNameEveryOptionAndExitCode) {
  Names options;
  for (const KnownOption& o : KnownOptions()) {
    options.insert("--" + o.Long);
    if (o.Short != '\0') options.insert(std::string("-") + o.Short);
  }
  Names codes;
  for (const int code : kDescribedExitCodes) codes.insert(std::to_string(code));

  const std::string help = HelpText();
  const size_t exitStatus = help.find("Exit status:");
  ASSERT_NE(exitStatus, std::string::npos);
  // The help's option lines begin with blanks and a dash; its exit codes
  // begin the items of the exit status.
  std::string helpOptions;
  std::istringstream lines(help.substr(0, exitStatus));
  for (std::string line; std::getline(lines, line);) {
    // The option's words end where two blanks part them from the meaning.
    const size_t dash = line.find_first_not_of(' ');
    if (dash != std::string::npos && dash <= 6 && line[dash] == '-') {
      helpOptions += line.substr(0, line.find("  ", dash)) + "\n";
    }
  }
  EXPECT_EQ(OptionSpellings(helpOptions), options) << "the help text";
  EXPECT_EQ(Matches(help.substr(exitStatus), R"((?:: |; |\n)(\d+) )"), codes) << "the help text";

  // The README's option table and its table of exit codes.
  const std::string readme = ReadSource("README.md");
  std::string readmeOptions;
  std::istringstream rows(Part(readme, "## Command line", "##"));
  for (std::string row; std::getline(rows, row);) {
    if (row.starts_with("| `-")) readmeOptions += row.substr(0, row.find(" | ")) + "\n";
  }
  EXPECT_EQ(OptionSpellings(readmeOptions), options) << "README.md";
  EXPECT_EQ(Matches(Part(readme, "### Exit codes", "##"), R"(\n\| (\d+) \|)"), codes)
      << "README.md";

  // The manual page writes a dash as "\-"; each entry's first line follows .TP.
  const std::string manual = ReadSource("docs/glymora.1");
  std::string manualOptions;
  std::istringstream entries(Part(manual, ".SH OPTIONS", ".SH"));
  bool entry = false;
  for (std::string line; std::getline(entries, line); entry = line == ".TP") {
    if (entry) manualOptions += std::regex_replace(line, std::regex(R"(\\-)"), "-") + "\n";
  }
  EXPECT_EQ(OptionSpellings(manualOptions), options) << "docs/glymora.1";
  EXPECT_EQ(Matches(Part(manual, ".SH EXIT STATUS", ".SH"), R"(\.TP\n\.B (\d+)\n)"), codes)
      << "docs/glymora.1";
}

}  // namespace
}  // namespace glymora
