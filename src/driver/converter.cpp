// Glymora - ChiWriter to LaTeX converter. GPL-2.0-or-later.
#include "driver/converter.h"

#include <sys/stat.h>

#include "config/ini_reader.h"
#include "config/key_mapping.h"
#include "convert/block_conversion.h"
#include "convert/region.h"
#include "convert/tables.h"
#include "core/cp866.h"
#include "core/dos_path.h"
#include "core/io_error.h"
#include "core/refusal.h"
#include "output/listing.h"
#include "preview/block_display.h"
#include "preview/graphics.h"
#include "preview/keyboard.h"

namespace glymora {

std::string OutputName(std::string_view documentName) {
  const std::string_view dir = DirectoryPart(documentName);
  const std::string_view file = FilePart(documentName);
  const size_t dot = file.find('.');
  if (dot == std::string_view::npos) return std::string(documentName) + ".TeX";
  return std::string(dir) + std::string(file.substr(0, dot + 1)) + "TeX";
}

namespace {

constexpr Cp866Literal kTableQuestion = "Это таблица? y/n ";

bool SameFile(const std::string& a, const std::string& b) {
  struct stat first {
  }, second{};
  return ::stat(a.c_str(), &first) == 0 && ::stat(b.c_str(), &second) == 0 &&
         first.st_dev == second.st_dev && first.st_ino == second.st_ino;
}

}  // namespace

DocumentFiles DocumentFiles::Open(std::string_view documentName) {
  const std::string found = ResolveDosPath(documentName);
  TextFileReader input = TextFileReader::Open(found);
  // The output goes where the document was found, under the name as typed.
  const std::string output =
      std::string(DirectoryPart(found)) + std::string(FilePart(OutputName(documentName)));
  if (output == found || SameFile(output, found)) {
    throw Refusal("'" + found + "' would be replaced by its own output; rename the document");
  }
  return DocumentFiles{std::move(input), OutputFile::Create(output)};
}

Converter::Converter(std::string_view documentName)
    : Converter(DocumentFiles::Open(documentName)) {}

Converter::Converter(DocumentFiles files)
    : Converter(std::move(files.Input), std::move(files.Output)) {}

Converter::Converter(TextFileReader input, OutputFile output)
    : Input(std::move(input)), Writer(std::move(output), 25, 70) {}

void Converter::ReadConfiguration(const std::string& fileName) {
  ReadConfiguration(TextFileReader::OpenOrEmpty(ResolveDosPath(fileName)));
}

void Converter::ReadConfiguration(TextFileReader file) {
  IniReader reader(std::move(file));
  glymora::ReadConfiguration(reader, Config, Writer);
  Writer.SetLimits(Config.Settings.LineLim, Config.Settings.SeeLins);
}

bool Converter::IsTextLine(std::string_view line, bool& converted) {
  converted = true;
  if (line.size() < 2 || line[0] != '\\') return true;
  switch (line[1]) {
    case 'U': return false;
    case 'H':
    case 'F':
    case 'N':
    case 'S': converted = false; return true;
    case 'p':
    case '=': return false;
    default: return line.substr(0, 4) != "\\1cw";
  }
}

bool Converter::BlockEnds(std::string_view previous, std::string_view current) {
  if (previous.size() >= 2 && previous[0] == '\\') {
    const char kind = previous[1];
    if (kind == 'H' || kind == 'F' || kind == 'S' || kind == '+') return false;
  }
  return current.substr(0, 2) != "\\-";
}

// "\U" lines bind a font slot to a font of the configuration: the third
// character picks the slot (slot 0 when it selects none), the rest names it.
void Converter::BindFont(std::string_view line) {
  const int slot = line.size() >= 3 ? FontOfKey(line[2]) : 0;
  const std::string name(line.size() > 3 ? line.substr(3) : std::string_view());
  if (FontMap* map = Config.Fonts.FindMap(name))
    Config.Fonts.Slots[static_cast<size_t>(slot)] = map;
}

void Converter::Run() {
  std::string previous;
  std::string current;
  bool inBlock = false;
  bool stop = false;
  bool converted = true;  // the block being read is converted
  while (!Input.AtEnd() && !stop) {
    previous = current;
    Input.ReadLine(current);
    if (inBlock && BlockEnds(previous, current)) {
      if (converted) stop = ProcessBlock() == Next::kStop;
      inBlock = false;
    }
    if (!inBlock) {
      if (IsTextLine(current, converted)) {
        inBlock = true;
        TheBlock.Clear();
        TheBlock.AddTextLine(current);
      } else if (current.substr(0, 2) == "\\U") {
        BindFont(current);
      }
    } else {
      TheBlock.AddTextLine(current);
    }
  }
  if (inBlock && !stop && converted) ProcessBlock();
  FinishDocument(TheBlock, Config.Settings.EndText, stop, Writer);
}

namespace {

Converter::Next StopOn(int key) {
  return key == kEscape ? Converter::Next::kStop : Converter::Next::kGoOn;
}

}  // namespace

// The screen fonts were read for this run's configuration.
Converter::~Converter() { TheGraphics().ScreenFonts.Clear(); }

// The table question waits for a key from the window, whose events belong to
// this thread; the conversion may run on a thread with a deeper stack.
bool Converter::AskTable(const ConversionContext& context) {
  return LooksLikeTable(context) && AskYesNo(kTableQuestion.View()) == 'y';
}

Converter::Next Converter::ProcessBlock() {
  TheBlock.PreviewY = 20;
  Graphics& graphics = TheGraphics();
  ConversionContext context{TheBlock, Config};
  if (Config.JobMode == 0) {
    MapKeys(Config.Fonts, TheBlock);
    WriteListing(Writer.OutFile, TheBlock);
    return Next::kGoOn;
  }
  if (Config.JobMode < 1 || Config.JobMode > 3) return Next::kGoOn;
  // The screen is drawn only for a window or a picture; without either,
  // drawing it would be most of the run's time.
  graphics.EnterGraphics();
  if (graphics.HasWindow() || !Config.Settings.SnapDir.empty()) return ShowBlock(context);
  ReadBlockFonts(graphics, Config.Fonts, TheBlock, Config.Settings);
  MapKeys(Config.Fonts, TheBlock);
  switch (Config.JobMode) {
    case 1: return StopOn(Keys().GetKey());
    case 2:
      ConvertBlock(context, Writer, AskTable(context));
      return Keys().KeyWaiting() ? StopOn(Keys().GetKey()) : Next::kGoOn;
    default:
      ConvertBlock(context, Writer, AskTable(context));
      CountShownBreaks(Writer);
      return StopOn(Keys().GetKey());
  }
}

Converter::Next Converter::ShowBlock(ConversionContext& context) {
  Graphics& graphics = TheGraphics();
  switch (Config.JobMode) {
    case 1:
      DrawBlock(graphics, Config.Fonts, TheBlock, Config.Settings);
      MapKeys(Config.Fonts, TheBlock);
      ListLines(graphics, TheBlock);
      ListFonts(graphics, 570, TheBlock.PreviewY + 50, Config.Fonts);
      SnapBlock();
      return StopOn(Keys().GetKey());
    case 2:
      DrawBlock(graphics, Config.Fonts, TheBlock, Config.Settings);
      MapKeys(Config.Fonts, TheBlock);
      ConvertBlock(context, Writer, AskTable(context));
      SnapBlock();
      return Keys().KeyWaiting() ? StopOn(Keys().GetKey()) : Next::kGoOn;
    default:
      DrawBlock(graphics, Config.Fonts, TheBlock, Config.Settings);
      MapKeys(Config.Fonts, TheBlock);
      ListLines(graphics, TheBlock);
      ListFonts(graphics, 575, TheBlock.PreviewY + 50, Config.Fonts);
      ConvertBlock(context, Writer, AskTable(context));
      ShowText(graphics, 0, TheBlock.PreviewY + 50, Writer);
      SnapBlock();
      return StopOn(Keys().GetKey());
  }
}

void Converter::SnapBlock() {
  if (!Config.Settings.SnapDir.empty()) TheGraphics().Snapshot(Config.Settings.SnapDir);
}

}  // namespace glymora
