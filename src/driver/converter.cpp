// Glymora - ChiWriter to LaTeX converter. GPL-2.0-or-later.
#include "driver/converter.h"

#include <sys/stat.h>

#include <algorithm>
#include <cstring>

#include "config/font_table.h"
#include "config/ini_reader.h"
#include "config/key_mapping.h"
#include "convert/block_conversion.h"
#include "convert/region.h"
#include "convert/tables.h"
#include "core/cp866.h"
#include "core/dos_path.h"
#include "core/io_error.h"
#include "core/refusal.h"
#include "core/text.h"
#include "core/warning.h"
#include "document/text_line.h"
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

std::string OutputPath(std::string_view documentName, std::string_view outputName,
                       std::string_view outputDir) {
  if (!outputName.empty()) return std::string(outputName);
  const std::string file(FilePart(OutputName(documentName)));
  if (!outputDir.empty())
    return std::string(outputDir) + (outputDir.back() == '/' ? "" : "/") + file;
  // Where the document was found, under the name as typed.
  return std::string(DirectoryPart(ResolveDosPath(documentName))) + file;
}

namespace {

constexpr Cp866Literal kTableQuestion = "Это таблица? y/n ";
constexpr Cp866Literal kNextOrStop = "any key: next, Esc: stop";
constexpr std::string_view kTableAwaited = "table? y/n";

bool SameFile(const std::string& a, const std::string& b) {
  struct stat first {
  }, second{};
  return ::stat(a.c_str(), &first) == 0 && ::stat(b.c_str(), &second) == 0 &&
         first.st_dev == second.st_dev && first.st_ino == second.st_ino;
}

}  // namespace

DocumentFiles DocumentFiles::Open(std::string_view documentName, const std::string& outputName) {
  const std::string found = ResolveDosPath(documentName);
  TextFileReader input = TextFileReader::Open(found);
  if (outputName == kStandardOutputName) {
    return DocumentFiles{std::move(input), OutputFile::ToStandardOutput()};
  }
  const std::string output = OutputPath(documentName, outputName);
  if (output == found || SameFile(output, found)) {
    throw Refusal("'" + found + "' would be replaced by its own output; rename the document");
  }
  return DocumentFiles{std::move(input), OutputFile::Create(output)};
}

Converter::Converter(std::string_view documentName, const std::string& outputName)
    : Converter(DocumentFiles::Open(documentName, outputName)) {
  DocumentName = documentName;
}

Converter::Converter(DocumentFiles files)
    : Converter(std::move(files.Input), std::move(files.Output)) {}

Converter::Converter(TextFileReader input, OutputFile output)
    : Input(std::move(input)),
      Writer(std::move(output), 25, 70),
      notes_(std::make_unique<ConversionNotes>()) {
  // Back from a stop in the middle of a wait, the user sees the block and
  // what it waits for again.
  Keys().OnForeground([this] { terminal_.Repeat(); });
}

void Converter::RefuseConfigurationAsOutput(const std::string& fileName) const {
  const std::string found = ResolveDosPath(fileName);
  const std::string& output = Writer.OutFile.Path();
  if (found == output || SameFile(found, output)) {
    throw Refusal("'" + found + "' would be replaced by the output '" + output +
                  "'; rename the configuration or the document");
  }
}

std::string Converter::LoadConfiguration(const std::string& fileName) const {
  RefuseConfigurationAsOutput(fileName);
  const std::string found = ResolveDosPath(fileName);
  return TextFileReader::OpenOrEmpty(found).ReadRest(kConfigurationLimit);
}

std::string Converter::Where(int line) const {
  return DocumentName + ":" + std::to_string(line) + ": warning: ";
}

void Converter::ReadConfiguration(TextFileReader file, std::optional<bool> utf8) {
  IniReader reader(std::move(file));
  HeldPreamble preamble;
  glymora::ReadConfiguration(reader, Config, preamble);
  BeginOutput(preamble, utf8);
}

void Converter::UseConfiguration(const Configuration& read, const HeldPreamble& preamble,
                                 std::optional<bool> utf8) {
  CopyConfiguration(read, Config);
  BeginOutput(preamble, utf8);
}

void Converter::BeginOutput(const HeldPreamble& preamble, std::optional<bool> utf8) {
  if (utf8.value_or(Config.Settings.OutputUtf8)) Writer.OutFile.WriteInUtf8();
  preamble.WriteTo(Writer);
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

// "\U" lines bind a font slot to a font of the configuration: the third
// character picks the slot (slot 0 when it selects none), the rest names it.
void Converter::BindFont(std::string_view line) {
  const int slot = line.size() >= 3 ? FontOfKey(line[2]) : 0;
  const std::string name(line.size() > 3 ? line.substr(3) : std::string_view());
  if (FontMap* map = Config.Fonts.FindMap(name)) {
    Config.Fonts.Slots[static_cast<size_t>(slot)] = map;
  } else if (undescribedFonts_.insert(name).second) {
    // A preview writes nothing: there the keys are only shown.
    Warn(Where(lineNumber_) + "font " + name + " is not described in the configuration; its keys " +
         (Config.JobMode == 1 ? "are shown" : "are written") + " as typed");
  }
}

// Keys of a described font that stand at no position of its keyboard, or at
// one without a character, print nothing: each is counted for a warning.
void Converter::MapBlockKeys() {
  MapKeys(Config.Fonts, TheBlock, [this](const FontMap& map, unsigned char key, int row) {
    NoteUnmapped(map, key, TheBlock.FirstLine + row - 1);
  });
}

// A line of a block that is converted or shown, its keys mapped as it is
// read: every step after it reads the mapped cells.
void Converter::ReadBlockLine(std::string_view line) {
  if (IsMarkLine(line)) {
    TheBlock.AddReadLine(0, [&](Cell* cells, LineMarks& marks) {
      MarkLine(line[1], marks);
      return cells;
    });
    return;
  }
  TheBlock.AddReadLine(line.size(), [&](Cell* cells, LineMarks& marks) {
    return ReadMappedLine(
        Config.Fonts, line, TheBlock.CurrentFont, marks, mappingSkip_, lineNumber_, cells,
        [this](const FontMap& map, unsigned char key, int at) { NoteUnmapped(map, key, at); });
  });
}

void Converter::NoteUnmapped(const FontMap& map, unsigned char key, int line) {
  KeyCount& count = unmappedKeys_[{map.Name, key}];
  if (count.Count++ == 0) count.FirstLine = line;
}

// A listing needs no block: each line goes from its bytes to its mapped
// characters at once, as WriteListing would write the block's cells.
void Converter::ListLine(std::string_view line) {
  // A cell per byte at most, and the line end.
  char* const first = listing_.Room(line.size() + 2);
  bool nonBlank = false;
  char* out = MapTextLine(
      Config.Fonts, line, TheBlock.CurrentFont, listingSkip_, lineNumber_, first, nonBlank,
      [this](const FontMap& map, unsigned char key, int at) { NoteUnmapped(map, key, at); });
  if (nonBlank) {
    *out++ = '\r';
    *out++ = '\n';
  }
  listing_.Used += static_cast<size_t>(out - first);
  // A large block goes out in pieces too; nothing else writes in between.
  if (listedOnce_ && listing_.Used >= listing_.Piece) WriteListed();
}

// The listing of a plain file goes out in pieces of 1 MB, the first block's at
// once, which creates the output where a block-by-block listing does; that
// of a pipe or a device block by block, as its lines come.
void Converter::EndListedBlock() {
  if (!listedOnce_ || !Input.AtHand() || listing_.Used >= listing_.Piece) WriteListed();
  listedOnce_ = true;
  listingSkip_ = false;
}

void Converter::WriteListed() {
  Writer.OutFile.Write(std::string_view(listing_.Data.get(), listing_.Used));
  listing_.Used = 0;
}

// Room for n more bytes: a new buffer, the bytes held copied into it.
char* Converter::ListingBuffer::Grow(size_t n) {
  const size_t size = std::max({Size * 2, Used + n, kPiece + 1024});
  auto data = std::make_unique_for_overwrite<char[]>(size);
  if (Used > 0) std::memcpy(data.get(), Data.get(), Used);
  Data = std::move(data);
  Size = size;
  return Data.get() + Used;
}

void Converter::Run() {
  // All that BlockEnds reads of the line before.
  bool previousHolds = false;
  std::string_view current;  // in the reader's buffer, until it reads on
  bool inBlock = false;
  bool stop = false;
  bool converted = true;  // the block being read is converted
  // JobMode 0 only lists the blocks, which no step needs whole.
  const bool listing = Config.JobMode == 0;
  if (Input.AtHand()) listing_.Piece = ListingBuffer::kPlainPiece;
  const bool mapped = Config.JobMode >= 1 && Config.JobMode <= 3;
  const auto addLine = [&] {
    if (listing && converted) {
      // Such a line lists nothing.
      if (!IsMarkLine(current)) ListLine(current);
    } else if (mapped && converted && !stop) {
      ReadBlockLine(current);
    } else {
      // A block that is skipped only carries its fonts on.
      TheBlock.AddTextLine(current);
    }
  };
  const auto endBlock = [&] {
    if (!listing) return ProcessBlock();
    EndListedBlock();
    return Next::kGoOn;
  };
  while (!Input.AtEnd() && !stop) {
    Input.ReadLine(current);
    ++lineNumber_;
    if (inBlock && !previousHolds && !TiedAbove(current)) {
      if (converted) stop = endBlock() == Next::kStop;
      inBlock = false;
    }
    if (!inBlock) {
      if (IsTextLine(current, converted)) {
        if (current.starts_with("\\N")) BeginNote(current);
        inBlock = true;
        TheBlock.Clear();
        TheBlock.FirstLine = lineNumber_;
        mappingSkip_ = false;
        addLine();
      } else if (current.substr(0, 2) == "\\U") {
        BindFont(current);
      } else if (current.starts_with("\\pRM")) {
        // Where the editor wrapped the lines: the conversion tells a short
        // line the author ended from a full one by it. A margin far past any
        // line reads as any other such margin; unbounded, its cast to int
        // would be undefined.
        constexpr double kFarMargin = 1'000'000;
        TheBlock.RightMargin =
            static_cast<int>(std::clamp(TextToNumber(current.substr(4)), -kFarMargin, kFarMargin));
      } else if (current.starts_with("\\=")) {
        EndNote();
      }
    } else {
      addLine();
    }
    // Known before the view goes: looking for the next line may read on.
    previousHolds = HoldsNextLine(current);
  }
  if (inBlock && !stop && converted) endBlock();
  if (listing_.Used > 0) WriteListed();
  EndNote();
  // A note whose mark never came keeps its text, after the rest.
  for (const auto& [number, text] : notes_->Footnotes) WriteLooseText(TheBlock, text, Writer);
  notes_->Footnotes.clear();
  FinishDocument(TheBlock, Config.Settings.EndText, stop, Writer);
  // A preview writes nothing; a finished run puts its output in place.
  if (Config.JobMode == 1) {
    Writer.OutFile.Discard();
  } else {
    Writer.OutFile.Commit();
  }
  WarnAtEnd(stop);
}

void Converter::BeginNote(std::string_view line) {
  EndNote();
  section_ = std::make_unique<FootnoteSection>(line, TheBlock);
}

void Converter::EndNote() {
  if (!section_) return;
  // What was listed comes before what the note may write.
  if (listing_.Used > 0) WriteListed();
  const int number = section_->Number();
  std::string text = section_->Finish(TheBlock);
  section_.reset();
  if (text.empty()) return;
  // Two notes of one number before its mark: the older keeps its text.
  if (const auto older = notes_->Footnotes.find(number); older != notes_->Footnotes.end()) {
    WriteLooseText(TheBlock, older->second, Writer);
  }
  notes_->Footnotes[number] = std::move(text);
}

namespace {

std::string Times(int count) { return count == 1 ? "once" : std::to_string(count) + " times"; }

std::string KeyName(unsigned char key) {
  if (key > ' ' && key < 0x7F) return std::string("'") + static_cast<char>(key) + "'";
  constexpr char kHex[] = "0123456789ABCDEF";
  return std::string("0x") + kHex[key >> 4] + kHex[key & 15];
}

}  // namespace

void Converter::WarnAtEnd(bool stopped) const {
  // JobMode 1 writes no output, so its messages say what was shown.
  const bool preview = Config.JobMode == 1;
  for (const auto& [key, count] : unmappedKeys_) {
    Warn(Where(count.FirstLine) + "key " + KeyName(key.second) + " of font " + key.first +
         " maps to no text" +
         (preview ? " (" + Times(count.Count) + ")" : "; dropped " + Times(count.Count)));
  }
  if (notes_->DroppedCells > 0) {
    Warn(Where(notes_->FirstDroppedLine) + std::to_string(notes_->DroppedCells) +
         (notes_->DroppedCells == 1 ? " character" : " characters") +
         " over or under the text that no rule converts; dropped");
  }
  if (unanswered_ > 0) {
    Warn(Where(firstUnansweredLine_) + std::to_string(unanswered_) +
         (unanswered_ == 1 ? " table question" : " table questions") +
         " answered without asking (no more keys): converted as tables");
  }
  for (const auto& [label, line] : notes_->References) {
    if (notes_->Labels.count(label) == 0) {
      Warn(Where(line) + "(" + label + ") names no equation of the document; printed as typed");
    }
  }
  if (stopped) {
    Warn(Where(lineNumber_) +
         (Keys().Exhausted() ? "the keys ended" : std::string("stopped by Escape")) +
         " before the end of the document: " +
         (preview ? "the blocks before line " + std::to_string(lineNumber_) + " were shown"
                  : "the output holds the blocks before line " + std::to_string(lineNumber_)));
  }
}

namespace {

Converter::Next StopOn(int key) {
  return key == kEscape ? Converter::Next::kStop : Converter::Next::kGoOn;
}

}  // namespace

// The screen fonts were read for this run's configuration, the title names
// its document, a tall canvas held its last block.
Converter::~Converter() {
  Keys().OnForeground(nullptr);
  TheGraphics().ScreenFonts.Clear();
  TheGraphics().ForgetPlace();
  TheGraphics().SetScreens(1);
}

// The table question waits for a key from the window, whose events belong to
// this thread; the conversion may run on a thread with a deeper stack.
bool Converter::AskTable(const ConversionContext& context) {
  if (!LooksLikeTable(context)) return false;
  switch (Config.Settings.Tables) {
    case TableAnswer::kYes: return true;
    case TableAnswer::kNo: return false;
    case TableAnswer::kAsk: break;
  }
  ShowOnTerminal({}, kTableQuestion.View());
  // The title, too, says that only y or n goes on.
  Graphics& graphics = TheGraphics();
  if (graphics.HasWindow()) graphics.ShowPlace(place_, kTableAwaited);
  // Without a window or pictures nobody sees the screen: drawing the
  // question on it would take longer than the rest of the block.
  const char answer =
      AskYesNo(kTableQuestion.View(), graphics.HasWindow() || !Config.Settings.SnapDir.empty());
  if (graphics.HasWindow()) graphics.ShowPlace(place_);
  if (answer != kNoAnswer) return answer == 'y';
  // Nobody can answer: a table kept as one loses nothing, while its rules
  // read as a formula would lose the text of its cells.
  if (unanswered_++ == 0) firstUnansweredLine_ = TheBlock.FirstLine;
  return true;
}

void Converter::ShowOnTerminal(std::string_view hint, std::string_view question) {
  if (TerminalBlock::Wanted(TheGraphics()))
    terminal_.Show(TheBlock, Config.Fonts, place_, hint, question);
}

Converter::Next Converter::ProcessBlock() {
  TheBlock.PreviewY = 20;
  // The name's storage stays: only the numbers change from block to block.
  place_.Document = DocumentName;
  ++place_.Number;
  place_.FirstLine = TheBlock.FirstLine;
  place_.Rows = TheBlock.Count();
  Graphics& graphics = TheGraphics();
  // Without a window nobody reads the title.
  if (Config.JobMode != 0 && (graphics.HasWindow() || !graphics.GraphicsActive))
    graphics.ShowPlace(place_);
  // One context for all the blocks: their column facts reuse its storage.
  if (!context_) context_.reset(new ConversionContext{TheBlock, Config, notes_.get()});
  ConversionContext& context = *context_;
  context.NextBlock();
  context.InFootnoteText = section_ != nullptr;
  if (Config.JobMode == 0) {
    MapBlockKeys();
    WriteListing(Writer.OutFile, TheBlock);
    return Next::kGoOn;
  }
  if (Config.JobMode < 1 || Config.JobMode > 3) return Next::kGoOn;
  // The screen is drawn only for a window or a picture; without either,
  // drawing it would be most of the run's time.
  graphics.EnterGraphics();
  if (graphics.HasWindow() || !Config.Settings.SnapDir.empty()) return ShowBlock(context);
  // The keys were mapped as the lines were read (ReadBlockLine).
  switch (Config.JobMode) {
    case 1: return WaitForKey();
    case 2:
      ConvertBlock(context, Target(), AskTable(context));
      return Keys().KeyWaiting() ? StopOn(Keys().GetKey()) : Next::kGoOn;
    default:
      ConvertBlock(context, Target(), AskTable(context));
      // Undrawn, the text still counts as shown: the writer holds one line fewer.
      Target().MarkShown();
      return WaitForKey();
  }
}

Converter::Next Converter::ShowBlock(ConversionContext& context) {
  Graphics& graphics = TheGraphics();
  // The screen shows the keys as typed; they are mapped again after it, their
  // unmapped keys told as the lines were read.
  UnmapKeys(TheBlock);
  // A block taller than the screen gets a canvas that holds all of it.
  FitScreen(graphics, Config.Fonts, TheBlock, Config.Settings,
            Config.JobMode == 1   ? BlockScreen::kGrid
            : Config.JobMode == 2 ? BlockScreen::kBlock
                                  : BlockScreen::kGridAndText);
  switch (Config.JobMode) {
    case 1:
      DrawBlock(graphics, Config.Fonts, TheBlock, Config.Settings);
      MapKeys(Config.Fonts, TheBlock);
      ListLines(graphics, TheBlock);
      ListFonts(graphics, 570, TheBlock.PreviewY + 50, Config.Fonts);
      SnapBlock();
      return WaitForKey();
    case 2:
      DrawBlock(graphics, Config.Fonts, TheBlock, Config.Settings);
      MapKeys(Config.Fonts, TheBlock);
      ConvertBlock(context, Target(), AskTable(context));
      SnapBlock();
      return Keys().KeyWaiting() ? StopOn(Keys().GetKey()) : Next::kGoOn;
    default:
      DrawBlock(graphics, Config.Fonts, TheBlock, Config.Settings);
      MapKeys(Config.Fonts, TheBlock);
      ListLines(graphics, TheBlock);
      ListFonts(graphics, 575, TheBlock.PreviewY + 50, Config.Fonts);
      ConvertBlock(context, Target(), AskTable(context));
      ShowText(graphics, 0, TheBlock.PreviewY + 50, Target());
      SnapBlock();
      return WaitForKey();
  }
}

Converter::Next Converter::WaitForKey() {
  if (Unattended) return Next::kGoOn;
  ShowOnTerminal(kNextOrStop.View());
  return StopOn(Keys().GetKey());
}

// The pictures are named after the output, so that documents sharing a
// SnapDir keep their own.
void Converter::SnapBlock() {
  if (Config.Settings.SnapDir.empty()) return;
  const std::string named = Writer.OutFile.IsStandardOutput() ? OutputName(DocumentName) : "";
  const std::string_view output = FilePart(named.empty() ? Writer.OutFile.Path() : named);
  TheGraphics().Snapshot(Config.Settings.SnapDir,
                         std::string(output.substr(0, output.rfind(".TeX"))));
}

}  // namespace glymora
