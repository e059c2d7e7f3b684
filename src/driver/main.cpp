// Glymora - ChiWriter to LaTeX converter. GPL-2.0-or-later.
#include "core/cp866.h"
#include "driver/command_line.h"
#include "driver/memory_count.h"
#include "driver/options.h"
#include "preview/console.h"
#include "preview/keyboard.h"

namespace {

using glymora::Cp866Literal;

constexpr Cp866Literal kUsage1 = "Преобразование файлов формата ChiWriter в формат LaTeX.";
constexpr Cp866Literal kUsage2 = "Использование:";
constexpr Cp866Literal kUsage3 = "  GLYMORA <chi-файл> <ini-файл параметров>";
constexpr Cp866Literal kUsage4 = "Если второй аргумент не указан, берется glymora.ini.";

void PrintUsage() {
  glymora::ConsoleWriteLine(kUsage1.View());
  glymora::ConsoleWriteLine(kUsage2.View());
  glymora::ConsoleWriteLine(kUsage3.View());
  glymora::ConsoleWriteLine(kUsage4.View());
}

}  // namespace

int main(int argc, char** argv) {
  glymora::Keys().ResetKeys();
  if (argc < 2) {
    PrintUsage();
    return 0;
  }
  if (glymora::HasOptions(argc, argv)) {
    return glymora::RunWithOptions(glymora::ParseOptions(argc, argv), &glymora::AllocatedBytes);
  }
  return glymora::RunPlainCommandLine(argc, argv, &glymora::AllocatedBytes);
}
