// Glymora - ChiWriter to LaTeX converter. GPL-2.0-or-later.
#include "convert/block_conversion.h"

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

void ConvertRegion(ConversionContext& context, TexWriter& writer) {
  Block& block = context.TheBlock;
  Region region(Rect{1, block.Count(), 1, block.LongestLine()}, block.FirstFullLine(), context);
  region.ItemCount = block.ItemCount;
  region.DelimiterCount = block.DelimiterCount;
  region.InMath = block.InMath;
  region.ContinueDisplay = block.ContinueDisplay;
  region.FontCommand = block.FontCommand;
  region.Convert();
  region.FinishBlock();
  writer.AppendBuffer(region);
  block.ItemCount = region.ItemCount;
  block.DelimiterCount = region.DelimiterCount;
  block.InMath = region.InMath;
  block.ContinueDisplay = region.ContinueDisplay;
  block.FontCommand = region.FontCommand;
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
