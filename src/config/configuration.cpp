// Glymora - ChiWriter to LaTeX converter. GPL-2.0-or-later.
#include "config/configuration.h"

#include <cmath>

#include "core/text.h"

namespace glymora {

int16_t SettingNumber(std::string_view value) {
  const double rounded = std::round(TextToNumber(value));
  const double wrapped = std::fmod(rounded, 65536.0);  // exact for any double
  auto bits = static_cast<int32_t>(wrapped);
  if (bits < 0) bits += 65536;
  return static_cast<int16_t>(static_cast<uint16_t>(bits));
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

// The keys that hold one value for the whole run; false for any other name.
bool ApplyGlobal(const std::string& name, const std::string& value, Configuration& config) {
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
  } else if (name == "JobMode") {
    config.JobMode = SettingNumber(value);
  } else {
    int16_t* number = name == "RowDist"   ? &s.RowDist
                      : name == "LineLim" ? &s.LineLim
                      : name == "SeeLins" ? &s.SeeLins
                      : name == "ForeCol" ? &s.ForeCol
                      : name == "BackCol" ? &s.BackCol
                      : name == "MathCol" ? &s.MathCol
                      : name == "TabuPos" ? &s.TabuPos
                      : name == "BegRefr" ? &s.BegRefr
                      : name == "EndRefr" ? &s.EndRefr
                                          : nullptr;
    if (number == nullptr) return false;
    *number = SettingNumber(value);
  }
  return true;
}

void ApplyFontKey(const std::string& name, const std::string& value, FontMap& map,
                  Configuration& config) {
  if (name == "AK" || name == "BK") {
    map.SetKeyRow(name, value);
  } else if (name.size() == 1) {
    map.SetKey(name[0], value);
  } else if (name == "base") {
    map.CopyFrom(config.Fonts.FindMap(value));
  } else if (name == "math") {
    map.Math = value == "1";
  } else if (name == "draw") {
    map.Draw = value == "1";
  } else if (name == "brac") {
    config.SignList.Append(MakeSymbolItem(&map, value, 1));
  } else if (name == "sign") {
    config.SignList.Append(MakeSymbolItem(&map, value, 0));
  } else if (name == "wide") {
    config.WideList.Append(MakeSymbolItem(&map, value, 0));
  } else if (name == "acce") {
    config.AccentList.Append(MakeSymbolItem(&map, value, 0));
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
      const std::string name = reader.Section();
      inPreamble = name == "Preamble";
      if (name.find("Preamble") == std::string::npos) {
        currentMap = &config.Fonts.AddMap(std::make_unique<FontMap>(config.Fonts, name));
      }
    } else if (k == IniReader::kSetting) {
      const std::string name = reader.Key();
      const std::string value = reader.Value();
      if (!ApplyGlobal(name, value, config) && currentMap != nullptr) {
        ApplyFontKey(name, value, *currentMap, config);
      }
    }
  }
  config.Fonts.Slots[0] = config.Fonts.FindMap("SYSTEM");
}

}  // namespace glymora
