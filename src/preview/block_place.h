// Glymora - ChiWriter to LaTeX converter. GPL-2.0-or-later.
#pragma once

#include <string>

namespace glymora {

// Where a block stands in its document, so that whoever looks at the preview
// knows what is shown: the window's title and the terminal's status line.
struct BlockPlace {
  std::string Document;  // the name as typed
  int Number = 0;        // 1 for the first block handed to the JobMode
  int FirstLine = 0;     // the document line of the block's first row, from 1
  int Rows = 0;
};

// "paper.chi, block 3, lines 5-7" ("line 5" for one row).
std::string PlaceText(const BlockPlace& place);

}  // namespace glymora
