// Glymora - ChiWriter to LaTeX converter. GPL-2.0-or-later.
#include "convert/block_conversion.h"

#include "convert/region.h"
#include "convert/tables.h"
#include "output/tex_writer.h"

namespace glymora {

void ConvertBlock(ConversionContext& context, TexWriter& writer) {
  if (ConvertTable(context, writer)) return;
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

}  // namespace glymora
