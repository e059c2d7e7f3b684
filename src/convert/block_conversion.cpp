// Glymora - ChiWriter to LaTeX converter. GPL-2.0-or-later.
#include "convert/block_conversion.h"

#include <cctype>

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

void ConvertRegion(ConversionContext& context, TexWriter& writer) {
  Block& block = context.TheBlock;
  const std::string halfLines = TakeTextHalfLines(context, block.FirstFullLine());
  Region region(Rect{1, block.Count(), 1, block.LongestLine()}, block.FirstFullLine(), context);
  static_cast<RunningState&>(region) = block;
  region.Convert();
  region.FinishBlock();
  if (!halfLines.empty()) {
    // They follow their line, in running text.
    region.SetMathMode(false);
    region.AddString(halfLines);
  }
  writer.AddText(region.View());
  static_cast<RunningState&>(block) = region;
}

}  // namespace

void ConvertBlock(ConversionContext& context, TexWriter& writer, bool asTable) {
  const size_t levels =
      static_cast<size_t>(context.TheBlock.Count() + context.TheBlock.LongestLine());
  // Thousands of nested fractions or scripts would overflow the caller's stack.
  RunWithStack(kStackBase + levels * kStackPerLevel, [&] {
    if (asTable) {
      // A table stands in paragraphs of its own, where no formula goes on.
      CloseMathematics(context.TheBlock, writer);
      context.TheBlock.InMath = false;
      context.TheBlock.DelimiterCount = 0;
      WriteTable(context, writer);
    } else {
      ConvertRegion(context, writer);
    }
  });
}

void FinishDocument(const Block& block, std::string_view endText, bool stopped, TexWriter& writer) {
  // Mathematics still open after the last line would leave a file that does
  // not compile: it closes as it would before a text character.
  if (!stopped) CloseMathematics(block, writer);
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
