// Glymora - ChiWriter to LaTeX converter. GPL-2.0-or-later.
#include "config/configuration.h"

#include <cmath>
#include <cstdint>
#include <memory>
#include <vector>

#include "core/text.h"
#include "core/warning.h"

namespace glymora {

namespace {

// x rounded to a whole number, a half away from zero (std::round), written
// out so that the program needs no maths library.
double RoundHalfAway(double x) {
  if (!(std::fabs(x) < 0x1p52)) return x;  // whole already, infinite or not a number
  const double whole = static_cast<double>(static_cast<int64_t>(x));  // toward zero
  const double rest = x - whole;                                      // exact
  if (rest >= 0.5) return whole + 1;
  if (rest <= -0.5) return whole - 1;
  return whole;
}

}  // namespace

std::optional<int16_t> SettingNumber(std::string_view value) {
  const double rounded = RoundHalfAway(TextToNumber(value));
  if (!(rounded >= INT16_MIN && rounded <= INT16_MAX)) return std::nullopt;
  return static_cast<int16_t>(rounded);
}

SymbolItem MakeSymbolItem(const FontMap* font, std::string value, int16_t bracket) {
  TrimSpaces(value);
  SymbolItem item;
  item.Font = font;
  item.Bracket = bracket;
  const size_t blank = value.find(' ');
  // 127 is a blank inside the keys or the text that does not split them.
  for (char& c : value) {
    if (c == '\x7F') c = ' ';
  }
  if (blank == std::string::npos) {
    item.Keys = CutTo(value, SymbolItem::kMaxKeys);
  } else {
    item.Keys = CutTo(value.substr(0, blank), SymbolItem::kMaxKeys);
    item.Text = CutTo(value.substr(blank + 1), SymbolItem::kMaxText);
  }
  return item;
}

namespace {

// A numeric setting and the values that make sense for it.
struct NumberKey {
  std::string_view Name;
  int16_t Settings::*Field;
  int Least;
  int Most;
};

constexpr NumberKey kNumberKeys[] = {
    {"RowDist", &Settings::RowDist, 0, INT16_MAX},
    {"LineLim", &Settings::LineLim, 1, INT16_MAX},
    {"SeeLins", &Settings::SeeLins, 0, INT16_MAX},
    {"ForeCol", &Settings::ForeCol, 0, 15},
    {"BackCol", &Settings::BackCol, 0, 15},
    {"MathCol", &Settings::MathCol, INT16_MIN, INT16_MAX},
    {"TabuPos", &Settings::TabuPos, INT16_MIN, INT16_MAX},
    {"BegRefr", &Settings::BegRefr, INT16_MIN, INT16_MAX},
    {"EndRefr", &Settings::EndRefr, INT16_MIN, INT16_MAX},
};

// A value out of the setting's range is reported and leaves the setting as
// it was: wrapped or clamped, it would change the output without a word.
void SetNumber(const IniReader& reader, std::string_view name, std::string_view value, int least,
               int most, int16_t& setting) {
  const std::optional<int16_t> number = SettingNumber(value);
  if (number && *number >= least && *number <= most) {
    setting = *number;
    return;
  }
  const std::string& file = reader.FileName();
  Warn((file.empty() ? std::string("configuration") : file) + ":" +
       std::to_string(reader.LineNumber()) + ": " + std::string(name) + " = " + std::string(value) +
       " is out of its range " + std::to_string(least) + " to " + std::to_string(most) +
       "; it stays " + std::to_string(setting));
}

// The keys that hold one value for the whole run; false for any other name.
bool ApplyGlobal(const IniReader& reader, std::string_view name, std::string_view value,
                 Configuration& config) {
  Settings& s = config.Settings;
  if (name == "OutputCode") {
    // Any other value keeps code page 866, the documents' own.
    s.OutputUtf8 = value == "utf8" || value == "UTF-8" || value == "utf-8";
  } else if (name == "FontDir") {
    s.FontDir = CutTo(value, kMaxText);
  } else if (name == "FontExt") {
    s.FontExt = CutTo(value, Settings::kMaxFontExt);
  } else if (name == "SnapDir") {
    s.SnapDir = CutTo(value, kMaxText);
  } else if (name == "EndText") {
    s.EndText = CutTo(value, kMaxText);
  } else if (name == "Tables") {
    // Any other value keeps the question.
    s.Tables = value == "yes"  ? TableAnswer::kYes
               : value == "no" ? TableAnswer::kNo
                               : TableAnswer::kAsk;
  } else if (name == "LineEnds") {
    // Any other value keeps the author's line ends.
    s.AuthorLineEnds = value != "join";
  } else if (name == "JobMode") {
    SetNumber(reader, name, value, 0, 3, config.JobMode);
  } else {
    for (const NumberKey& key : kNumberKeys) {
      if (name == key.Name) {
        SetNumber(reader, name, value, key.Least, key.Most, s.*key.Field);
        return true;
      }
    }
    return false;
  }
  return true;
}

void ApplyFontKey(std::string_view name, std::string_view value, FontMap& map,
                  Configuration& config) {
  if (name == "AK" || name == "BK") {
    map.SetKeyRow(name, value);
  } else if (name.size() == 1) {
    map.SetKey(name[0], value);
  } else if (name == "base") {
    map.CopyFrom(config.Fonts.FindMap(std::string(value)));
  } else if (name == "math") {
    map.Math = value == "1";
  } else if (name == "draw") {
    map.Draw = value == "1";
  } else if (name == "brac") {
    config.SignList.Append(MakeSymbolItem(&map, std::string(value), 1));
  } else if (name == "sign") {
    config.SignList.Append(MakeSymbolItem(&map, std::string(value), 0));
  } else if (name == "wide") {
    config.WideList.Append(MakeSymbolItem(&map, std::string(value), 0));
  } else if (name == "acce") {
    config.AccentList.Append(MakeSymbolItem(&map, std::string(value), 0));
  } else if (name == "comm") {
    map.Comment = CutTo(value, FontMap::kMaxComment);
  }
}

}  // namespace

void ReadConfiguration(IniReader& reader, Configuration& config, PreambleSink& preamble) {
  bool inPreamble = false;
  FontMap* currentMap = nullptr;
  for (IniReader::LineClass k = reader.ReadLine(); k != IniReader::kEnd; k = reader.ReadLine()) {
    if (inPreamble && k != IniReader::kSection) {
      preamble.AddPreambleLine(reader.LineText(), config.Settings.LineLim, config.Settings.SeeLins);
    } else if (k == IniReader::kSection) {
      const std::string_view name = reader.Section();
      inPreamble = name == "Preamble";
      if (name.find("Preamble") == std::string::npos) {
        currentMap = &config.Fonts.AddMap(std::make_unique<FontMap>(config.Fonts, name));
      }
    } else if (k == IniReader::kSetting) {
      const std::string_view name = reader.Key();
      const std::string_view value = reader.Value();
      if (!ApplyGlobal(reader, name, value, config) && currentMap != nullptr) {
        ApplyFontKey(name, value, *currentMap, config);
      }
    }
  }
  config.Fonts.Slots[0] = config.Fonts.FindMap("SYSTEM");
}

void CopyConfiguration(const Configuration& from, Configuration& to) {
  to.Settings = from.Settings;
  to.JobMode = from.JobMode;
  const auto& maps = from.Fonts.Maps();
  std::vector<const FontMap*> old;
  std::vector<FontMap*> made;
  old.reserve(maps.size());
  made.reserve(maps.size());
  for (const std::unique_ptr<FontMap>& map : maps) {
    FontMap& copy = to.Fonts.AddMap(std::make_unique<FontMap>(to.Fonts, map->Name));
    copy.Math = map->Math;
    copy.Draw = map->Draw;
    copy.Comment = map->Comment;
    copy.KeyChars = map->KeyChars;
    copy.Texts = map->Texts;
    copy.HighTexts = map->HighTexts;
    old.push_back(map.get());
    made.push_back(&copy);
  }
  // Few fonts: a search is as quick as any index.
  const auto counterpart = [&](const FontMap* map) -> FontMap* {
    for (size_t i = 0; i < old.size(); ++i) {
      if (old[i] == map) return made[i];
    }
    return nullptr;
  };
  for (size_t slot = 0; slot < from.Fonts.Slots.size(); ++slot) {
    to.Fonts.Slots[slot] = counterpart(from.Fonts.Slots[slot]);
  }
  const auto copyList = [&](const SymbolList& source, SymbolList& target) {
    for (int i = 1; i <= source.Count(); ++i) {
      SymbolItem item = *source.At(i);
      item.Font = counterpart(item.Font);
      target.Append(item);
    }
  };
  copyList(from.SignList, to.SignList);
  copyList(from.WideList, to.WideList);
  copyList(from.AccentList, to.AccentList);
}

}  // namespace glymora
