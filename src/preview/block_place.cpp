// Glymora - ChiWriter to LaTeX converter. GPL-2.0-or-later.
#include "preview/block_place.h"

#include "core/escape.h"

namespace glymora {

std::string PlaceText(const BlockPlace& place) {
  // The name is someone else's, perhaps: it must not drive the terminal.
  std::string text = EscapeControls(place.Document);
  text += ", block ";
  text += std::to_string(place.Number);
  const int last = place.FirstLine + place.Rows - 1;
  if (last <= place.FirstLine) {
    text += ", line ";
    text += std::to_string(place.FirstLine);
  } else {
    text += ", lines ";
    text += std::to_string(place.FirstLine) + "-" + std::to_string(last);
  }
  return text;
}

}  // namespace glymora
