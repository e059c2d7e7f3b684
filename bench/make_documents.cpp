// Glymora - ChiWriter to LaTeX converter. GPL-2.0-or-later.
// Writes the documents the benchmarks convert:
//   make_documents real MEGABYTES OUT DOCUMENT...   the documents, one after another, repeated
//   make_documents math MEGABYTES OUT               generated blocks of mathematics
//   make_documents block LINES OUT                  one block of LINES tied lines of mathematics
//   make_documents stairs LINES OUT                 one block of fractions nested LINES / 2 deep
//   make_documents bands LINES OUT                  one block of bands of fractions side by side
//   make_documents wide LINES OUT                   one block of lines of 250 letters, stacked
//   make_documents blankcols LINES OUT              the same, every other column blank
// Every document ends with the Ctrl-Z that ChiWriter writes.
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

namespace {

// The fonts of samples/Glymora.ini, bound as samples/paper.chi binds them.
const char* const kHeader =
    "\\1cw 3.16\r\n\\U1STANDARD\r\n\\U2ITALIC\r\n\\U3BOLD\r\n\\U4MATHI\r\n\\U5MATHII\r\n"
    "\\U6GREEK\r\n\\U7LINEDRAW\r\n\\U8RUSSIAN\r\n\\pPL  129\r\n";

class MathWriter {
 public:
  explicit MathWriter(unsigned seed) : random_(seed) {}

  // One block of a randomly chosen kind.
  std::string Block() {
    switch (Pick(9)) {
      case 0: return Paragraph();
      case 1: return Scripts();
      case 2: return SumDisplay();
      case 3: return BracketsAndRoot();
      case 4: return NestedFraction();
      case 5: return Overline();
      case 6: return List();
      case 7: return Table();
      default: return Paragraph() + Scripts();
    }
  }

 private:
  size_t Pick(size_t n) { return std::uniform_int_distribution<size_t>(0, n - 1)(random_); }
  char Letter() { return "abcdmnpqrstuvwxyz"[Pick(17)]; }
  char Digit() { return static_cast<char>('1' + Pick(9)); }
  std::string Word() {
    static const char* const kWords[] = {"the", "sum",   "of",     "series", "converges", "where",
                                         "and", "hence", "we",     "obtain", "function",  "is",
                                         "for", "every", "number", "bound",  "integral",  "so"};
    return kWords[Pick(std::size(kWords))];
  }
  std::string Text(size_t words) {
    std::string text;
    for (size_t i = 0; i < words; ++i) {
      if (i > 0) text += ' ';
      const size_t kind = Pick(12);
      if (kind == 0) {
        text += std::string("\\4") + Letter() + "\\1";
      } else if (kind == 1) {
        text += "\\2" + Word() + "\\1";
      } else {
        text += Word();
      }
    }
    return text;
  }

  std::string Paragraph() {
    std::string block = "\\+\r\n";
    block += (Pick(3) == 0 ? "      " : "") + std::string("\\1") + Text(10) + "\r\n";
    block += "\\-\r\n";
    return block;
  }
  std::string Scripts() {
    const char x = Letter();
    const char y = Letter();
    return std::string("\\+         \\4") + Digit() + "  " + Digit() + "  " + Digit() + "\r\n" +
           "\\1so \\4" + x + " +" + y + " =" + Letter() + " \\1" + Text(6) + "\r\n" +
           "\\-           \\4" + Letter() + "  i\r\n";
  }
  std::string SumDisplay() {
    return std::string("\\+                 \\4n       ") + Letter() + "(" + Letter() + "+1)\r\n" +
           "                 \\5S \\4k  =  \\5------                                    \\1(" +
           Digit() + ")\r\n" + "\\-               \\4k=1         " + Digit() + "\r\n";
  }
  std::string BracketsAndRoot() {
    return std::string("\\+              \\5(\\4") + Letter() + "\\5)\\4" + Digit() +
           "     \\7----\r\n" + "              \\5(-)  \\4=  \\5r\\4" + Letter() + "+" + Digit() +
           "\r\n" + "\\-              \\5(\\4" + Letter() + "\\5)\r\n";
  }
  std::string NestedFraction() {
    return std::string("\\+\\1      \\4 ") + Letter() + "\r\n" + "\\+\\1      \\5---\r\n" +
           "\\+\\1      \\4 " + Letter() + "   " + Letter() + "\r\n" +
           "\\1the ratio \\5-------\\4 + " + Letter() + "\\1 " + Text(4) + "\r\n" +
           "\\-\\1       \\4  " + Digit() + Letter() + "\r\n";
  }
  std::string Overline() {
    return std::string("\\+                              \\5--                    \\4^\r\n") +
           "\\1Rules above \\4" + Letter() + Letter() + "\\1 are overlines, and \\4" + Letter() +
           "\\1 has an accent " + Text(3) + "\r\n";
  }
  std::string List() {
    return "1. " + Text(5) + "\r\n2. " + Text(5) + "\r\n" + "      " + Text(8) + "\r\n";
  }
  std::string Table() {
    return std::string("\\+\\7q==========T===========e\r\n") + "\\+`\\1 " + Word() +
           "      \\7`\\1 " + Letter() + "         \\7`\r\n" + "\\+a==========s===========d\r\n" +
           "\\+`\\1 " + Word() + "      \\7`\\1 " + Digit() + "         \\7`\r\n" +
           "z==========x===========c\r\n";
  }

  std::mt19937 random_;
};

std::string ReadFile(const char* path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    std::cerr << "make_documents: cannot read " << path << "\n";
    std::exit(1);
  }
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

int Usage() {
  std::cerr << "usage: make_documents real MEGABYTES OUT DOCUMENT... | math MEGABYTES OUT | "
               "block LINES OUT | stairs LINES OUT | bands LINES OUT | wide LINES OUT | "
               "blankcols LINES OUT\n";
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 4) return Usage();
  const std::string kind = argv[1];
  const size_t amount = std::strtoul(argv[2], nullptr, 10);
  const size_t bytes = amount * 1024 * 1024;
  std::string document;
  if (kind == "real" && argc > 4) {
    std::string all;
    for (int i = 4; i < argc; ++i) {
      std::string text = ReadFile(argv[i]);
      // Ctrl-Z ends a document, so only the last one may keep it.
      std::erase(text, '\x1A');
      all += text;
    }
    while (document.size() < bytes) document += all;
  } else if (kind == "math") {
    MathWriter writer(1);
    document = kHeader;
    while (document.size() < bytes) document += writer.Block();
  } else if (kind == "block") {
    document = kHeader;
    std::vector<std::string> rows;
    const std::string pieces[] = {"\\4x\\5---\\4y ", "\\4 2  i ", "\\5r\\4ab ", "\\5(\\4c\\5) ",
                                  "\\1word ",        "\\5S\\4n ", "\\4^ ",      "\\5-- "};
    for (size_t row = 0; row < amount; ++row) {
      std::string line = row + 1 < amount ? "\\+" : "";
      for (size_t k = 0; line.size() < 200; ++k)
        line += pieces[(row * 3 + k * 5) % std::size(pieces)];
      document += line + "\r\n";
    }
  } else if (kind == "stairs") {
    document = kHeader;
    document += "\\+\\4 x\r\n";
    for (size_t level = 1; level <= amount / 2; ++level) {
      const bool last = level == amount / 2;
      document += last ? "\\5---\r\n\\-\\4 y\r\n" : "\\+\\5---\r\n\\+\\4 y\r\n";
    }
  } else if (kind == "bands") {
    // Numerators, rules and denominators, 253 columns wide: every column
    // starts a fraction or lies inside one.
    document = kHeader;
    for (size_t row = 0; row < amount; ++row) {
      std::string line = row + 1 < amount ? "\\+" : "";
      line += row % 3 == 1 ? "\\5" : "\\4";
      for (size_t k = 0; k < 63; ++k) {
        if (row % 3 == 1) {
          line += "--- ";
        } else {
          line += row % 3 == 0 ? " a  " : " b  ";
        }
      }
      document += line + "\r\n";
    }
  } else if (kind == "wide" || kind == "blankcols") {
    // Letters over letters, which no rule converts: all but the base row is
    // dropped, with a warning. In blankcols the letters of one row stand
    // over the blanks of the next, where scripts are looked for.
    document = kHeader;
    const bool blanks = kind == "blankcols";
    for (size_t row = 0; row < amount; ++row) {
      std::string line = row + 1 < amount ? "\\+\\4" : "\\4";
      for (size_t col = 0; col < 250; ++col) {
        const bool blank = blanks && (row + col) % 2 == 1;
        line += blank ? ' ' : "abcdefgh"[(row + col) % 8];
      }
      document += line + "\r\n";
    }
  } else {
    return Usage();
  }
  document += '\x1A';
  std::ofstream out(argv[3], std::ios::binary);
  out << document;
  return out ? 0 : 1;
}
