// Glymora - ChiWriter to LaTeX converter. GPL-2.0-or-later.
#include <cerrno>
#include <cstdint>
#include <new>
#include <string>

#include "core/cp866.h"
#include "core/io_error.h"
#include "core/refusal.h"
#include "driver/converter.h"
#include "driver/memory_count.h"
#include "preview/console.h"
#include "preview/graphics.h"
#include "preview/keyboard.h"
#include "preview/terminal.h"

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
  // A third parameter and more leave the configuration at its default name.
  const std::string configName = argc == 3 ? argv[2] : "Glymora.ini";
  const glymora::RawTerminal terminal;
  glymora::TheGraphics().AllowWindow(glymora::Keys());
  const int64_t startAllocated = glymora::AllocatedBytes();
  int exitCode = 0;
  try {
    glymora::Converter converter(argv[1]);
    converter.ReadConfiguration(configName);
    converter.Run();
  } catch (const glymora::IoError& error) {
    glymora::ConsoleError(std::string("glymora: ") + error.what());
    exitCode = error.ErrorNumber();
  } catch (const glymora::Refusal& error) {
    glymora::ConsoleError(std::string("glymora: ") + error.what());
    exitCode = 1;
  } catch (const std::bad_alloc&) {
    // A block is held whole while it is converted: one too large for the
    // memory there is ends the run with the system's error number.
    glymora::ConsoleError("glymora: out of memory");
    exitCode = ENOMEM;
  }
  glymora::TheGraphics().LeaveGraphics();
  if (exitCode != 0) return exitCode;
  return glymora::ConsoleWriteLine("Not remouved memory: " +
                                   std::to_string(glymora::AllocatedBytes() - startAllocated));
}
