// Glymora - ChiWriter to LaTeX converter. GPL-2.0-or-later.
#pragma once

namespace glymora {

struct ConversionContext;
class TexWriter;

// Converts the context's block into LaTeX and hands the text to the writer.
// The state that runs on from block to block is copied into the block's
// Region and back.
void ConvertBlock(ConversionContext& context, TexWriter& writer);

}  // namespace glymora
