// Glymora - ChiWriter to LaTeX converter. GPL-2.0-or-later.
#pragma once

#include <array>
#include <bitset>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "config/font_table.h"
#include "config/ini_reader.h"
#include "core/item_array.h"
#include "core/short_string.h"
#include "output/preamble_sink.h"

namespace glymora {

// How the table question is answered: asked, or yes or no for every block.
enum class TableAnswer { kAsk, kYes, kNo };

// The global settings of one run; a later line of the file overrides an earlier one.
struct Settings {
  static constexpr size_t kMaxFontExt = 3;

  std::string FontDir;
  std::string FontExt = "sft";
  // The folder a relative FontDir stands in when it is not in the current
  // one: the configuration file's own (kept as found, not normalised).
  std::string FontBase;
  // OutputCode = utf8: the output in UTF-8 with LF line ends.
  bool OutputUtf8 = false;
  std::string EndText = "\xFE\\end{document}";
  int16_t RowDist = 5;
  int16_t ForeCol = 15;
  int16_t BackCol = 1;
  int16_t MathCol = 1;
  int16_t TabuPos = 6;
  int16_t BegRefr = 60;
  int16_t EndRefr = 80;
  // The output's longest line and the finished lines it holds back.
  int16_t LineLim = 70;
  int16_t SeeLins = 25;
  // Where every drawn block's screen goes as a PNG picture; empty: nowhere.
  std::string SnapDir;
  TableAnswer Tables = TableAnswer::kAsk;
  // LineEnds = author: a line the author ended with Enter ends in the output
  // too; join: lines run on, and only a line indented to TabuPos starts a
  // paragraph.
  bool AuthorLineEnds = true;
};

// A bracket, sign, wide symbol or accent: the font's own characters that draw
// it and the LaTeX text that stands for it.
struct SymbolItem {
  static constexpr size_t kMaxKeys = 10;
  static constexpr size_t kMaxText = 18;

  const FontMap* Font = nullptr;
  ShortString<kMaxKeys> Keys;
  ShortString<kMaxText> Text;
  int16_t Bracket = 0;  // 1 for a tall bracket
};

// The items in the order of the configuration file. They are added with
// Append only, which keeps the first keys that FindColumnSymbol rules
// columns out by.
class SymbolList : public ItemArray<SymbolItem> {
 public:
  SymbolList() : ItemArray<SymbolItem>(50) { keyIndex_.fill(-1); }

  void Append(const SymbolItem& item) {
    ItemArray<SymbolItem>::Append(item);
    if (!item.Keys.Empty()) firstKeys_.set(static_cast<unsigned char>(item.Keys[0]));
    for (const char key : item.Keys.View()) {
      const auto c = static_cast<unsigned char>(key);
      if (keyIndex_[c] < 0) keyIndex_[c] = static_cast<int16_t>(keyCount_++);
    }
  }
  // Whether some item's keys begin with c; an item with no keys begins with none.
  bool SomeItemStartsWith(unsigned char c) const { return firstKeys_.test(c); }
  const std::bitset<256>& FirstKeys() const { return firstKeys_; }
  // Each character that is a key of some item numbered from 0, -1 for the
  // others: the conversion keeps facts per key in a table of KeyCount.
  int KeyIndex(unsigned char c) const { return keyIndex_[c]; }
  int KeyCount() const { return keyCount_; }

 private:
  std::bitset<256> firstKeys_;
  std::array<int16_t, 256> keyIndex_;
  int keyCount_ = 0;
};

// Everything the configuration file decides, and the fonts it describes.
struct Configuration {
  glymora::Settings Settings;
  int16_t JobMode = 2;
  FontTable Fonts;
  SymbolList SignList;    // "brac" and "sign": searched down a column
  SymbolList WideList;    // "wide": searched along a row
  SymbolList AccentList;  // "acce"
};

// A setting's number: the first number in the text, rounded half away from
// zero; none when it lies outside the 16 bits that a setting holds.
std::optional<int16_t> SettingNumber(std::string_view value);

SymbolItem MakeSymbolItem(const FontMap* font, std::string value, int16_t bracket);

// Applies every line of the configuration file: the preamble's lines go to
// the sink as they are read, font sections become FontMaps, settings are stored.
void ReadConfiguration(IniReader& reader, Configuration& config, PreambleSink& preamble);

// Makes to, a configuration not read into yet, the same as from: fonts of its
// own (their texts shared, as they never change), the slots and the symbol
// lists pointing at them. A batch reads its configuration once and gives
// each document such a copy, which the document's font bindings change.
void CopyConfiguration(const Configuration& from, Configuration& to);

}  // namespace glymora
