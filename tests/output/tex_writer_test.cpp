// Glymora - ChiWriter to LaTeX converter. GPL-2.0-or-later.
#include "output/tex_writer.h"

#include <gtest/gtest.h>

#include "test_support.h"

namespace glymora {
namespace {

struct Written {
  explicit Written(int keep = 25, int limit = 70) : writer(out.File(), keep, limit) {}
  std::string Flushed() {
    writer.FlushAll();
    return out.Text();
  }
  testing::MemoryOutput out;
  TexWriter writer;
};

TEST(TexWriter, NeverTwoEmptyLinesAndNoLeadingOrDoubleBlanks) {
  Written w;
  w.writer.AddString(" a  b\xFE\xFE\xFE\xFE c");
  EXPECT_EQ(w.Flushed(), "a b\r\n\r\nc");
}

TEST(TexWriter, TextAddedAtOnceIsWrittenAsCharacterByCharacter) {
  // Runs that end exactly at the line limit, words longer than a line (a
  // hard break, with a comment sign inside a word), blanks at the limit and
  // every control byte.
  const std::string cases[] = {
      "abcdefghij",
      "abcdefghijklmnopqrstuvwxyz0123456789",
      "abcd efghi jklmn opqrs tuvwx yz",
      "\\frac{abcdefghijklmn}{o}  p\xFE\xFEq",
      "ab\xFB\xFB"
      "cd \xFE$\xF3"
      "efghijklmnopqrstu vw\xFB",
      "          x          ",
      "a \xFE b  \xFB c d\xFE  e",
      // Runs longer than eight characters whose words straddle the wrap
      // column, with blanks doubled there and after line ends.
      "justified  text   set    in     blocks of words and  one  longword!",
      "\xFE   leading blanks\xFE\xFE  after  breaks \xFE"
      "end",
      // A control word or an escaped character at the wrap.
      "word \\textbf{bold}\\alpha\\beta\\gamma \\{x\\} \\\\ \\% 100\\%",
      // Characters from 0xF3 up that are no control byte, and other high ones.
      "\x80\xA0\xAF\xE0\xEF  \xF0\xF2\xF4\xF8\xFC\xFF abcdefgh\xF8ijklmnop \xFF\xFF",
  };
  for (const std::string& text : cases) {
    for (int limit : {1, 5, 10, 11, 70}) {
      Written whole(2, limit);
      Written single(2, limit);
      whole.writer.AddString("12");
      single.writer.AddString("12");
      whole.writer.AddText(text);
      for (const char c : text) single.writer.AddChar(c);
      const std::string expected = single.Flushed();
      EXPECT_EQ(whole.Flushed(), expected) << text << " " << limit;
      // Two runs meet anywhere: a blank at the end of one, another at the
      // start of the next.
      for (size_t split = 1; split < text.size(); ++split) {
        Written pieces(2, limit);
        pieces.writer.AddString("12");
        pieces.writer.AddText(std::string_view(text).substr(0, split));
        pieces.writer.AddText(std::string_view(text).substr(split));
        EXPECT_EQ(pieces.Flushed(), expected) << text << " " << limit << " " << split;
      }
    }
  }
}

TEST(TexWriter, ALongTextComesOutWholeWhileItsLinesAreHeld) {
  // Far more than the writer's first storage, held back by few or many
  // lines; each line is revised after its break, which only a line held
  // back can take.
  for (const int keep : {0, 3, 25, 100000}) {
    Written w(keep, 70);
    std::string expected;
    for (int i = 0; i < 5000; ++i) {
      const std::string n = std::to_string(i);
      w.writer.AddText("line " + n + " \xFEx\xFB$\xF3");
      // Appended piece by piece: g++ 12 at -O3 misreads a text put before a
      // temporary string as an overlapping copy.
      if (keep == 0) {
        if (i > 0) expected += '$';
        expected.append("line ").append(n).append(" \r\n");
      } else {
        expected.append("line ").append(n).append("$ \r\n");
      }
    }
    EXPECT_EQ(w.Flushed(), keep == 0 ? expected + "$" : expected) << keep;
  }
}

TEST(TexWriter, MoveBackPutsTheCharacterBeforeBlanksAndBreaks) {
  Written w;
  w.writer.AddString("a \xFE$\xF3");
  EXPECT_EQ(w.Flushed(), "a$ \r\n");
}

TEST(TexWriter, RemoveTakesLastCharactersLineBreaksIncluded) {
  const std::pair<const char*, const char*> cases[] = {
      {"x\\]\xFB", "x\\"},
      {"a\xFE\\]\xFE\xFB\xFB\xFB\xFB\\\\", "a\\\\"},
      {"\xFB\xFBok", "ok"},
      {"ab\xFB\xFB\xFB", ""}};
  for (auto [in, out] : cases) {
    Written w;
    w.writer.AddString(in);
    EXPECT_EQ(w.Flushed(), out) << in;
  }
}

TEST(TexWriter, WrapsAtTheLastBlankOrHardInAWord) {
  Written w;
  w.writer.AddString(std::string(200, 'w'));
  // A comment sign keeps the parts of the word one.
  EXPECT_EQ(w.Flushed(),
            std::string(69, 'w') + "%\r\n" + std::string(70, 'w') + "%\r\n" + std::string(61, 'w'));

  Written words;
  std::string text;
  for (int i = 0; i < 30; ++i) text += "word ";
  words.writer.AddString(text);
  const std::string out = words.Flushed();
  // The first line holds at most 70 characters, later lines 71, trailing blank included.
  EXPECT_EQ(out.substr(0, out.find("\r\n")),
            "word word word word word word word word word word word "
            "word word word ");
  const std::string second = out.substr(out.find("\r\n") + 2);
  EXPECT_EQ(second.substr(0, second.find("\r\n")).size(), 70u);
}

TEST(TexWriter, AHardBreakNeverSplitsAControlSequence) {
  const std::pair<std::string, std::string> cases[] = {
      // The limit falls inside \textbackslash: the break moves before it.
      // A comment sign ends a line that a blank would not end.
      {std::string(20, 'x') + "_{\\textbackslash{}}",
       std::string(20, 'x') + "_{%\r\n\\textbackslash{}}"},
      // ... or between a backslash and the character it escapes.
      {std::string(29, 'x') + "\\{y", std::string(29, 'x') + "%\r\n\\{y"},
      // An escaped backslash at the limit escapes nothing after it.
      {std::string(27, 'x') + "\\\\ab", std::string(27, 'x') + "\\\\%\r\nab"},
      // A complete control word may end the line; it swallows the line end.
      {std::string(26, 'x') + "\\it{y}", std::string(26, 'x') + "\\it\r\n{y}"},
      // Plain words are still cut at the limit, and stay one word.
      {std::string(40, 'w'), std::string(29, 'w') + "%\r\n" + std::string(11, 'w')},
      // A brace argument stays whole.
      {std::string(22, 'x') + "\\begin{enumerate}",
       std::string(22, 'x') + "\\begin{%\r\nenumerate}"},
      // A character moved back passes the comment sign, which then goes
      // with a line end that is removed.
      {std::string(29, 'w') + "vx\xFB\xFB,\xF3", std::string(29, 'w') + ",%\r\n"},
      {std::string(29, 'w') + "vx\xFB\xFB\xFBu", std::string(29, 'w') + "u"},
  };
  for (const auto& [in, out] : cases) {
    Written w(25, 30);
    w.writer.AddString(in);
    EXPECT_EQ(w.Flushed(), out) << in;
  }
}

TEST(TexWriter, HoldsKeepLinesFinishedLinesBack) {
  Written none(0);
  none.writer.AddString("one\xFEtwo");
  EXPECT_EQ(none.out.Text(), "one\r\n");

  Written keep(25);
  for (int i = 1; i <= 25; ++i) keep.writer.AddString(std::to_string(i) + "\xFE");
  EXPECT_EQ(keep.out.Text(), "");
  keep.writer.AddString("26\xFE");
  EXPECT_EQ(keep.out.Text(), "1\r\n");
}

TEST(TexWriter, RemovedLineBreaksAreNoLongerHeldBack) {
  // Joined display lines remove the break, "\]" and break before them; the
  // writer keeps the text that is left within reach of the next removal.
  Written w(3);
  for (int i = 0; i < 10; ++i) w.writer.AddString("x\xFE\\]\xFE\xFB\xFB\xFB\xFB\\\\\xFE");
  w.writer.AddString("y\xFE\\]\xFE");
  w.writer.AddString("\xFB\xFB\xFB\xFB\\\\\xFEz\xFE\\]\xFE");
  std::string expected;
  for (int i = 0; i < 10; ++i) expected += "x\\\\\r\n";
  EXPECT_EQ(w.Flushed(), expected + "y\\\\\r\nz\r\n\\]\r\n");
}

TEST(TexWriter, DefaultClosingTextEndsWithoutLineEnd) {
  Written w;
  w.writer.AddString("\xFE\\end{document}");
  EXPECT_EQ(w.Flushed(), "\r\n\\end{document}");
}

}  // namespace
}  // namespace glymora
