// Glymora - ChiWriter to LaTeX converter. GPL-2.0-or-later.
// Small documents converted through the whole pipeline in memory.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "config/key_mapping.h"
#include "convert/region.h"
#include "fakes.h"

namespace glymora::testing {

// A font section's keys that show themselves, then the rest of the section.
inline std::string Identity(const std::string& row) { return IdentityKeys() + row; }

// Fonts 1 to 6 of the test documents: three text fonts, a mathematical font,
// a line font whose "-" and "=" draw the single and the double rule, and a
// mathematical font that holds the symbols a test gives it.
inline std::string TestFonts(const std::string& symbols = "") {
  return "EndText = <end>\n"
         "LineLim = 250\n"
         "[SYSTEM]\n" +
         Identity("") + "[TEXT]\n" +
         Identity("comm = \\rm\n& = \\&\nq = $\\theta$\nw = @\\omega@\n") + "[ITAL]\n" +
         Identity("comm = \\it\n") + "[BOLD]\n" + Identity("comm = \\bf\n") + "[MATH]\n" +
         Identity("math = 1\na = \\alpha\nacce = ^ \\hat\nacce = ~ \\vec\n") +
         "[LINE]\nAK = `1234567890\xC4\xCD\\qwertyuiop[]asdfghjkl;'zxcvbnm,./\x7F\n"
         "[SYMB]\n" +
         Identity("math = 1\n" + symbols);
}

// Fonts 7 and 8, for roots: a drawing font whose characters draw bars, and a
// mathematical font whose key v is the radical sign 0xFB. A document binds
// them with the lines of kRootBindings.
inline std::string RootFonts() {
  return "[DRAW]\n" + Identity("draw = 1\n") + "[ROOT]\n" + Identity("math = 1\n") +
         "AK = `1234567890-=\\qwertyuiop[]asdfghjkl;'zxc\xFB"
         "bnm,./\x7F\n";
}

inline const std::string kRootBindings[] = {"\\U7DRAW", "\\U8ROOT"};

// Font 7 for tables: a drawing font whose "-", "=", "+" and "|" keys draw
// box characters. A document binds it with the line "\\U7GRID".
inline const std::string kGridFont =
    "[GRID]\ndraw = 1\n"
    "AK = `1234567890\xC4\xCD\\qwertyuiop[]asdfghjkl;'zxcvbnm,./\x7F\n"
    "BK = ~!@#$%^&*()_\xC5\xB3QWERTYUIOP{}ASDFGHJKL:\"ZXCVBNM<>?\x7F\n";

inline const std::string kFontNames[] = {"TEXT", "ITAL", "BOLD", "MATH", "LINE", "SYMB"};

// The lines that bind the six test fonts to their slots.
inline std::vector<std::string> BindingLines() {
  std::vector<std::string> lines;
  for (int slot = 1; slot <= 6; ++slot) {
    lines.push_back("\\U" + std::to_string(slot) + kFontNames[slot - 1]);
  }
  return lines;
}

inline std::string Bindings() {
  std::string lines;
  for (const std::string& line : BindingLines()) lines += line + "\n";
  return lines;
}

// Converts the lines (bound to the test fonts) and gives the LaTeX file.
// symbols go into font 6; moreIni follows the fonts. No key is ever typed.
inline std::string ConvertLines(const std::vector<std::string>& lines,
                                const std::string& symbols = "", const std::string& moreIni = "") {
  std::string document = Bindings();
  for (const std::string& line : lines) document += line + "\n";
  QueuedKeys noKeys;
  return ConvertInMemory(document, TestFonts(symbols) + moreIni, noKeys);
}

// One block of the test fonts, mapped, with a Region over all of it, for
// the helpers that can be wrong on their own.
class BlockFixture {
 public:
  explicit BlockFixture(const std::vector<std::string>& lines, const std::string& symbols = "")
      : writer_(out_.File(), 25, 70), context_{block_, config_} {
    IniReader reader(TextFileReader::FromMemory(TestFonts(symbols)));
    ReadConfiguration(reader, config_, writer_);
    for (int slot = 1; slot <= 6; ++slot) {
      config_.Fonts.Slots[static_cast<size_t>(slot)] = config_.Fonts.FindMap(kFontNames[slot - 1]);
    }
    for (const std::string& line : lines) block_.AddTextLine(line);
    MapKeys(config_.Fonts, block_);
  }

  Region MakeRegion(int baseRow) {
    return Region(Rect{1, block_.Count(), 1, block_.LongestLine()}, baseRow, context_);
  }
  Configuration& Config() { return config_; }

 private:
  MemoryOutput out_;
  TexWriter writer_;
  Configuration config_;
  Block block_;
  ConversionContext context_;
};

}  // namespace glymora::testing
