// Glymora - ChiWriter to LaTeX converter. GPL-2.0-or-later.
// Blocks drawn as grids, offered as tables and written as a "tabular".
// Fonts: 1 roman text, 4 mathematics, 7 a drawing font of box characters.
#include "convert/tables.h"

#include <gtest/gtest.h>
#include <pthread.h>

#include <deque>
#include <functional>
#include <thread>

#include "convert/conversion_fixture.h"
#include "convert/pictures.h"

namespace glymora::testing {
namespace {

// The answers typed to the question; they count how many keys were read.
using Answers = QueuedKeys;

std::string Convert(const std::vector<std::string>& lines, Answers& answers,
                    const std::string& moreIni = "") {
  std::string document = Bindings() + "\\U7GRID\n";
  for (const std::string& line : lines) document += line + "\n";
  return ConvertInMemory(document, TestFonts() + kGridFont + moreIni, answers);
}

std::string Convert(const std::vector<std::string>& lines, std::deque<int> keys) {
  Answers answers(std::move(keys));
  return Convert(lines, answers);
}

// A drawn table as it is written: in a box that shrinks to the text width.
std::string Drawn(const std::string& columns, const std::string& rows) {
  return "\r\n\r\n" + kOpenFit + "\\begin{tabular}{" + columns + "}" + rows + "\\end{tabular}" +
         kCloseFit + "\r\n\r\n";
}

// Two rows of three cells in a box; the last cell holds a formula, the
// middle of the second row nothing.
const std::vector<std::string> kGrid = {
    "\\+\\7+--+--+--+", "\\+\\7|\\1a \\7|\\1b \\7|\\4x \\7|",
    "\\+\\7+--+--+--+", "\\+\\7|\\1d \\7|\\1  \\7|\\1f\\4y\\7|",
    "\\7+--+--+--+",
};

TEST(Tables, AGridAnsweredYesIsATabular) {
  EXPECT_EQ(Convert(kGrid, {'y'}), Drawn("|l|l|l|",
                                         "\\hline\r\n"
                                         "a & b & $x$ \\\\\\hline\r\n"
                                         "d & & f$y$\\\\\\hline\r\n") +
                                       "<end>");
}

TEST(Tables, OtherKeysAreIgnoredAndNoIsTheOrdinaryConversion) {
  Answers answers({'q', 27, 0, 59, 'N'});
  std::vector<std::string> bound = {"\\U7GRID"};
  bound.insert(bound.end(), kGrid.begin(), kGrid.end());
  EXPECT_EQ(Convert(kGrid, answers), ConvertLines(bound, "", kGridFont + "Tables = no\n"));
  EXPECT_EQ(answers.Reads, 5);
  EXPECT_EQ(Convert(kGrid, {'Y'}), Convert(kGrid, {'y'}));
  // When no answer can come (no window, no more keys), the block is a table:
  // read as a formula its rules would swallow the text of the cells.
  EXPECT_EQ(Convert(kGrid, {}), Convert(kGrid, {'y'}));
  EXPECT_EQ(Convert(kGrid, {'q', 27}), Convert(kGrid, {'y'}));
}

TEST(Tables, TheTablesSettingAnswersWithoutAsking) {
  const struct {
    const char* setting;
    char sameAs;  // the typed answer that gives the same output
    int read;     // keys taken from the two typed
  } cases[] = {
      {"Tables = yes\n", 'y', 0},
      {"Tables = no\n", 'n', 0},
      {"Tables = ask\n", 'n', 1},
      {"Tables = maybe\n", 'n', 1},  // not a value: the question is asked
  };
  for (const auto& c : cases) {
    Answers answers({'n', 'y'});
    EXPECT_EQ(Convert(kGrid, answers, c.setting), Convert(kGrid, {c.sameAs})) << c.setting;
    EXPECT_EQ(answers.Reads, c.read) << c.setting;
  }
}

TEST(Tables, OneBandOfContentIsNeverOffered) {
  // Unless boxes are drawn around it; an underline's corners are no box.
  const struct {
    std::vector<std::string> lines;
    int reads;
  } cases[] = {
      {{"\\1a plain line"}, 0},
      {{"\\+\\1a b", "\\1c d"}, 0},
      {{"\\1word", "\\-\\7+--+"}, 0},
      {{"\\+", "\\7|\\1a \\7|"}, 0},  // box pieces on the one row that holds cells
      {{"\\+\\7+--+", "\\+\\7|\\1a \\7|", "\\7+--+"}, 1},
      {{"\\+\\7-----", "\\7|\\1a \\7|\\1b"}, 1},  // the fields of a record under a rule
  };
  for (const auto& c : cases) {
    Answers answers({'y'});
    Convert(c.lines, answers);
    EXPECT_EQ(answers.Reads, c.reads) << c.lines[0];
  }
}

TEST(Tables, ABoxIsSeenWhereverItsPiecesStandOnTheirRows) {
  // A vertical line of two box pieces after text of every length: the rows
  // hold an odd and an even number of cells, the pieces the last of them.
  for (const std::string text : {"", "a", "ab", "abc"}) {
    Answers answers({'y'});
    Convert({"\\+\\1" + text + "\\7+", "\\1" + text + "\\7|"}, answers);
    EXPECT_EQ(answers.Reads, 1) << text;
  }
}

TEST(Tables, ARowOfTextIsToldAfterItsLeadingBlanks) {
  // Two bands of text between rules that no box joins: offered for the
  // bands alone, whatever blanks stand before the text.
  for (const std::string blanks : {"", " ", "  ", "   ", "    "}) {
    Answers answers({'y'});
    Convert({"\\+\\7-----", "\\+" + blanks + "\\1a", "\\+\\7-----", "\\+" + blanks + "\\1b",
             "\\7-----"},
            answers);
    EXPECT_EQ(answers.Reads, 1) << blanks.size();
  }
}

TEST(Tables, BandsMayReachTheFirstAndTheLastRow) {
  // Content in row 1 and in the last row, a blank row between them, and the
  // columns split by a drawn line: a character stands two rows high, so the
  // line typed on rows 1 and 3 is unbroken.
  EXPECT_EQ(Convert({"\\+\\1ab\\7|\\1c", "\\+", "\\1de\\7|\\1f"}, {'y'}),
            Drawn("l|l", "\r\nab & c\\\\\r\nde & f\\\\\r\n") + "<end>");
}

TEST(Tables, CellsConvertOnTheirOwnWithoutTheCarriedState) {
  // Mathematics left open by the block before closes before the table (its
  // paragraph break would end the formula), and the cells begin in running
  // text; a font change in a cell opens no group. The blank column 3 parts
  // the columns, the double rule of row 2 the rows.
  EXPECT_EQ(Convert({"\\4z", "\\+\\2it\\1 x", "\\+\\7====", "\\1u"}, {'y'}),
            "$z$ " + Drawn("ll", "\r\n\\it it & x\\\\\\hline\\hline\r\nu & \\\\\r\n") + "<end>");
}

TEST(Tables, EveryLineOfACellIsWritten) {
  // Row 2: a cell of two lines of text, and a single line over a blank one.
  // A formula with a script still converts as one.
  EXPECT_EQ(
      Convert({"\\+\\7+----+------+", "\\+\\7|\\1one \\7|\\1bee   \\7|", "\\+\\7+----+------+",
               "\\+\\7|\\1thr \\7|\\1  four\\7|", "\\+\\7|\\1five\\7|\\1      \\7|",
               "\\+\\7+----+------+", "\\+\\7|\\1    \\7|\\4 2    \\7|",
               "\\+\\7|\\1six \\7|\\4x     \\7|", "\\7+----+------+"},
              {'y'}),
      Drawn("|l|l|",
            "\\hline\r\none & bee \\\\\\hline\r\n"
            "\\shortstack[l]{thr \\\\ five} & four\\\\\\hline\r\n"
            "six & $x^2$ \\\\\\hline\r\n") +
          "<end>");
}

TEST(Tables, ALineOfACellThatWritesNothingIsLeftOut) {
  // Font 5's rule character writes nothing as text: drawn in the grid under
  // "ab" it is a rule, no line of the cell; an empty line would end the
  // stack with "\\\\", and an empty stack does not compile.
  EXPECT_EQ(Convert({"\\+\\7+---+", "\\+\\7|\\1x  \\7|", "\\+\\7+---+", "\\+\\7|\\1ab \\7|",
                     "\\+\\7|\\5 - \\7|", "\\7+---+"},
                    {'y'}),
            Drawn("|l|", "\\hline\r\nx \\\\\\hline\r\nab\\\\\\hline\\hline\r\n") + "<end>");
}

TEST(Tables, ACellThatBeginsWithABracketOrAStarIsNoArgumentOfTheLineEnd) {
  // After "\\\\" a "[" would open the length of the line space, "*" make it starred.
  EXPECT_EQ(
      Convert({"\\+\\7+---+", "\\+\\7|\\1a  \\7|", "\\+\\7+---+", "\\+\\7|\\1[b]\\7|",
               "\\+\\7|\\1*c \\7|", "\\7+---+"},
              {'y'}),
      Drawn("|l|", "\\hline\r\na \\\\\\hline\r\n\\shortstack[l]{{}[b]\\\\ {}*c }\\\\\\hline\r\n") +
          "<end>");
}

TEST(Tables, RuleRowsAndColumns) {
  BlockFixture fixture({"\\+\\5-=\\1 ", "\\+\\5-\\1a", "\\+", "\\1\\F"});
  Region region = fixture.MakeRegion(1);
  ConversionContext& context = region.Context;
  EXPECT_FALSE(IsRuleRow(context, 1));  // font 5 draws rules but is no drawing font
  EXPECT_FALSE(IsRuleRow(context, 2));
  EXPECT_TRUE(IsRuleRow(context, 3));   // no cells
  EXPECT_FALSE(IsRuleRow(context, 4));  // a footnote mark is no blank
  EXPECT_TRUE(IsRuleRow(context, 5));   // no line at all
  EXPECT_TRUE(IsRuleColumn(context, 3));
  EXPECT_FALSE(IsRuleColumn(context, 2));
  EXPECT_TRUE(IsRuleColumn(context, 9));
}

// Runs work on a thread whose stack is too small for a tall block, so that the
// block's conversion moves to a thread of its own.
std::thread::id OnSmallStack(const std::function<void()>& work) {
  struct Job {
    const std::function<void()>& Work;
    std::thread::id Id;
  } job{work, {}};
  pthread_attr_t attributes;
  pthread_attr_init(&attributes);
  pthread_attr_setstacksize(&attributes, 1 << 20);
  pthread_t thread{};
  pthread_create(
      &thread, &attributes,
      [](void* arg) -> void* {
        auto& j = *static_cast<Job*>(arg);
        j.Id = std::this_thread::get_id();
        j.Work();
        return nullptr;
      },
      &job);
  pthread_join(thread, nullptr);
  pthread_attr_destroy(&attributes);
  return job.Id;
}

TEST(Tables, TheQuestionOfATallBlockIsAskedOnTheThreadOfTheWindow) {
  // 300 rows parted by empty ones need more stack than the caller has left.
  std::vector<std::string> lines;
  for (int i = 0; i < 150; ++i) {
    lines.push_back("\\+\\1x");
    lines.push_back("\\+");
  }
  lines.push_back("\\1y");
  Answers answers({'y'});
  std::string tex;
  const std::thread::id caller = OnSmallStack([&] { tex = Convert(lines, answers); });
  EXPECT_EQ(answers.ReadOn, caller);
  EXPECT_NE(tex.find("\\begin{tabular}{l}"), std::string::npos);
  EXPECT_NE(tex.find("y\\\\"), std::string::npos);
}

}  // namespace
}  // namespace glymora::testing
