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

void ConvertBlock(ConversionContext& context, TexWriter& writer) {
  const size_t levels =
      static_cast<size_t>(context.TheBlock.Count() + context.TheBlock.LongestLine());
  // The table question waits for a key from the window, whose events belong
  // to this thread; only the conversion may need a deeper stack than it has.
  const bool table = OfferTable(context);
  // Thousands of nested fractions or scripts would overflow the caller's stack.
  RunWithStack(kStackBase + levels * kStackPerLevel, [&] {
    if (table) {
      WriteTable(context, writer);
    } else {
      ConvertRegion(context, writer);
    }
  });
}

}  // namespace glymora
