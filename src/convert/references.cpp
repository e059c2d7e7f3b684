// Glymora - ChiWriter to LaTeX converter. GPL-2.0-or-later.
#include <string_view>

#include "convert/region.h"
#include "core/text.h"

namespace glymora {

// A number in parentheses in the text refers to the display that carries it
// as its equation number, labelled "eqn" and the number.
void Region::ConvertEquationReference(std::string& text) {
  if (text != ")") return;
  constexpr std::string_view kNumberChars = "0123456789. ";
  const std::string_view written = View();
  size_t k = written.size();
  while (k > 0 && kNumberChars.find(written[k - 1]) != std::string_view::npos) --k;
  if (k == 0 || written[k - 1] != '(') return;
  std::string label(written.substr(k));
  TrimSpaces(label);
  text = " (\\ref{eqn" + label + "})";
  if (Context.Notes != nullptr) {
    Context.Notes->References.emplace_back(label, Context.TheBlock.FirstLine + BaseRow - 1);
  }
  DropLast(static_cast<int>(written.size() - k) + 1);
}

}  // namespace glymora
