// Glymora - ChiWriter to LaTeX converter. GPL-2.0-or-later.
#include "driver/converter.h"

#include <gtest/gtest.h>

#include <deque>

#include "fakes.h"
#include "test_support.h"

namespace glymora {
namespace {

using testing::IdentityKeys;
using testing::QueuedKeys;

// Converts a document held in memory with a configuration held in memory.
std::string Convert(const std::string& document, const std::string& ini,
                    std::deque<int> keys = {}) {
  QueuedKeys queued(std::move(keys));
  return testing::ConvertInMemory(document, ini, queued);
}

// A configuration whose fonts show every key as itself, listing blocks.
const std::string kListing = "JobMode = 0\n[Preamble]\n\\documentclass{article}\n[SYSTEM]\n" +
                             IdentityKeys() +
                             "[UPPER]\nAK = ~!@#$%^&*()_+|QWERTYUIOP{}ASDFGHJKL:\"ZXCVBNM<>?\x7F\n"
                             "[SAME]\nbase = SYSTEM\n" +
                             IdentityKeys();

TEST(Converter, EmptyDocumentGivesPreambleAndClosingText) {
  EXPECT_EQ(Convert("", kListing), "\\documentclass{article}\r\n\r\n\\end{document}");
  EXPECT_EQ(Convert("\x1A", ""), "\r\n\\end{document}");
}

TEST(Converter, ListingComesAheadOfHeldTextAndHeaderLinesStayOut) {
  const std::string doc =
      "\\1cw 3.16\r\n\\U1SAME\r\n\\U2UPPER\r\n\\pPL 129\r\n"
      "\\+\r\nab\\2cd\r\n\\-\r\n\\=\r\nplain\\1 line\r\n";
  EXPECT_EQ(Convert(doc, kListing),
            "abCD\r\nPLAIN line\r\n\\documentclass{article}\r\n\r\n\\end{document}");
}

TEST(Converter, BlankLinesRunIntoTheNextLineAndFootnoteNumbersStayTyped) {
  const std::string doc = "\\U1SAME\n\\+\\ \\ \n\\-x\\F#y\n";
  EXPECT_EQ(Convert(doc, kListing), "  xx#y\r\n\\documentclass{article}\r\n\r\n\\end{document}");
}

// A listing is written line by line as the document is read: what runs on
// from cell to cell must run on across lines and blocks as it does in a
// block held whole.
TEST(Converter, AListingCarriesFontsAndFootnoteNumbersAcrossLines) {
  const struct {
    std::string document;
    std::string listing;
    std::string warnings;
  } cases[] = {
      // The number after a mark that ends its line is the next line's first key.
      {"\\+\\2a\\F\n\\-bc\n", "Ax\r\nbC\r\n", ""},
      // Lines of ties and hard ends between a mark and its number list nothing
      // and leave the number pending.
      {"\\+\\2a\\F\n\\+\n\\,\n\\-bc\n", "Ax\r\nbC\r\n", ""},
      // A new block starts without a number pending.
      {"\\2a\\F\nbc\n", "Ax\r\nBC\r\n", ""},
      // The font chosen in a header that is not listed holds after it.
      {"\\Hhead\n\\2header\nnext\n", "NEXT\r\n", ""},
      {"one\n\\+\\2t\x01o\n\\-\x01\n", "one\r\nT\xB0O\r\n\xB0\r\n",
       "glymora: :4: warning: key 0x01 of font UPPER maps to no text; dropped 2 times\n"},
  };
  for (const auto& c : cases) {
    ::testing::internal::CaptureStderr();
    const std::string out = Convert("\\U1SAME\n\\U2UPPER\n" + c.document, kListing);
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), c.warnings) << c.document;
    EXPECT_EQ(out, c.listing + "\\documentclass{article}\r\n\r\n\\end{document}") << c.document;
  }
}

// A plain file's listing goes out in pieces of 1 MB, a block's too: one
// longer than a few pieces comes out whole and in order.
TEST(Converter, AListingLongerThanItsPiecesComesOutWhole) {
  std::string doc = "\\U1SAME\n";
  std::string listing;
  for (int i = 0; listing.size() < 2'500'000; ++i) {
    const std::string line = "line " + std::to_string(i) + " of a long document";
    // One block of fifty thousand tied lines, then blocks of a hundred.
    doc += (i % 100 == 0 && i > 50'000 ? "" : "\\-") + line + "\n";
    listing += line + "\r\n";
  }
  EXPECT_EQ(Convert(doc, kListing), listing + "\\documentclass{article}\r\n\r\n\\end{document}");
}

TEST(Converter, BlocksOfHeadersFootersAndFootnotesAreDropped) {
  // "\H", "\F" and "\S" take the next line into their block; "\N" stands alone.
  const std::string doc =
      "\\U1SAME\n\\Hhead\nheader text\n\\Ffoot\nfooter text\n"
      "\\Nnote\nkept\n\\Sx\nskipped\n\\Hlast\n";
  EXPECT_EQ(Convert(doc, kListing), "kept\r\n\\documentclass{article}\r\n\r\n\\end{document}");
}

TEST(Converter, AFontBindingInsideATiedBlockIsText) {
  const std::string doc = "\\U1SAME\n\\+\n\\U2UPPER\n";
  EXPECT_EQ(Convert(doc, kListing), "2UPPER\r\n\\documentclass{article}\r\n\r\n\\end{document}");
}

// A file is read 64 KB at a time: a tied line that ends one read still ties
// the line after it, which the next read brings.
TEST(Converter, LinesReadInPiecesTieAsLinesReadWhole) {
  std::string doc = "\\U1SAME\r\n";
  doc += std::string(65536 - doc.size() - 4 - 2, 'a') + "\r\n\\+\r\n";
  ASSERT_EQ(doc.size(), 65536u);
  doc += "\\U2UPPER\r\nb\r\n";
  testing::ScratchDir dir;
  dir.Write("long.chi", doc);
  QueuedKeys keys(std::deque<int>{});
  const KeySourceScope guard(keys);
  testing::MemoryOutput out;
  {
    Converter converter(TextFileReader::Open((dir / "long.chi").string()), out.File());
    converter.ReadConfiguration(TextFileReader::FromMemory(kListing));
    converter.Run();
  }
  EXPECT_EQ(out.Text(), Convert(doc, kListing));
  EXPECT_NE(out.Text().find("\r\n2UPPER\r\nb\r\n"), std::string::npos);
}

TEST(Converter, ThePreviewModeWritesNoBlocks) {
  EXPECT_EQ(Convert("one\ntwo\n", "JobMode = 1\n[Preamble]\n%p\n", {'a', 'b'}),
            "%p\r\n\r\n\\end{document}");
}

TEST(Converter, EscapeStopsTheRunButTheClosingTextIsWritten) {
  // JobMode 1 waits after every block; Escape after the first ends the loop.
  QueuedKeys keys({27});
  const KeySourceScope guard(keys);
  testing::MemoryOutput out;
  Converter converter(TextFileReader::FromMemory("one\ntwo\nthree\n"), out.File());
  converter.ReadConfiguration(TextFileReader::FromMemory("JobMode = 1\nEndText = done"));
  converter.Run();
  EXPECT_EQ(out.Text(), "done");
  EXPECT_FALSE(converter.Input.AtEnd());
}

TEST(Converter, LineClasses) {
  const struct {
    const char* line;
    bool text;
    bool converted;
  } cases[] = {{"", true, true},
               {"\\", true, true},
               {"x", true, true},
               {"\\U1STANDARD", false, true},
               {"\\Hx", true, false},
               {"\\F", true, false},
               {"\\N", true, false},
               {"\\S", true, false},
               {"\\pPL 1", false, true},
               {"\\=", false, true},
               {"\\1cw 3.16", false, true},
               {"\\1c", true, true},
               {"\\+", true, true},
               {"\\-", true, true}};
  for (const auto& c : cases) {
    bool converted = false;
    EXPECT_EQ(Converter::IsTextLine(c.line, converted), c.text) << c.line;
    EXPECT_EQ(converted, c.converted) << c.line;
  }
}

TEST(Converter, BlockEnds) {
  const struct {
    const char* previous;
    const char* current;
    bool ends;
  } cases[] = {{"text", "more", true}, {"\\+", "text", false}, {"\\+x", "text", false},
               {"\\Hh", "x", false},   {"\\Ff", "x", false},   {"\\Ss", "x", false},
               {"\\Nn", "x", true},    {"text", "\\-", false}, {"x\\+", "y", true},
               {"", "\\-x", false}};
  for (const auto& c : cases) {
    EXPECT_EQ(Converter::BlockEnds(c.previous, c.current), c.ends)
        << c.previous << "|" << c.current;
  }
}

TEST(OutputName, FirstDotOfTheFileNameOnly) {
  const std::pair<const char*, const char*> cases[] = {{"PAPER.CHI", "PAPER.TeX"},
                                                       {"PAPER", "PAPER.TeX"},
                                                       {"A.B.CHI", "A.TeX"},
                                                       {"./paper.chi", "./paper.TeX"},
                                                       {"a.d/x.chi", "a.d/x.TeX"},
                                                       {"a.d\\x", "a.d\\x.TeX"},
                                                       {"x.", "x.TeX"}};
  for (auto [doc, out] : cases) EXPECT_EQ(OutputName(doc), out) << doc;
}

TEST(OutputPath, NamedFileThenFolderThenWhereTheDocumentWasFound) {
  testing::ScratchDir dir;
  dir.Write("sub/paper.chi", "");
  const std::string root = dir.Path().string() + "/";
  const struct {
    std::string document, output, folder, path;
  } cases[] = {
      {"A.B.CHI", "out/x.tex", "tex", "out/x.tex"},  // a named output wins
      {"archive/A.B.CHI", "", "tex", "tex/A.TeX"},
      {"A.B.CHI", "", "tex/", "tex/A.TeX"},
      // Found as MS-DOS finds it, under the name as typed.
      {root + "SUB\\PAPER.CHI", "", "", root + "sub/PAPER.TeX"},
      {root + "sub/none.chi", "", "", root + "sub/none.TeX"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(OutputPath(c.document, c.output, c.folder), c.path) << c.document;
  }
}

}  // namespace
}  // namespace glymora
