// Glymora - ChiWriter to LaTeX converter. GPL-2.0-or-later.
#include "convert/region.h"

namespace glymora {

// Parenthesised equation numbers in running text stay text for now.
void Region::ConvertEquationReference(std::string& /*text*/) {}

}  // namespace glymora
