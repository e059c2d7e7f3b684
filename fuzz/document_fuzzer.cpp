// Glymora - ChiWriter to LaTeX converter. GPL-2.0-or-later.
// A document and a configuration converted together through the whole
// pipeline. The input is a choice byte, then the configuration, the document
// and the keys typed, separated by the separator line. The choice byte's bits
// 0-1 pick the JobMode, bit 2 answers every key wait "y" (every table question
// yes) instead of the keys typed, bits 3-7 set the numeric settings to the
// ends of their ranges.
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <string>
#include <string_view>

#include "driver/converter.h"
#include "fuzz_input.h"

namespace {

// JobModes 0, 2 and 3, or the one the configuration chooses.
constexpr int kAsConfigured = -1;
constexpr int kModes[] = {0, 2, 3, kAsConfigured};

// Screen fonts for the names the seeds bind, in a folder of their own: the
// preview draws real glyphs, and other names fall back to the built-in font.
std::string fontDir;

// Answers "y" to every wait and never has a key waiting, so JobMode 2 never
// stops and JobMode 3 goes on after every block.
class YesKeys : public glymora::KeySource {
 public:
  int ReadKey() override { return 'y'; }
  bool KeyWaiting() override { return false; }
};

// Each setting at one end of its range, as the five bits choose.
void SetExtremes(unsigned bits, glymora::Settings& s) {
  constexpr int16_t kLeast = std::numeric_limits<int16_t>::min();
  constexpr int16_t kMost = std::numeric_limits<int16_t>::max();
  s.LineLim = (bits & 1) != 0 ? 1 : kMost;
  s.RowDist = (bits & 1) != 0 ? 0 : kMost;
  s.SeeLins = (bits & 2) != 0 ? 0 : kMost;
  s.TabuPos = (bits & 4) != 0 ? kLeast : kMost;
  s.BegRefr = (bits & 8) != 0 ? kLeast : kMost;
  s.EndRefr = (bits & 8) != 0 ? kMost : kLeast;
  s.MathCol = (bits & 16) != 0 ? kLeast : kMost;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fontDir = glymora::fuzz::MakeFontDir(
      {"SYSTEM", "STANDARD", "ITALIC", "MATHI", "LINEDRAW", "SYMBOL", "ROOT", "RUSSIAN"});
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace glymora;
  if (size == 0) return 0;
  const int mode = kModes[data[0] % 4];
  const bool answerYes = (data[0] & 4) != 0;
  const unsigned extremes = data[0] >> 3;
  std::string_view rest(reinterpret_cast<const char*>(data) + 1, size - 1);
  const std::string_view configuration = fuzz::TakePart(rest);
  const std::string_view document = fuzz::TakePart(rest);
  const std::string_view keys = rest;

  fuzz::ScriptedKeys scripted(keys);
  YesKeys yes;
  glymora::KeySourceScope installed(answerYes ? static_cast<KeySource&>(yes) : scripted);
  fuzz::MemoryOutput out;
  int jobMode = 0;
  {
    Converter converter(TextFileReader::FromMemory(std::string(document)), out.File());
    converter.ReadConfiguration(TextFileReader::FromMemory(std::string(configuration)));
    if (mode != kAsConfigured) converter.Config.JobMode = static_cast<int16_t>(mode);
    if (extremes != 0) {
      SetExtremes(extremes, converter.Config.Settings);
      converter.Writer.SetLimits(converter.Config.Settings.LineLim,
                                 converter.Config.Settings.SeeLins);
    }
    // The run reads no font files but its own and writes no pictures.
    converter.Config.Settings.FontDir = fontDir;
    converter.Config.Settings.SnapDir.clear();
    jobMode = converter.Config.JobMode;
    converter.Run();
  }
  // Outside the listing of JobMode 0 every byte goes through the writer, which
  // acts on its control bytes and never writes one.
  if (jobMode != 0 && out.Bytes().find_first_of("\xFE\xFB\xF3") != std::string_view::npos) {
    std::abort();
  }
  return 0;
}
