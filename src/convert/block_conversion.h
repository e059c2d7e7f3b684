// Glymora - ChiWriter to LaTeX converter. GPL-2.0-or-later.
#pragma once

#include <string_view>

namespace glymora {

class Block;
struct ConversionContext;
class TexWriter;

// Converts the context's block into LaTeX, as a table when asTable, and
// hands the text to the writer. The state that runs on from block to block
// is copied into the block's Region and back.
void ConvertBlock(ConversionContext& context, TexWriter& writer, bool asTable);

// After the last block: closes what the blocks left open (inline
// mathematics and an open font group, unless the run was stopped; an open
// list always) and writes the closing text.
void FinishDocument(const Block& block, std::string_view endText, bool stopped, TexWriter& writer);

}  // namespace glymora
