// Glymora - ChiWriter to LaTeX converter. GPL-2.0-or-later.
// Every option that --help names is described in the README and the manual
// page too, so that the three do not drift apart.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>

#include "e2e/run_glymora.h"

namespace glymora::testing {
namespace {

std::string SourceFile(const std::string& name) {
  std::ifstream file(std::filesystem::path(GLYMORA_SOURCE_DIR) / name, std::ios::binary);
  std::stringstream text;
  text << file.rdbuf();
  return text.str();
}

// The long options at the start of the help's lines: "  -c, --config=FILE".
std::set<std::string> HelpOptions(const std::string& help) {
  std::set<std::string> names;
  std::istringstream lines(help);
  for (std::string line; std::getline(lines, line);) {
    if (!line.starts_with("  -") && !line.starts_with("      --")) continue;
    const size_t at = line.find("--");
    if (at == std::string::npos || at > 8) continue;
    const size_t end = line.find_first_of("= ", at);
    names.insert(line.substr(at + 2, end - at - 2));
  }
  return names;
}

TEST(OptionDocs, EveryOptionOfTheHelpIsInTheReadmeAndTheManualPage) {
  ScratchDir dir;
  const RunResult help = RunGlymora(dir, {"--help"});
  ASSERT_EQ(help.exitCode, 0);
  const std::set<std::string> names = HelpOptions(help.out);
  for (const char* expected : {"config", "output-dir", "recursive", "update", "report", "jobs"}) {
    EXPECT_EQ(names.count(expected), 1u) << expected;
  }
  const std::string readme = SourceFile("README.md");
  const std::string manual = SourceFile("docs/glymora.1");
  for (const std::string& name : names) {
    EXPECT_NE(readme.find("`--" + name), std::string::npos) << "README lacks --" << name;
    std::string escaped;  // the manual page writes each '-' as "\-"
    for (const char c : name) escaped += c == '-' ? std::string("\\-") : std::string(1, c);
    EXPECT_NE(manual.find("\\-\\-" + escaped), std::string::npos) << "man page lacks --" << name;
  }
}

}  // namespace
}  // namespace glymora::testing
