// Glymora - ChiWriter to LaTeX converter. GPL-2.0-or-later.
#include "config/font_table.h"

#include <bit>

#include "core/text.h"

namespace glymora {

static_assert(FontTable::Layout.size() == kKeyPositions);

FontMap::FontMap(const FontTable& table, std::string_view name)
    : Name(CutTo(name, kMaxName)), Table(table) {}

FontMap::~FontMap() = default;

void FontMap::SetKeyRow(std::string_view row, std::string_view chars) {
  int first = 0;
  if (row == "AK") {
    first = 1;
  } else if (row == "BK") {
    first = 49;
  } else {
    return;
  }
  const size_t n = chars.size() < 48 ? chars.size() : 48;
  keys_.reset();
  for (size_t i = 0; i < n; ++i) {
    // 127 stands for a blank that the configuration file could not keep.
    KeyChars[static_cast<size_t>(first - 1) + i] = chars[i] == '\x7F' ? ' ' : chars[i];
  }
}

void FontMap::SetKey(char ch, std::string_view text) {
  SetKey(ch, std::make_shared<const std::string>(text));
}

void FontMap::SetKey(char ch, const std::shared_ptr<const std::string>& text) {
  keys_.reset();
  bool onKeyboard = false;
  // Every position that holds the character, found by find (memchr).
  for (size_t p = KeyChars.find(ch); p != std::string::npos; p = KeyChars.find(ch, p + 1)) {
    Texts[p] = text;
    onKeyboard = true;
  }
  // A character above 0x7F that no key position holds is a key of its own.
  const auto byte = static_cast<unsigned char>(ch);
  if (!onKeyboard && byte >= 0x80) HighTexts[byte - 0x80] = text;
}

void FontMap::CopyFrom(const FontMap* base) {
  if (base == nullptr) return;
  keys_.reset();
  for (size_t p = 0; p < Texts.size(); ++p) {
    // Held here: a font that is its own base replaces the very text it reads.
    if (const std::shared_ptr<const std::string> text = base->Texts[p]) {
      SetKey(base->KeyChars[p], text);
    }
  }
  // The keys above 0x7F stay those keys: a font whose keyboard holds such
  // characters (a Cyrillic one) keeps their texts of its own.
  for (size_t k = 0; k < HighTexts.size(); ++k) {
    if (base->HighTexts[k]) HighTexts[k] = base->HighTexts[k];
  }
}

namespace {

bool IsLineStop(unsigned char key) { return key == '\\' || key == '\f'; }

uint32_t WordOf(const Cell& cell) { return std::bit_cast<uint32_t>(cell); }

}  // namespace

void FontMap::BuildKeys() const {
  auto keys = std::make_unique<KeyTable>();
  for (int k = 0; k < 256; ++k) {
    const auto key = static_cast<unsigned char>(k);
    const unsigned char screen = ScreenChar(key);
    const std::string* text = Replacement(key);
    keys->Char[key] = screen;
    keys->Text[key] = text;
    keys->Unmapped[key] = screen == kNoCharacter && key != ' ' && !Draw && text == nullptr;
    keys->Stop[key] = keys->Unmapped[key] || IsLineStop(key);
    keys->CellWord[key] = keys->Stop[key] ? 0 : WordOf(Cell{0, screen, key, true});
    if (text != nullptr && text->size() > 2 && text->front() == text->back() &&
        (text->front() == '$' || text->front() == '@')) {
      keys->MathText = true;
    }
  }
  keys_ = std::move(keys);
}

const KeyTable& FontTable::AsTyped() {
  static const KeyTable typed = [] {
    KeyTable keys{};
    for (int k = 0; k < 256; ++k) {
      const auto key = static_cast<unsigned char>(k);
      keys.Char[key] = key;
      keys.Stop[key] = IsLineStop(key);
      // Such a cell stays as it was read.
      keys.CellWord[key] = keys.Stop[key] ? 0 : WordOf(Cell{0, key});
    }
    return keys;
  }();
  return typed;
}

FontTable::FontTable() {
  // A character that occurs twice keeps its later position: the blank is 96.
  for (size_t i = 0; i < Layout.size(); ++i) {
    Reverse[static_cast<unsigned char>(Layout[i])] = static_cast<unsigned char>(i + 1);
  }
}

FontMap& FontTable::AddMap(std::unique_ptr<FontMap> map) {
  maps_.push_back(std::move(map));
  return *maps_.back();
}

FontMap* FontTable::FindMap(std::string name) const {
  NormalizeName(name);
  for (auto it = maps_.rbegin(); it != maps_.rend(); ++it) {
    if ((*it)->Name == name) return it->get();
  }
  return nullptr;
}

}  // namespace glymora
