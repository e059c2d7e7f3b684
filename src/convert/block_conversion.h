// Glymora - ChiWriter to LaTeX converter. GPL-2.0-or-later.
#pragma once

#include <string>
#include <string_view>

namespace glymora {

class Block;
struct ConversionContext;
class TexWriter;

// Converts the context's block into LaTeX, as a table when asTable, and
// hands the text to the writer. The state that runs on from block to block
// is copied into the block's Region and back.
void ConvertBlock(ConversionContext& context, TexWriter& writer, bool asTable);

// Closes what the blocks left open in a text of their own (inline
// mathematics, an open font group, an open list), so that it can stand
// inside a command's argument.
void CloseText(Block& block, TexWriter& writer);

// Writes a text of the document that found no place of its own (a footnote
// whose mark never came) as a paragraph of the running text.
void WriteLooseText(Block& block, const std::string& text, TexWriter& writer);

// After the last block: closes what the blocks left open (inline
// mathematics and an open font group, unless the run was stopped; an open
// list always) and writes the closing text.
void FinishDocument(const Block& block, std::string_view endText, bool stopped, TexWriter& writer);

}  // namespace glymora
