// Glymora - ChiWriter to LaTeX converter. GPL-2.0-or-later.
#include "preview/block_place.h"

#include "core/cp866.h"

namespace glymora {

namespace {

constexpr Cp866Literal kBlock = ", блок ";
constexpr Cp866Literal kLine = ", строка ";
constexpr Cp866Literal kLines = ", строки ";

}  // namespace

std::string PlaceText(const BlockPlace& place) {
  std::string text = place.Document;
  text += kBlock.View();
  text += std::to_string(place.Number);
  const int last = place.FirstLine + place.Rows - 1;
  if (last <= place.FirstLine) {
    text += kLine.View();
    text += std::to_string(place.FirstLine);
  } else {
    text += kLines.View();
    text += std::to_string(place.FirstLine) + "-" + std::to_string(last);
  }
  return text;
}

}  // namespace glymora
