// Glymora - ChiWriter to LaTeX converter. GPL-2.0-or-later.
#include "core/escape.h"

#include <gtest/gtest.h>

namespace glymora {
namespace {

TEST(EscapeControls, ControlCharactersBecomeEscapesAndNothingElseChanges) {
  const std::pair<std::string, std::string> cases[] = {
      {"paper.chi", "paper.chi"},
      {"SUB\\PAPER.CHI", "SUB\\PAPER.CHI"},  // a backslash is a folder, not an escape
      {"x\033]0;OWNED\a\033[2J.chi", "x\\033]0;OWNED\\a\\033[2J.chi"},
      {"\b\t\n\v\f\r", "\\b\\t\\n\\v\\f\\r"},
      {std::string("a\0b", 3), "a\\000b"},
      {"\x1f\x7f", "\\037\\177"},
      {"\xC2\x9B"
       "2J",
       "\\302\\2332J"},                                  // CSI as a C1 control in UTF-8
      {"caf\xC3\xA9 \xD0\x96", "caf\xC3\xA9 \xD0\x96"},  // letters of UTF-8 stay
      {"caf\xE9 \xC2", "caf\xE9 \xC2"},                  // as do bytes of other codes
  };
  for (const auto& [text, escaped] : cases) EXPECT_EQ(EscapeControls(text), escaped) << escaped;
}

}  // namespace
}  // namespace glymora
