// Glymora - ChiWriter to LaTeX converter. GPL-2.0-or-later.
#pragma once

namespace glymora {

struct ConversionContext;
class TexWriter;

// Writes a block drawn as a grid as a "tabular" when the user says it is a
// table; true when it did.
bool ConvertTable(ConversionContext& context, TexWriter& writer);

}  // namespace glymora
