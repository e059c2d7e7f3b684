// Glymora - ChiWriter to LaTeX converter. GPL-2.0-or-later.
// The screen font loader: any file is loaded as a ChiWriter screen font and
// drawn with, across the edges of the canvas too.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "fuzz_input.h"
#include "preview/canvas.h"
#include "preview/screen_font.h"

namespace {

std::string fontFile;

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fontFile = glymora::fuzz::MakeFontDir({}) + "/FUZZ.sft";
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace glymora;
  std::FILE* file = std::fopen(fontFile.c_str(), "wb");
  if (file == nullptr || std::fwrite(data, 1, size, file) != size || std::fclose(file) != 0) {
    std::abort();
  }
  ScreenFont font;
  std::string reason;
  if (!font.Load(fontFile, reason)) {
    if (reason.empty() || font.Count() != 0) std::abort();  // a refusal says why and keeps nothing
    font.LoadBuiltIn();
  }
  // The codes at the ends of the font and of the code range, across the
  // corners of the canvas, where only a part of a glyph is on it.
  Canvas canvas;
  const int last = 32 + font.Count();
  const int codes[] = {0, 31, 32, 33, last - 1, last, last + 1, 255};
  const int edges[][2] = {{4 - font.Width, 6 - font.Height},
                          {Canvas::kWidth - 4, Canvas::kHeight - 6}};
  for (int code : codes) {
    for (const auto& at : edges) {
      font.DrawChar(canvas, at[0], at[1], static_cast<unsigned char>(code & 0xFF), code % 16);
    }
  }
  font.DrawChar(canvas, 0, 0, '!', 15);  // the first glyph, whole
  return 0;
}
