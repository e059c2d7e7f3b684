// Glymora - ChiWriter to LaTeX converter. GPL-2.0-or-later.
#include "convert/block_conversion.h"

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "convert/region.h"
#include "convert/tables.h"
#include "core/large_stack.h"
#include "output/tex_writer.h"

namespace glymora {

namespace {

// Every construct converts its parts as Regions with fewer rows or columns,
// so the conversion nests at most as deep as the block is high and wide. A
// level takes well under this much stack even under the sanitizers.
constexpr size_t kStackPerLevel = 4096;
// What the steps around the Region loop take.
constexpr size_t kStackBase = 256 * 1024;

// Mathematics left open by the blocks before closes as it would before a
// text character.
void CloseMathematics(const Block& block, TexWriter& writer) {
  if (!block.InMath) return;
  if (block.DelimiterCount % 2 == 1) writer.AddString(kRightNull);
  writer.AddChar('$');
  writer.AddChar(kMoveBack);
}

// A half-line that is a line of text of its own: only text characters, and
// some of them stand over or under text characters of the base row, where
// no script or other construct stands.
bool IsTextHalfLine(const ConversionContext& context, int row, int baseRow) {
  const Block& block = context.TheBlock;
  const Line* line = block.LineAt(row);
  if (line == nullptr || row == baseRow) return false;
  bool over = false;
  bool word = false;  // rules, underlines and accents hold no letter or digit
  for (int col = 1; col <= line->Count(); ++col) {
    const Cell cell = block.CellAt(row, col);
    if (IsBlankCell(cell)) continue;
    if (!context.IsTextCell(cell) || context.IsAccentKey(cell)) return false;
    over = over || context.IsTextCell(block.CellAt(baseRow, col));
    word = word || std::isalnum(cell.Char) != 0 || cell.Char >= 0x80;
  }
  return over && word;
}

// Characters over or under text characters of the base row that are no
// accent: no rule writes them.
void NoteDroppedCells(ConversionContext& context, int row, int baseRow) {
  const Block& block = context.TheBlock;
  const Line* line = block.LineAt(row);
  if (context.Notes == nullptr || line == nullptr || row == baseRow) return;
  for (int col = 1; col <= line->Count(); ++col) {
    if (context.WritesText(block.CellAt(row, col)) &&
        context.IsTextCell(block.CellAt(baseRow, col))) {
      context.NoteDroppedCell(row);
    }
  }
}

// Converts the half-lines of text on their own, in running text, and takes
// them out of the block: the rules of scripts would drop them.
std::string TakeTextHalfLines(ConversionContext& context, int baseRow) {
  Block& block = context.TheBlock;
  std::string texts;
  context.CountedBaseRow = baseRow;
  for (int row = 1; row <= block.Count(); ++row) {
    if (!IsTextHalfLine(context, row, baseRow)) {
      NoteDroppedCells(context, row, baseRow);
      continue;
    }
    const int right = block.LineAt(row)->Count();
    Region line(Rect{row, row, 1, right}, row, context);
    line.InTableCell = true;  // no line start, no font groups
    line.Convert();
    line.SetMathMode(false);
    line.TrimBlanks();
    // Braces keep a font change of the line to the line.
    const std::string text(line.View());
    if (text.find('\\') != std::string::npos) {
      texts += "{" + text + "} ";
    } else if (!text.empty()) {
      texts += text + " ";
    }
    line.EraseCells(row, row, 1, right);
  }
  return texts;
}

// A letter right after a control word that the writer holds would lengthen
// it: the texts of two blocks meet where a word runs on over a line end.
void WriteApart(TexWriter& writer, std::string_view text) {
  const auto first = text.empty() ? '\0' : text.front();
  if (((first >= 'a' && first <= 'z') || (first >= 'A' && first <= 'Z')) &&
      EndsWithControlWord(writer.View())) {
    writer.AddChar(' ');
  }
  writer.AddText(text);
}

// Text that an earlier line held back, now that nothing can take back or
// run on into what it follows; a blank parts it from a word that ran on.
void WriteHeldText(std::string& held, TexWriter& writer) {
  if (held.empty()) return;
  writer.AddChar(' ');
  writer.AddText(held);
  held.clear();
}

// How the block's line ended, for the next line's start. A form feed after
// the author's Enter ends a page the author ended; one inside a paragraph is
// the editor's pagination and leaves no trace.
void NoteLineEnd(ConversionContext& context, bool emptyLine) {
  Block& block = context.TheBlock;
  if (!context.Config.Settings.AuthorLineEnds) return;
  if (emptyLine) {
    block.PageBreak = block.PageBreak || block.HoldsFormFeed();
    return;
  }
  block.HardEnd = block.EndsHard();
  block.PageBreak = block.HardEnd && block.HoldsFormFeed();
  block.TextSeen = true;
  block.LastColumn = 0;
  if (const Line* line = block.LineAt(block.FirstFullLine())) {
    for (int col = line->Count(); col >= 1; --col) {
      if (!IsBlankCell(*line->At(col))) {
        block.LastColumn = static_cast<int16_t>(std::min(col, int{INT16_MAX}));
        break;
      }
    }
  }
}

constexpr int kLeastDashes = 3;
constexpr unsigned char kSingleRule = 0xC4;

// Only lines drawn: box-drawing characters or a drawing font's.
bool OnlyDrawn(const ConversionContext& context) {
  const Block& block = context.TheBlock;
  bool drawn = false;
  for (int row = 1; row <= block.Count(); ++row) {
    const Line& line = *block.LineAt(row);
    for (int col = 1; col <= line.Count(); ++col) {
      const Cell& cell = *line.At(col);
      if (IsBlankCell(cell)) continue;
      const FontMap* map = context.Config.Fonts.Slot(cell.Font);
      if (!IsBoxDrawingCell(cell) && (map == nullptr || !map->Draw)) return false;
      drawn = true;
    }
  }
  return drawn;
}

// A heading underlined by typing "-" in a text font on the half-line below
// it: the dashes are a rule, as if drawn, so the words get their underline
// instead of minus signs between them.
void DashesToRules(ConversionContext& context, int baseRow) {
  Block& block = context.TheBlock;
  for (int row = baseRow + 1; row <= block.Count(); ++row) {
    const Line& line = *block.LineAt(row);
    int dashes = 0;
    bool under = false;
    for (int col = 1; col <= line.Count(); ++col) {
      const Cell& cell = *line.At(col);
      if (IsBlankCell(cell)) continue;
      if (cell.Char != '-' || !context.IsTextCell(cell)) {
        dashes = 0;
        break;
      }
      ++dashes;
      under = under || context.IsTextCell(block.CellAt(baseRow, col));
    }
    if (dashes < kLeastDashes || !under) continue;
    for (int col = 1; col <= line.Count(); ++col) {
      if (line.At(col)->Char == '-') context.SetCellChar(row, col, kSingleRule);
    }
  }
}

void ConvertRegion(ConversionContext& context, TexWriter& writer) {
  Block& block = context.TheBlock;
  // A display goes on only while the writer still holds the close that the
  // next line takes back: with no lines held back it is written out already.
  if (block.ContinueDisplay && !writer.View().ends_with(std::string("\\]") + kLineBreak)) {
    WriteHeldText(block.HeldText, writer);
    block.ContinueDisplay = false;
  }
  DashesToRules(context, block.FirstFullLine());
  const std::string halfLines = TakeTextHalfLines(context, block.FirstFullLine());
  Region region(Rect{1, block.Count(), 1, block.LongestLine()}, block.FirstFullLine(), context,
                SpareText{});
  static_cast<RunningState&>(region) = block;
  region.Convert();
  // Text held after a display that this line does not continue stands
  // where the display ended, before this line.
  const bool continued = block.ContinueDisplay && region.InDisplay && !region.Numbered;
  std::string before;
  if (block.ContinueDisplay && !continued) before = std::exchange(region.HeldText, {});
  region.FinishBlock();
  // The half-lines follow their line, in running text, unless the next line
  // can take back this line's end (the display it continues) or runs on
  // into it (a word joined over the hyphen): they then wait for that line.
  region.HeldText += halfLines;
  if (!region.HeldText.empty() && !region.ContinueDisplay && !region.WordRunsOn) {
    region.SetMathMode(false);
    region.AddString(std::exchange(region.HeldText, {}));
  }
  WriteHeldText(before, writer);
  WriteApart(writer, region.View());
  static_cast<RunningState&>(block) = region;
  NoteLineEnd(context, region.BlankLine);
}

void MoveBuffers(std::vector<std::unique_ptr<CharBuffer>>& from,
                 std::vector<std::unique_ptr<CharBuffer>>& to) {
  if (to.empty()) {
    to.swap(from);  // the usual case: not even the list allocates
    return;
  }
  for (auto& buffer : from) to.push_back(std::move(buffer));
  from.clear();
}

struct Job {
  ConversionContext& context;
  TexWriter& writer;
  bool asTable;
};

void ConvertOnStack(ConversionContext& context, TexWriter& writer, bool asTable) {
  if (asTable) {
    // A table stands in paragraphs of its own, where no formula or display
    // goes on: a display line after it would take back the table's end.
    WriteHeldText(context.TheBlock.HeldText, writer);
    CloseMathematics(context.TheBlock, writer);
    context.TheBlock.InMath = false;
    context.TheBlock.DelimiterCount = 0;
    context.TheBlock.ContinueDisplay = false;
    WriteTable(context, writer);
    context.TheBlock.EmptyLines = 0;
    NoteLineEnd(context, false);
  } else {
    ConvertRegion(context, writer);
  }
}

}  // namespace

void ConvertBlock(ConversionContext& context, TexWriter& writer, bool asTable) {
  const size_t levels =
      static_cast<size_t>(context.TheBlock.Count() + context.TheBlock.LongestLine());
  // Thousands of nested fractions or scripts would overflow the caller's stack.
  // The rule that parts the notes from the text on the page is no part of a note.
  if (context.InFootnoteText && OnlyDrawn(context)) return;
  MoveBuffers(writer.SpareBuffers, context.SpareBuffers);
  // One reference fits in the function object itself: no allocation a block.
  const Job job{context, writer, asTable};
  RunWithStack(kStackBase + levels * kStackPerLevel,
               [&job] { ConvertOnStack(job.context, job.writer, job.asTable); });
  MoveBuffers(context.SpareBuffers, writer.SpareBuffers);
}

void CloseText(Block& block, TexWriter& writer) {
  CloseMathematics(block, writer);
  if (block.FontCommand != nullptr && *block.FontCommand != kRomanCommand) {
    writer.AddChar('}');
    writer.AddChar(kMoveBack);  // next to the text it closes
  }
  if (block.ItemCount > 0) {
    writer.BreakLine();
    writer.AddString(kEndEnumerate);
  }
  block.InMath = false;
  block.DelimiterCount = 0;
  block.FontCommand = nullptr;
  block.ItemCount = 0;
}

void WriteLooseText(Block& block, const std::string& text, TexWriter& writer) {
  CloseText(block, writer);
  writer.BreakLine();
  writer.BreakLine();
  writer.AddText(text);
  writer.AddChar(' ');
}

void FinishDocument(const Block& block, std::string_view endText, bool stopped, TexWriter& writer) {
  // Mathematics still open after the last line would leave a file that does
  // not compile: it closes as it would before a text character.
  if (!stopped) CloseMathematics(block, writer);
  std::string held = block.HeldText;  // no line follows that could take it back
  WriteHeldText(held, writer);
  // The font group closes first: inside the list it would close the list's own group.
  if (!stopped && block.FontCommand != nullptr && *block.FontCommand != kRomanCommand) {
    writer.AddString("}");
  }
  if (block.ItemCount > 0) {
    writer.BreakLine();
    writer.AddString(kEndEnumerate);
  }
  writer.AddString(endText);
  writer.FlushAll();
}

}  // namespace glymora
