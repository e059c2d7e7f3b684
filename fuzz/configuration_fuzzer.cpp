// Glymora - ChiWriter to LaTeX converter. GPL-2.0-or-later.
// The configuration reader alone: any file becomes settings, fonts and
// symbol lists, and its preamble reaches the writer.
#include <cstdint>
#include <string>

#include "config/configuration.h"
#include "config/ini_reader.h"
#include "fuzz_input.h"
#include "output/tex_writer.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace glymora;
  fuzz::MemoryOutput out;
  {
    TexWriter writer(out.File(), 25, 70);
    Configuration config;
    IniReader reader(
        TextFileReader::FromMemory(std::string(reinterpret_cast<const char*>(data), size)));
    ReadConfiguration(reader, config, writer);
    writer.SetLimits(config.Settings.LineLim, config.Settings.SeeLins);
    // Every font the file described can be bound and asked for its keys.
    for (const char* name : {"SYSTEM", "STANDARD", "MATHI", ""}) {
      if (const FontMap* map = config.Fonts.FindMap(name)) {
        for (int key = 0; key < 256; ++key) {
          map->ScreenChar(static_cast<unsigned char>(key));
          map->Replacement(static_cast<unsigned char>(key));
        }
      }
    }
    writer.AddString(config.Settings.EndText);
    writer.FlushAll();
  }
  return 0;
}
