// Glymora - ChiWriter to LaTeX converter. GPL-2.0-or-later.
#include "preview/symbols.h"

#include <algorithm>
#include <array>
#include <utility>

namespace glymora {

namespace {

// Sorted by name, for a binary search.
constexpr std::array<std::pair<std::string_view, char32_t>, 124> kSymbols = {{
    {"Delta", 0x0394},
    {"Downarrow", 0x21D3},
    {"Gamma", 0x0393},
    {"Im", 0x2111},
    {"Lambda", 0x039B},
    {"Leftarrow", 0x21D0},
    {"Leftrightarrow", 0x21D4},
    {"Omega", 0x03A9},
    {"Phi", 0x03A6},
    {"Pi", 0x03A0},
    {"Psi", 0x03A8},
    {"Re", 0x211C},
    {"Rightarrow", 0x21D2},
    {"Sigma", 0x03A3},
    {"Theta", 0x0398},
    {"Uparrow", 0x21D1},
    {"Upsilon", 0x03A5},
    {"Xi", 0x039E},
    {"aleph", 0x2135},
    {"alpha", 0x03B1},
    {"angle", 0x2220},
    {"approx", 0x2248},
    {"ast", 0x2217},
    {"beta", 0x03B2},
    {"bigcap", 0x22C2},
    {"bigcup", 0x22C3},
    {"bot", 0x22A5},
    {"bullet", 0x2219},
    {"cap", 0x2229},
    {"cdot", 0x22C5},
    {"cdots", 0x22EF},
    {"chi", 0x03C7},
    {"circ", 0x2218},
    {"cong", 0x2245},
    {"cup", 0x222A},
    {"dagger", 0x2020},
    {"delta", 0x03B4},
    {"diamond", 0x22C4},
    {"div", 0x00F7},
    {"downarrow", 0x2193},
    {"ell", 0x2113},
    {"emptyset", 0x2205},
    {"epsilon", 0x03F5},
    {"equiv", 0x2261},
    {"eta", 0x03B7},
    {"exists", 0x2203},
    {"forall", 0x2200},
    {"gamma", 0x03B3},
    {"ge", 0x2265},
    {"geq", 0x2265},
    {"gets", 0x2190},
    {"gg", 0x226B},
    {"hbar", 0x210F},
    {"in", 0x2208},
    {"infty", 0x221E},
    {"int", 0x222B},
    {"iota", 0x03B9},
    {"kappa", 0x03BA},
    {"lambda", 0x03BB},
    {"land", 0x2227},
    {"langle", 0x27E8},
    {"ldots", 0x2026},
    {"le", 0x2264},
    {"leftarrow", 0x2190},
    {"leftrightarrow", 0x2194},
    {"leq", 0x2264},
    {"ll", 0x226A},
    {"lnot", 0x00AC},
    {"longleftarrow", 0x2190},
    {"longrightarrow", 0x2192},
    {"lor", 0x2228},
    {"mid", 0x2223},
    {"mp", 0x2213},
    {"mu", 0x03BC},
    {"nabla", 0x2207},
    {"ne", 0x2260},
    {"neg", 0x00AC},
    {"neq", 0x2260},
    {"ni", 0x220B},
    {"notin", 0x2209},
    {"nu", 0x03BD},
    {"odot", 0x2299},
    {"oint", 0x222E},
    {"omega", 0x03C9},
    {"ominus", 0x2296},
    {"oplus", 0x2295},
    {"otimes", 0x2297},
    {"parallel", 0x2225},
    {"partial", 0x2202},
    {"perp", 0x22A5},
    {"phi", 0x03D5},
    {"pi", 0x03C0},
    {"pm", 0x00B1},
    {"prime", 0x2032},
    {"prod", 0x220F},
    {"propto", 0x221D},
    {"psi", 0x03C8},
    {"rangle", 0x27E9},
    {"rho", 0x03C1},
    {"rightarrow", 0x2192},
    {"setminus", 0x2216},
    {"sigma", 0x03C3},
    {"sim", 0x223C},
    {"simeq", 0x2243},
    {"sqrt", 0x221A},
    {"subset", 0x2282},
    {"subseteq", 0x2286},
    {"sum", 0x2211},
    {"supset", 0x2283},
    {"supseteq", 0x2287},
    {"tau", 0x03C4},
    {"theta", 0x03B8},
    {"times", 0x00D7},
    {"to", 0x2192},
    {"top", 0x22A4},
    {"uparrow", 0x2191},
    {"upsilon", 0x03C5},
    {"varepsilon", 0x03B5},
    {"varphi", 0x03C6},
    {"varpi", 0x03D6},
    {"varrho", 0x03F1},
    {"vartheta", 0x03D1},
    {"vee", 0x2228},
    {"wedge", 0x2227},
}};

// The binary search in SymbolOfText relies on this order, so an entry put in the wrong place stops
// the build. Capitals sort before small letters, as in ASCII. An array size larger than the list
// fails as well, since the spare entries at the end have empty names.
static_assert(std::is_sorted(kSymbols.begin(), kSymbols.end()));

// Strips dollars and blanks in any mixture from both ends, so " $\alpha$ " becomes "\alpha". The
// result is a view into the caller's text and lives no longer than it.
std::string_view Trimmed(std::string_view text) {
  while (!text.empty() && (text.front() == '$' || text.front() == ' ')) text.remove_prefix(1);
  while (!text.empty() && (text.back() == '$' || text.back() == ' ')) text.remove_suffix(1);
  // An empty group that ends a command goes as well: "\alpha{}" becomes "\alpha". A text that is
  // only "{}" is kept.
  if (text.size() > 2 && text.substr(text.size() - 2) == "{}") text.remove_suffix(2);
  return text;
}

}  // namespace

// Gives the code point of a text that is exactly one symbol, or 0 when it is none, so callers must
// test for 0 before using the result.
char32_t SymbolOfText(std::string_view text) {
  text = Trimmed(text);
  // A printable ASCII character stands for itself. The two bounds together turn down bytes from
  // 0x80 on whether char is signed, where they are negative, or unsigned.
  if (text.size() == 1 && text[0] > ' ' && text[0] < 0x7F) return static_cast<char32_t>(text[0]);
  // These escaped characters are not in the table, so the search below would give 0 for them.
  if (text.size() == 2 && text[0] == '\\' && (text[1] == '{' || text[1] == '}' || text[1] == '_'))
    return static_cast<char32_t>(text[1]);
  // Texts trimmed to nothing, a lone byte outside printable ASCII and plain words such as "ab" end
  // here, which also makes sure that a name follows the backslash.
  if (text.size() < 2 || text[0] != '\\') return 0;
  const std::string_view name = text.substr(1);
  // Finds the first entry whose name is not less than the one sought. The comparison looks at
  // names only, as the code point is not known yet.
  const auto* found =
      std::lower_bound(kSymbols.begin(), kSymbols.end(), name,
                       [](const auto& entry, std::string_view key) { return entry.first < key; });
  // An unknown name still lands on a neighbour, as "foo" does on "forall", so the name has to be
  // compared in full. One sorting after the last entry gives end(), which must be ruled out before
  // it is read.
  return found != kSymbols.end() && found->first == name ? found->second : 0;
}

// Encodes in one to three bytes, which is enough up to 0xFFFF; the table's largest code is 0x27E9.
// A code of 0 gives a string of one zero byte, not an empty one.
std::string Utf8Of(char32_t code) {
  std::string bytes;
  if (code < 0x80) {
    bytes += static_cast<char>(code);
  } else if (code < 0x800) {
    // The top five bits go into the first byte and the low six into the second: 0x03B1 becomes CE
    // B1.
    bytes += static_cast<char>(0xC0 | (code >> 6));
    bytes += static_cast<char>(0x80 | (code & 0x3F));
  } else {
    // Here the bits are split four, six and six: 0x2264 becomes E2 89 A4.
    bytes += static_cast<char>(0xE0 | (code >> 12));
    bytes += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
    bytes += static_cast<char>(0x80 | (code & 0x3F));
  }
  return bytes;
}

}  // namespace glymora
