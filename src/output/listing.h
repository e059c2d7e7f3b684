// Glymora - ChiWriter to LaTeX converter. GPL-2.0-or-later.
#pragma once

namespace glymora {

class Block;
class OutputFile;

// The plain listing: each line's mapped characters straight into the file.
// A line of blanks only gets no line end, so it runs into the next line.
void WriteListing(OutputFile& file, const Block& block);

}  // namespace glymora
