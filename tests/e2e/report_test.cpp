// Glymora - ChiWriter to LaTeX converter. GPL-2.0-or-later.
// The report of a run: what the batch says about the documents with
// warnings, the JSON for scripts, and the page as a real browser builds it.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>

#include "convert/conversion_fixture.h"
#include "e2e/run_glymora.h"

namespace glymora::testing {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;

// Lines 1 to 6 bind the test fonts: a key that maps to nothing (text
// dropped), a font that no section describes, three numbers that name no
// equation.
std::string WarnedDocument() {
  std::string document = "\\1cw 3.16\r\n" + Bindings();
  for (const char* line :
       {"\\1born (1967)", "\\1Rodr\xA1guez", "\\1see (3)", "\\U7NOSUCH", "\\7x", "\\1and (4)"}) {
    document += std::string(line) + "\r\n";
  }
  return document + "\x1A";
}

// Folding and order are checked on a document with three kinds of loss, beside a clean one that
// must show none.
TEST(Report, RepeatedNotesFoldAndWarningsComeByWhatWasLost) {
  ScratchDir dir;
  dir.Write("paper.chi", WarnedDocument());
  dir.Write("clean.chi", "\\1cw 3.16\r\n" + Bindings() + "\\1clean\r\n\x1A");
  dir.Write("test.ini", TestFonts());
  const RunResult run =
      RunGlymora(dir, {"-c", "test.ini", "--report=out/r.json", "paper.chi", "clean.chi"});
  // The run ends with the error number of the failed open as its exit code. The same command
  // succeeds below once the folder exists.
  ASSERT_EQ(run.exitCode, ENOENT) << "the report's folder is not made";
  fs::create_directory(dir / "out");
  const RunResult batch =
      RunGlymora(dir, {"-c", "test.ini", "--report=out/r.json", "paper.chi", "clean.chi"});
  EXPECT_EQ(batch.exitCode, 0) << batch.err;
  // One line for the three notes, in place of the first.
  EXPECT_NE(batch.err.find("glymora: paper.chi:8: warning: (1967) names no equation of the "
                           "document; printed as typed (and 2 more like it, lines 10, 13)\n"),
            std::string::npos)
      << batch.err;
  // The folded notes must not be printed on their own as well; only their line numbers appear, in
  // the first note.
  EXPECT_EQ(batch.err.find("(3) names no equation"), std::string::npos);
  // The summary must be the last thing printed. It names only the gravest kind for the document,
  // though the font warning and the notes are there too.
  EXPECT_TRUE(
      batch.err.ends_with("2 documents: 1 converted, 1 with warnings, 0 failed\n"
                          "  with warnings, the worst first (all in out/r.json):\n"
                          "    paper.chi: text dropped\n"))
      << batch.err;

  const json report = json::parse(dir.Read("out/r.json"));
  EXPECT_EQ(report["documents"], 2);
  EXPECT_EQ(report["with_warnings"], 1);
  // The list keeps the order of the arguments here: paper.chi is entry 0 and clean.chi entry 1.
  const json& paper = report["list"][0];
  EXPECT_EQ(paper["document"], "paper.chi");
  EXPECT_EQ(paper["status"], "warnings");
  EXPECT_EQ(paper["pdf"], "paper.pdf");
  std::vector<std::string> kinds;
  for (const json& warning : paper["warnings"]) kinds.push_back(warning["kind"]);
  EXPECT_EQ(kinds, (std::vector<std::string>{"text-dropped", "font", "note"}));
  const json& note = paper["warnings"][2];
  // One entry stands for three notes: it lists all their lines, but quotes the text of the first
  // only.
  EXPECT_EQ(note["count"], 3);
  EXPECT_EQ(note["lines"], json::array({8, 10, 13}));
  EXPECT_EQ(note["text"], "\\1born (1967)");
  // The typed byte A1 is read as code page 866, where it is a Cyrillic letter that UTF-8 writes as
  // D0 B1.
  EXPECT_EQ(paper["warnings"][0]["text"], "\\1Rodr\xD0\xB1guez");  // as typed, in UTF-8
  // The counts take each note singly, so this is 3 while the list of warnings holds one folded
  // entry for them.
  EXPECT_EQ(paper["counts"]["note"], 3);
  EXPECT_EQ(report["list"][1]["status"], "converted");
  // A clean document still has the key, with an empty array, so a script can loop over it without
  // a check.
  EXPECT_EQ(report["list"][1]["warnings"], json::array());

  // A document alone gets its report too, and keeps its window-less run.
  const RunResult alone =
      RunGlymora(dir, {"-q", "-c", "test.ini", "--report=one.html", "paper.chi"}, kNullInput);
  EXPECT_EQ(alone.exitCode, 0) << alone.err;
  const std::string page = dir.Read("one.html");
  EXPECT_NE(page.find("data-document=\"paper.chi\" data-status=\"warnings\""), std::string::npos);
  EXPECT_NE(page.find("Look first at <a href=\"#doc-1\">paper.chi</a>: text dropped"),
            std::string::npos);
  EXPECT_EQ(page.find("<script"), std::string::npos);
}

TEST(Report, WithSnapDirEachWarningLinksToThePictureOfItsBlock) {
  ScratchDir dir;
  dir.Write("docs/paper.chi", WarnedDocument());
  dir.Write("test.ini", "SnapDir = shots\r\n" + TestFonts());
  const RunResult run = RunGlymora(dir, {"-c", "test.ini", "--report=r.json", "docs"});
  EXPECT_EQ(run.exitCode, 0) << run.err;
  const json report = json::parse(dir.Read("r.json"));
  std::map<int, std::string> pictures;  // by line
  for (const json& warning : report["list"][0]["warnings"]) {
    // A warning may have no picture, so the key is tested first. The map holds one picture for
    // each line, and a folded entry is filed under its "line" value alone.
    if (warning.contains("picture")) pictures[warning["line"]] = warning["picture"];
  }
  // Each text line is a block of its own; the bindings make none.
  EXPECT_EQ(pictures[9], "shots/paper-block0002.png");
  EXPECT_EQ(pictures[8], "shots/paper-block0001.png");
  // The paths can be tested from the scratch folder because r.json lies there, and SnapDir is
  // named relative to it.
  for (const auto& [line, picture] : pictures) EXPECT_TRUE(dir.Exists(picture)) << line;
  // The page links them from its own folder.
  fs::create_directory(dir / "out");
  // With the page in out, the link has to climb one folder: shots/ becomes ../shots/.
  EXPECT_EQ(RunGlymora(dir, {"-c", "test.ini", "--report=out/r.html", "docs"}).exitCode, 0);
  EXPECT_NE(
      dir.Read("out/r.html").find("<a class=\"picture\" href=\"../shots/paper-block0002.png\">"),
      std::string::npos);
}

bool HaveChromium() { return std::system("command -v chromium >/dev/null 2>&1") == 0; }

// The page as the browser built it: Debian's headless chromium, its DOM.
std::string BrowserDom(const ScratchDir& dir, const fs::path& page) {
  // The profile lies in the scratch folder, so the browser neither reads nor changes the user's
  // own.
  std::string command =
      "chromium --headless --disable-gpu --no-first-run "
      "--disable-background-networking --disable-component-update "
      "--disable-sync --user-data-dir='" +
      (dir / "chromium-profile").string() + "'";
  if (::geteuid() == 0) command += " --no-sandbox";  // chromium refuses root otherwise
  command += " --dump-dom 'file://" + page.string() + "' >'" + (dir / "dom.html").string() +
             "' 2>/dev/null";
  EXPECT_EQ(std::system(command.c_str()), 0) << command;
  return dir.Read("dom.html");
}

struct Row {
  std::string Status;
  std::map<std::string, int> Counts;
};

// The value of the attribute name="..." in the tag that starts at from.
std::string Attribute(const std::string& dom, size_t from, const std::string& name) {
  // The search runs on past the tag, so a match behind its closing bracket belongs to a later tag
  // and gives an empty string, the same as a missing attribute.
  const size_t tagEnd = dom.find('>', from);
  const size_t at = dom.find(" " + name + "=\"", from);
  if (at == std::string::npos || at > tagEnd) return "";
  // The 3 skips the space, the equals sign and the opening quote. For data-kind, nine characters
  // long, found at 10, the value starts at 22.
  const size_t start = at + name.size() + 3;
  return dom.substr(start, dom.find('"', start) - start);
}

// Every tag that starts with head between from and to.
std::vector<size_t> Tags(const std::string& dom, const std::string& head, size_t from, size_t to) {
  std::vector<size_t> found;
  // Only the start of a tag must lie before the end given. If a caller's search for a closing tag
  // found nothing, that end is npos and the scan runs to the end of the page.
  for (size_t at = dom.find(head, from); at != std::string::npos && at < to;
       at = dom.find(head, at + 1)) {
    found.push_back(at);
  }
  return found;
}

// The page's figures, the rows of its table and the warnings of each document.
void ReadDom(const std::string& dom, std::map<std::string, Row>& rows,
             std::map<std::string, int>& warnings, std::map<std::string, int>& summary) {
  for (const size_t row : Tags(dom, "<tr class=\"document ", 0, dom.size())) {
    // Rows with the same document name would merge here, so the number of rows checked later also
    // shows that the names differ.
    Row& r = rows[Attribute(dom, row, "data-document")];
    r.Status = Attribute(dom, row, "data-status");
    const size_t rowEnd = dom.find("</tr>", row);
    // The end of the row bounds the search, or the cells of later rows would overwrite these
    // counts.
    for (const size_t cell : Tags(dom, "<td class=\"count\"", row, rowEnd)) {
      const size_t start = dom.find('>', cell) + 1;
      const std::string text = dom.substr(start, dom.find('<', start) - start);
      // The page may leave a cell empty for zero; other text that is no number makes stoi throw
      // and fails the test.
      r.Counts[Attribute(dom, cell, "data-kind")] = text.empty() ? 0 : std::stoi(text);
    }
  }
  for (const size_t section : Tags(dom, "<section class=\"document\"", 0, dom.size())) {
    warnings[Attribute(dom, section, "data-document")] = static_cast<int>(
        Tags(dom, "<li class=\"warning ", section, dom.find("</section>", section)).size());
  }
  const size_t figures = dom.find("<p class=\"summary\"");
  // Without the paragraph the summary stays empty, and the caller then reads each figure as 0.
  if (figures == std::string::npos) return;
  for (const char* name : {"documents", "converted", "warnings", "failed"}) {
    const std::string value = Attribute(dom, figures, std::string("data-") + name);
    // A missing figure becomes -1, which no real count equals, so the comparison with the JSON
    // fails.
    summary[name] = value.empty() ? -1 : std::stoi(value);
  }
}

// The environment variable wins if it is set and not empty; otherwise the folder is looked for
// beside the source tree.
const fs::path kRealDocuments = [] {
  const char* folder = std::getenv("GLYMORA_REALDOCS");
  if (folder != nullptr && *folder != '\0') return fs::path(folder);
  return fs::path(GLYMORA_SOURCE_DIR) / ".." / "shared" / "realdocs";
}();

TEST(Report, ThreeHundredDocumentsWithBrokenFilesConvertInOneRunAndThePageOpens) {
  if (!fs::is_directory(kRealDocuments)) GTEST_SKIP() << kRealDocuments << " is absent";
  ASSERT_TRUE(HaveChromium()) << "chromium is not installed (scripts/setup installs it)";
  std::vector<fs::path> real;
  for (const auto& entry : fs::directory_iterator(kRealDocuments)) {
    if (entry.path().extension() == ".chi") real.push_back(entry.path());
  }
  // A directory is listed in no fixed order. Sorting fixes which document gets which number, and
  // the check for the copy numbered 0 rests on that.
  std::sort(real.begin(), real.end());
  ASSERT_FALSE(real.empty());
  ScratchDir dir;
  // 293 copies of the real documents in ten folders, each name its own, six
  // bad files, and a link to nothing, passed over as no plain file: 299
  // documents.
  std::vector<std::string> args = {"-c", (fs::path(GLYMORA_SOURCE_DIR) / "samples/Glymora.ini"),
                                   "-d", "tex", "--report=report.html"};
  // The number in the name keeps the outputs apart, as they all go to the one folder tex. At i =
  // 12 a copy of d4.chi becomes archive/part2/d4-12.chi.
  for (int i = 0; i < 293; ++i) {
    const std::string folder = "archive/part" + std::to_string(i % 10);
    const fs::path& from = real[static_cast<size_t>(i) % real.size()];
    fs::create_directories(dir / folder);
    fs::copy_file(from, dir / folder / (from.stem().string() + "-" + std::to_string(i) + ".chi"));
  }
  for (int i = 0; i < 10; ++i) args.push_back("archive/part" + std::to_string(i));
  const std::string d4 = [&] {
    for (const fs::path& p : real) {
      if (p.stem() == "d4") return p.string();
    }
    // Without a d4.chi the first document in sorted order serves for the cut file and the two
    // clashing ones.
    return real.front().string();
  }();
  std::string junk;
  // The bytes are the same in every run: they start 13, 252, and since 7919 is odd each of the 256
  // values comes up 16 times.
  for (int i = 0; i < 4096; ++i) junk += static_cast<char>((i * 7919 + 13) % 256);
  dir.Write("archive/broken/empty.chi", "");
  dir.Write("archive/broken/junk.chi", junk);
  std::ifstream whole(d4, std::ios::binary);
  const std::string d4Text((std::istreambuf_iterator<char>(whole)),
                           std::istreambuf_iterator<char>());
  dir.Write("archive/broken/cut.chi", d4Text.substr(0, 9000));
  fs::create_directory(dir / "archive/broken/x.chi");
  fs::create_symlink("nowhere.chi", dir / "archive/broken/gone.chi");
  fs::copy_file(d4, dir / "archive/broken/same.one.chi");
  fs::copy_file(d4, dir / "archive/broken/same.two.chi");
  dir.Write("archive/broken/notes.txt", "not named like a document");
  args.push_back("archive/broken");

  const RunResult run = RunGlymora(dir, args);
  // Failed documents do not stop the batch, but they set its exit code. The failure text shows
  // only the last 3000 characters of a long log.
  EXPECT_EQ(run.exitCode, 65) << run.err.substr(run.err.size() > 3000 ? run.err.size() - 3000 : 0);
  EXPECT_NE(run.err.find("archive/broken/gone.chi: warning: skipped, not a regular file"),
            std::string::npos);
  // Index 4 is the report option in the list above, so an argument put before it shifts this. The
  // second run repeats the conversion for the JSON, which is then compared with the page of the
  // first.
  args[4] = "--report=report.json";
  EXPECT_EQ(RunGlymora(dir, args).exitCode, 65);
  const json report = json::parse(dir.Read("report.json"));
  EXPECT_EQ(report["documents"], 299);
  // The clash counts twice, for same.one and same.two, which makes five. The cut document is not
  // among them and must have an output.
  EXPECT_EQ(report["failed"], 5);  // empty, junk, the folder, the clash
  for (const char* bad : {"empty", "junk", "x", "gone", "same.one", "same.two"}) {
    EXPECT_FALSE(dir.Exists(std::string("tex/") + bad + ".TeX")) << bad;
  }
  EXPECT_TRUE(dir.Exists("tex/cut.TeX"));
  EXPECT_TRUE(dir.Exists("tex/d4-0.TeX") || dir.Exists("tex/a-0.TeX"));

  std::map<std::string, Row> rows;
  std::map<std::string, int> warnings, summary;
  ReadDom(BrowserDom(dir, dir / "report.html"), rows, warnings, summary);
  EXPECT_EQ(rows.size(), 299u);
  EXPECT_EQ(summary["documents"], report["documents"]);
  EXPECT_EQ(summary["converted"], report["converted"]);
  EXPECT_EQ(summary["warnings"], report["with_warnings"]);
  EXPECT_EQ(summary["failed"], report["failed"]);
  for (const json& entry : report["list"]) {
    const std::string name = entry["document"];
    ASSERT_EQ(rows.count(name), 1u) << name;
    const Row& row = rows[name];
    EXPECT_EQ(row.Status, entry["status"]) << name;
    for (const auto& [kind, n] : entry["counts"].items()) {
      // A kind that the JSON counts but the row has no cell for makes at() throw, so a missing
      // column fails the test.
      EXPECT_EQ(row.Counts.at(kind), n.get<int>()) << name << " " << kind;
    }
    const int listed = static_cast<int>(entry["warnings"].size());
    // The page must list as many items as the JSON has entries, folded notes counting once. A
    // document without a section of its own counts as zero.
    EXPECT_EQ(warnings.count(name) ? warnings[name] : 0, listed) << name;
    if (entry["status"] == "warnings") {
      EXPECT_GT(listed, 0) << name;
    }
  }
}

}  // namespace
}  // namespace glymora::testing
