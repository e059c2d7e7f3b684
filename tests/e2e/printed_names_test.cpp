// Glymora - ChiWriter to LaTeX converter. GPL-2.0-or-later.
// Names that hold terminal control sequences, as an archive from elsewhere
// may: every message, warning and summary shows them escaped.
#include <gtest/gtest.h>

#include <filesystem>

#include "core/escape.h"
#include "e2e/run_glymora.h"

namespace glymora::testing {
namespace {

namespace fs = std::filesystem;

// Sets the window's title, clears the screen, turns the text red.
const std::string kHostile = "x\033]0;OWNED\a\033[2J\033[31m";
// The same name as the messages must print it: the escape byte becomes the four characters \033
// and the bell becomes \a, while printable parts such as ]0;OWNED stay as they are. Change it
// together with kHostile.
const std::string kShown = "x\\033]0;OWNED\\a\\033[2J\\033[31m";

// The cases share one folder and compare the whole of standard error, so a change in the wording
// of a message fails here too.
TEST(PrintedNames, ControlCharactersInNamesReachNoTerminal) {
  ScratchDir dir;
  dir.Write("ok.chi", "\\1cw 3.16\r\nok\r\n\x1A");
  dir.Write(kHostile + ".chi", "\\1cw 3.16\r\n\\U1NOSUCH\r\nok\r\n\x1A");
  // The link exists but its target does not, so opening it fails with "No such file or directory"
  // although the folder lists the name.
  fs::create_symlink("/nonexistent", dir / (kHostile + "-gone.chi"));
  const struct {
    std::vector<std::string> args;
    std::string err;
  } cases[] = {
      {{"-q", kHostile + "-gone.chi"},
       "glymora: cannot open '" + kShown + "-gone.chi': No such file or directory\n"},
      {{"-q", "-v", kHostile + ".chi"},
       "glymora: " + kShown +
           ".chi: no configuration\n"
           "glymora: " +
           kShown +
           ".chi:2: warning: font NOSUCH is not described in the "
           "configuration; its keys are written as typed\n"
           "glymora: " +
           kShown +
           ".chi: warning: no configuration file found (Glymora.ini here or "
           "beside the document, $XDG_CONFIG_HOME/glymora, the installed share/glymora); the "
           "defaults gave no preamble\n"},
      {{"-q", "-c", kHostile + ".ini", "ok.chi"},
       "glymora: cannot open '" + kShown + ".ini': No such file or directory\n"},
      {{"-q", "-j", "1", "ok.chi", kHostile + "-gone.chi"},
       "glymora: ok.chi: warning: no configuration file found (Glymora.ini here or beside the "
       "document, $XDG_CONFIG_HOME/glymora, the installed share/glymora); the defaults gave no "
       "preamble\n"
       "glymora: cannot open '" +
           kShown +
           "-gone.chi': No such file or directory\n"
           "2 documents: 0 converted, 1 with warnings, 1 failed\n"
           "  " +
           kShown + "-gone.chi: cannot open '" + kShown +
           "-gone.chi': No such file or directory\n"
           "  with warnings, the worst first:\n"
           "    ok.chi: other\n"},
  };
  for (const auto& c : cases) {
    const RunResult run = RunGlymora(dir, c.args, kNullInput);
    // The failure text escapes the name as well, or a failing test would itself send the control
    // bytes to the terminal.
    EXPECT_EQ(run.err, c.err) << EscapeControls(c.args.back());
    // This holds apart from the expected texts: a raw escape or bell byte fails even if it was
    // copied into one of them.
    EXPECT_EQ(run.err.find_first_of("\033\a"), std::string::npos) << EscapeControls(c.args.back());
  }
}

}  // namespace
}  // namespace glymora::testing
