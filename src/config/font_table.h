// Glymora - ChiWriter to LaTeX converter. GPL-2.0-or-later.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "document/block.h"

namespace glymora {

class FontTable;

// Positions of the PC keyboard: 1 to 48 unshifted, 49 to 96 shifted.
inline constexpr int kKeyPositions = 96;
// The character shown for a key that a font has no character for.
inline constexpr unsigned char kNoCharacter = 176;

// What one font makes of each of the 256 byte values a key may be, found once
// from its keyboard rows and texts: the mapping of a cell is a look or two.
struct KeyTable {
  std::array<unsigned char, 256> Char;  // the character shown (ScreenChar)
  // Prints nothing: no character, no text, not a blank, not a drawing font.
  std::array<bool, 256> Unmapped;
  // What a reader of document lines cannot copy through Char: the escape
  // character, the page end, and the keys that print nothing.
  std::array<bool, 256> Stop;
  std::array<const std::string*, 256> Text;  // the LaTeX text (Replacement)
  // Some text is set as mathematics, wrapped in "$" or "@".
  bool MathText = false;
  // The cell a key typed in the font is once mapped, its font byte left 0,
  // for a reader that ORs the font in (ReadMappedLine); 0 where Stop is set,
  // and for the key 0 of a font that no FontMap describes.
  std::array<uint32_t, 256> CellWord;
};

// One font's description from the configuration file.
class FontMap {
 public:
  static constexpr size_t kMaxName = 8;
  static constexpr size_t kMaxComment = 30;

  FontMap(const FontTable& table, std::string_view name);
  ~FontMap();
  FontMap(const FontMap&) = delete;
  FontMap& operator=(const FontMap&) = delete;

  void SetKeyRow(std::string_view row, std::string_view chars);
  void SetKey(char ch, std::string_view text);
  void CopyFrom(const FontMap* base);

  // What the font makes of a typed key; inline, as every cell of a block
  // asks once.
  inline unsigned char ScreenChar(unsigned char key) const;
  inline const std::string* Replacement(unsigned char key) const;
  // Both for every key at once, made on first use after the keys last
  // changed through the setters (the fields below, Draw too, are only
  // written while the configuration is read).
  const KeyTable& Keys() const {
    if (!keys_) BuildKeys();
    return *keys_;
  }

  // The font's character and text at keyboard position p (1-based).
  char KeyChar(int p) const { return KeyChars[static_cast<size_t>(p - 1)]; }
  const std::string* Text(int p) const { return Texts[static_cast<size_t>(p - 1)].get(); }

  std::string Name;
  bool Math = false;
  bool Draw = false;
  std::string Comment;
  std::string KeyChars = std::string(kKeyPositions, '\0');
  // Texts never change once set: a font copied from a base shares them.
  std::array<std::shared_ptr<const std::string>, kKeyPositions> Texts;
  // Keys above 0x7F, which stand on no keyboard position: the texts of those
  // that the font holds (the accented letters of a Latin font, say).
  std::array<std::shared_ptr<const std::string>, 128> HighTexts;
  const FontTable& Table;

 private:
  void SetKey(char ch, const std::shared_ptr<const std::string>& text);
  void BuildKeys() const;

  // Held apart: most sections of a large configuration are never bound.
  mutable std::unique_ptr<KeyTable> keys_;
};

// Binds font numbers to font descriptions and holds the keyboard layout.
class FontTable {
 public:
  FontTable();

  // Takes ownership; the newest map is found first by FindMap.
  FontMap& AddMap(std::unique_ptr<FontMap> map);
  // Every FontMap, the oldest first.
  const std::vector<std::unique_ptr<FontMap>>& Maps() const { return maps_; }
  FontMap* FindMap(std::string name) const;
  // Keyboard position of a character, 0 when it is not on the keyboard.
  int KeyPosition(unsigned char ch) const { return Reverse[ch]; }

  // The keys of a font that no FontMap describes: each stays as typed.
  static const KeyTable& AsTyped();

  FontMap* Slot(int font) const {
    return font >= 0 && font <= kFontSlots ? Slots[static_cast<size_t>(font)] : nullptr;
  }
  // The LaTeX text of a cell that MapKeys read, null when its font's
  // description gives its key none.
  const std::string* TextOf(const Cell& cell) const {
    return cell.Mapped ? Slots[static_cast<size_t>(cell.Font)]->Keys().Text[cell.Key] : nullptr;
  }

  std::array<FontMap*, kFontSlots + 1> Slots{};  // not owned
  static constexpr std::string_view Layout =
      "`1234567890-=\\qwertyuiop[]asdfghjkl;'zxcvbnm,./ "
      "~!@#$%^&*()_+|QWERTYUIOP{}ASDFGHJKL:\"ZXCVBNM<>? ";
  std::array<unsigned char, 256> Reverse{};

 private:
  std::vector<std::unique_ptr<FontMap>> maps_;  // oldest first
};

inline unsigned char FontMap::ScreenChar(unsigned char key) const {
  if (key >= 0x80 && HighTexts[key - 0x80]) return key;
  const int p = Table.KeyPosition(key);
  if (p == 0 || KeyChar(p) == '\0') return kNoCharacter;
  return static_cast<unsigned char>(KeyChar(p));
}

inline const std::string* FontMap::Replacement(unsigned char key) const {
  if (key >= 0x80 && HighTexts[key - 0x80]) return HighTexts[key - 0x80].get();
  const int p = Table.KeyPosition(key);
  return p == 0 ? nullptr : Text(p);
}

}  // namespace glymora
