// Glymora - ChiWriter to LaTeX converter. GPL-2.0-or-later.
// The options, many documents at once, the configuration search and the
// installed program, each through the real binary.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>

#include "convert/conversion_fixture.h"
#include "core/cp866.h"
#include "e2e/run_glymora.h"

namespace glymora::testing {
namespace {

namespace fs = std::filesystem;

// Ends the message of every misuse that exits with 64. A configuration that cannot be opened is no
// misuse, so its message comes without the hint.
const std::string kHint = "Try 'glymora --help' for more information.\n";

// A document in a Cyrillic font, long enough to be broken at LineLim, and a
// configuration whose preamble is Cyrillic too.
const std::string kDocument = "\\1cw 3.16\r\n\\U1RUSSIAN\r\nghbdtn vbh ghbdtn vbh ghbdtn\r\n\x1A";
// The literal is UTF-8 in the source and is turned into CP866 bytes here. It holds six lines and
// ends with a line break, so a setting appended to it starts a line of its own, the seventh; a
// warning expected further down names that line number.
const std::string kConfig = Utf8ToCp866(
    "LineLim = 20\r\n[Preamble]\r\n% Преамбула\r\n\\begin{document}\r\n[RUSSIAN]\r\n"
    "AK = `1234567890-=\\йцукенгшщзхъфывапролджэячсмитьбю.\x7F\r\n");

// Turns CP866 output into what a UTF-8 run must write: the same lines, ended by a bare newline.
// The index found is that of the carriage return, so erasing one character makes "a\r\nb" into
// "a\nb", and the loop ends when no pair is left.
std::string InUtf8(std::string cp866) {
  for (size_t at; (at = cp866.find("\r\n")) != std::string::npos;) cp866.erase(at, 1);
  return Cp866ToUtf8(cp866);
}

TEST(Options, HelpVersionAndMisuse) {
  struct Case {
    std::vector<std::string> args;
    int exitCode;
    std::string outStart;
    std::string err;
  };
  // Misuse exits with 64, while a configuration file that is not there exits with 2. The same
  // document given twice counts as two, which is why -o refuses it.
  const Case cases[] = {
      {{"--help"}, 0, "Usage: glymora [OPTION]... DOCUMENT...\n", ""},
      {{"-h", "paper.chi"}, 0, "Usage: glymora [OPTION]... DOCUMENT...\n", ""},
      {{"--version"}, 0, "glymora ", ""},
      {{"-V"}, 0, "glymora ", ""},
      {{"--bogus", "paper.chi"}, 64, "", "glymora: unknown option '--bogus'\n" + kHint},
      {{"-x", "paper.chi"}, 64, "", "glymora: unknown option '-x'\n" + kHint},
      {{"paper.chi", "-c"}, 64, "", "glymora: option '-c' needs a value\n" + kHint},
      {{"paper.chi", "--config"}, 64, "", "glymora: option '--config' needs a value\n" + kHint},
      {{"--tables=maybe", "paper.chi"},
       64,
       "",
       "glymora: --tables is ask, yes or no, not 'maybe'\n" + kHint},
      {{"--encoding=koi8", "paper.chi"},
       64,
       "",
       "glymora: --encoding is cp866 or utf8, not 'koi8'\n" + kHint},
      {{"-j", "0", "paper.chi"},
       64,
       "",
       "glymora: --jobs needs a number from 1 to 1024, not '0'\n" + kHint},
      {{"-q"}, 64, "", "glymora: no document given\n" + kHint},
      {{"-o", "x.tex", "paper.chi", "paper.chi"},
       64,
       "",
       "glymora: --output names the output of one document; use --output-dir for several\n" +
           kHint},
      {{"-c", "nothere.ini", "paper.chi"},
       2,
       "",
       "glymora: cannot open 'nothere.ini': No such file or directory\n"},
  };
  // Every case gets a fresh folder with a convertible document in it, so a missing output shows
  // that the program stopped by itself and not for want of input.
  for (const Case& c : cases) {
    ScratchDir dir;
    dir.Write("paper.chi", kDocument);
    const RunResult run = RunGlymora(dir, c.args);
    const std::string name = c.args[0] + (c.args.size() > 1 ? " " + c.args[1] : "");
    EXPECT_EQ(run.exitCode, c.exitCode) << name;
    // Only the start is compared, so the rest of the help and the version number may change
    // without touching this table.
    EXPECT_EQ(run.out.substr(0, c.outStart.size()), c.outStart) << name;
    // An empty outStart matches any output, since substr(0, 0) is always empty. Cases that must
    // print nothing therefore need this check of the whole text.
    if (c.outStart.empty()) {
      EXPECT_EQ(run.out, "") << name;
    }
    EXPECT_EQ(run.err, c.err) << name;
    // Nothing may be converted here, not even for "-h paper.chi", which names a document that
    // exists.
    EXPECT_FALSE(dir.Exists("paper.TeX")) << name;
  }
}

// The first run, without options, supplies the reference output. The cases below are compared with
// it byte for byte, or with its UTF-8 form.
TEST(Options, OneDocument) {
  ScratchDir plain;
  plain.Write("paper.chi", kDocument);
  plain.Write("Glymora.ini", kConfig);
  ASSERT_EQ(RunGlymora(plain, {"paper.chi"}).exitCode, 0);
  const std::string cp866 = plain.Read("paper.TeX");
  // Without a CR LF in the reference, InUtf8 would have nothing to strip and the cases would not
  // tell the two kinds of line end apart.
  ASSERT_NE(cp866.find("\r\n"), std::string::npos);

  struct Case {
    std::vector<std::string> args;
    std::string configLine;  // added to the configuration, after the preamble
    std::string outputName;
    std::string output;
    std::string out;
  };
  // The last two cases set the encoding in the configuration: OutputCode alone switches to UTF-8,
  // and --encoding=cp866 on the command line wins over it.
  const Case cases[] = {
      // The same output as without options: options change only what they say.
      {{"-c", "Glymora.ini", "paper.chi"}, "", "paper.TeX", cp866, kMemoryReport},
      {{"-q", "paper.chi"}, "", "paper.TeX", cp866, ""},
      {{"--no-window", "paper.chi"}, "", "paper.TeX", cp866, kMemoryReport},
      {{"-o", "out/x.tex", "paper.chi"}, "", "out/x.tex", cp866, kMemoryReport},
      {{"-d", "tex", "paper.chi"}, "", "tex/paper.TeX", cp866, kMemoryReport},
      // UTF-8: every character one, so the same lines; the preamble transcoded.
      {{"--encoding=utf8", "paper.chi"}, "", "paper.TeX", InUtf8(cp866), kMemoryReport},
      {{"-q", "paper.chi"}, "OutputCode = utf8\r\n", "paper.TeX", InUtf8(cp866), ""},
      {{"--encoding=cp866", "paper.chi"},
       "OutputCode = utf8\r\n",
       "paper.TeX",
       cp866,
       kMemoryReport},
  };
  for (const Case& c : cases) {
    ScratchDir dir;
    // Only "out" is made beforehand, for the -o case. The folder "tex" of the -d case is left for
    // the program to create.
    fs::create_directory(dir / "out");
    dir.Write("paper.chi", kDocument);
    dir.Write("Glymora.ini", kConfig + c.configLine);
    const RunResult run = RunGlymora(dir, c.args);
    EXPECT_EQ(run.exitCode, 0) << c.args[0] << run.err;
    EXPECT_EQ(run.out, c.out) << c.args[0];
    EXPECT_EQ(dir.Read(c.outputName), c.output) << c.args[0];
    // An output sent elsewhere must not also be written beside the document.
    if (c.outputName != "paper.TeX") {
      EXPECT_FALSE(dir.Exists("paper.TeX")) << c.args[0];
    }
  }
}

TEST(Options, TablesAnswersEveryQuestionWithoutAsking) {
  // A grid with its question typed as "n": --tables=yes makes it a table
  // anyway and reads no key; --tables=no writes no table even for "y".
  ScratchDir dir;
  dir.Write("paper.chi", Bindings() +
                             "\\U7GRID\r\n\\+\\1one\\7|\\1six\r\n\\+\\7---+---\r\n"
                             "\\1two\\7|\\1four\r\n");
  dir.Write("paper.ini", TestFonts() + kGridFont + "Tables = ask\n");
  const struct {
    const char* option;
    const char* keys;
    bool table;
  } cases[] = {
      {"--tables=yes", "n", true}, {"--tables=no", "y", false}, {"--tables=ask", "y", true}};
  // The three runs write the same paper.TeX, and the expected results alternate: table, no table,
  // table. A run that left the previous output in place would therefore fail its check.
  for (const auto& c : cases) {
    const RunResult run = RunGlymora(dir, {c.option, "-q", "-c", "paper.ini", "paper.chi"}, c.keys);
    EXPECT_EQ(run.exitCode, 0) << c.option << run.err;
    EXPECT_EQ(dir.Read("paper.TeX").find("\\begin{tabular}") != std::string::npos, c.table)
        << c.option;
    // With --tables=ask the key "y" is still read, but the question must not show up on the error
    // stream.
    EXPECT_EQ(run.err.find("?"), std::string::npos) << c.option << run.err;  // no question shown
  }
}

TEST(Options, NoWindowDrawsNothingSoNoScreenFontIsRead) {
  // Without a window a block is drawn only for its picture: only then are
  // its screen fonts read (and a missing one reported).
  ScratchDir dir;
  dir.Write("paper.chi", kDocument);
  dir.Write("Glymora.ini", kConfig + "FontDir = nofonts\r\n");
  dir.Write("snaps.ini", kConfig + "FontDir = nofonts\r\nSnapDir = snaps\r\n");
  // Both configurations say "nofonts", and the message is expected to show the folder in capitals.
  // Only this beginning is compared, so the reason that follows it is left open.
  const std::string warning = "glymora: cannot read screen font 'NOFONTS/RUSSIAN.sft'";
  EXPECT_EQ(RunGlymora(dir, {"--no-window", "-c", "snaps.ini", "paper.chi"})
                .err.substr(0, warning.size()),
            warning);
  // These runs find Glymora.ini by themselves. It names the same missing font folder but sets no
  // SnapDir, so no picture is asked for and nothing is reported.
  EXPECT_EQ(RunGlymora(dir, {"--no-window", "paper.chi"}).err, "");
  EXPECT_EQ(RunGlymora(dir, {"paper.chi"}).err, "");
}

TEST(Options, StrictFailsOnAWarning) {
  ScratchDir dir;
  dir.Write("paper.chi", kDocument);
  // No configuration exists yet, and that alone causes the warning: the exit code is 0 without
  // --strict and 3 with it. Once Glymora.ini is written below, the same document passes under
  // --strict.
  const RunResult loose = RunGlymora(dir, {"-q", "paper.chi"});
  EXPECT_EQ(loose.exitCode, 0);
  EXPECT_NE(loose.err.find("paper.chi: warning: no configuration file found"), std::string::npos);
  EXPECT_EQ(RunGlymora(dir, {"--strict", "paper.chi"}).exitCode, 3);
  dir.Write("Glymora.ini", kConfig);
  EXPECT_EQ(RunGlymora(dir, {"--strict", "--no-window", "paper.chi"}).exitCode, 0);
}

TEST(ManyDocuments, EachOnItsOwnWithASummaryAndTheWorstExitCode) {
  ScratchDir dir;
  dir.Write("Glymora.ini", kConfig);
  dir.Write("a.chi", kDocument);
  dir.Write("b.chi", kDocument + "\\+x\r\n");
  fs::create_directory(dir / "c.chi");  // a folder with no documents in it
  dir.Write("d.chi", kDocument);
  // One run of a document alone gives the output that the batch must give.
  ASSERT_EQ(RunGlymora(dir, {"b.chi"}).exitCode, 0);
  // The output is read before the file is removed. With b.TeX gone, the later comparison can only
  // succeed if the batch wrote the file again.
  const std::string alone = dir.Read("b.TeX");
  fs::remove(dir / "b.TeX");

  const RunResult run = RunGlymora(dir, {"-j", "2", "a.chi", "missing.chi", "b.chi", "d.chi"});
  EXPECT_EQ(run.exitCode, ENOENT);
  // A run over several documents prints no memory report; the messages and the summary go to the
  // error stream.
  EXPECT_EQ(run.out, "");
  EXPECT_EQ(run.err,
            "glymora: cannot open 'missing.chi': No such file or directory\n"
            "4 documents: 3 converted, 0 with warnings, 1 failed\n"
            "  missing.chi: cannot open 'missing.chi': No such file or directory\n");
  EXPECT_EQ(dir.Read("b.TeX"), alone);
  EXPECT_TRUE(dir.Exists("a.TeX"));
  EXPECT_TRUE(dir.Exists("d.TeX"));

  // A failure outranks warnings; warnings count as a failure only under --strict.
  fs::remove(dir / "Glymora.ini");
  // With the configuration removed, both documents are still converted but their fonts are not
  // described. Warnings alone leave the exit code at 0.
  const RunResult warned = RunGlymora(dir, {"-q", "a.chi", "d.chi"});
  EXPECT_EQ(warned.exitCode, 0);
  EXPECT_TRUE(
      warned.err.ends_with("2 documents: 0 converted, 2 with warnings, 0 failed\n"
                           "  with warnings, the worst first:\n"
                           "    a.chi: font not described\n"
                           "    d.chi: font not described\n"))
      << warned.err;
  EXPECT_EQ(RunGlymora(dir, {"--strict", "a.chi", "d.chi"}).exitCode, 3);
  // ENOENT is 2 on Linux and the code for warnings under --strict is 3, so the worst result is not
  // simply the highest number: the failure has to win.
  EXPECT_EQ(RunGlymora(dir, {"--strict", "a.chi", "missing.chi"}).exitCode, ENOENT);
}

TEST(ManyDocuments, AFolderStandsForItsDocumentsAndOutputsMayGoElsewhere) {
  ScratchDir dir;
  // The extension counts in capitals as well as in small letters, and notes.txt is passed over, so
  // the folder stands for two documents.
  dir.Write("archive/A.CHI", kDocument);
  dir.Write("archive/b.chi", kDocument);
  dir.Write("archive/notes.txt", "not a document");
  dir.Write("setup.ini", kConfig);
  const RunResult run = RunGlymora(dir, {"-c", "setup.ini", "-d", "tex", "archive"});
  EXPECT_EQ(run.exitCode, 0) << run.err;
  EXPECT_EQ(run.err, "2 documents: 2 converted, 0 with warnings, 0 failed\n");
  EXPECT_TRUE(dir.Exists("tex/A.TeX"));
  EXPECT_TRUE(dir.Exists("tex/b.TeX"));
  EXPECT_FALSE(dir.Exists("archive/b.TeX"));

  // Two documents that would write one file are refused, the others go on.
  dir.Write("other/b.chi", kDocument);
  // tex/A.TeX is removed so that finding it at the end proves that the second run converted it.
  // tex/b.TeX stays from the first run, so its presence would prove nothing about the clash.
  fs::remove(dir / "tex/A.TeX");
  const RunResult clash =
      RunGlymora(dir, {"-c", "setup.ini", "-d", "tex", "archive", "other/b.chi"});
  EXPECT_EQ(clash.exitCode, 1);
  const std::string reason =
      "'archive/b.chi' and 'other/b.chi' would both write 'tex/b.TeX'; neither is converted";
  // The clash is reported once as a message, then again in the summary under each of the two
  // documents. Both count as failed, which leaves one converted out of three.
  EXPECT_EQ(clash.err, "glymora: " + reason + "\n3 documents: 1 converted, 0 with warnings, " +
                           "2 failed\n  archive/b.chi: " + reason + "\n  other/b.chi: " + reason +
                           "\n");
  EXPECT_TRUE(dir.Exists("tex/A.TeX"));
}

TEST(ManyDocuments, AConfigurationReadOnceConvertsAndWarnsInEachDocumentAsAlone) {
  ScratchDir dir;
  // A setting out of range, a font copied from a base, and documents that
  // bind different fonts to one slot.
  dir.Write("setup.ini", kConfig + "JobMode = 7\r\n[COPY]\r\n" +
                             kConfig.substr(kConfig.find("AK = ")) + "base = RUSSIAN\r\n");
  dir.Write("a.chi", kDocument);
  // Slot 1 is bound to COPY and later to RUSSIAN within one document, while a.chi binds it to
  // RUSSIAN from the start. Bindings that leaked from one document to the next would change the
  // output.
  dir.Write("b.chi", "\\1cw 3.16\r\n\\U1COPY\r\nghbdtn\r\n\\U1RUSSIAN\r\nvbh\r\n\x1A");
  const std::string warning =
      "glymora: setup.ini:7: JobMode = 7 is out of its range 0 to 3; it stays 2\n";
  std::map<std::string, std::string> alone;
  // Each document is first converted in a run of its own; these outputs are what the batch must
  // reproduce. The files are removed so that the batch cannot be compared with leftovers.
  for (const std::string name : {"a", "b"}) {
    const RunResult run = RunGlymora(dir, {"-c", "setup.ini", name + ".chi"});
    EXPECT_EQ(run.err, warning);
    alone[name] = dir.Read(name + ".TeX");
    fs::remove(dir / (name + ".TeX"));
  }
  // One after another, a failure among them.
  fs::copy_file(dir / "b.chi", dir / "c.chi");
  // One job at a time keeps the order of the messages fixed: the warning for a and for b, then the
  // missing file, which brings no warning with it, then the warning for c.
  const RunResult batch =
      RunGlymora(dir, {"-j", "1", "-c", "setup.ini", "a.chi", "b.chi", "missing.chi", "c.chi"});
  EXPECT_EQ(batch.exitCode, ENOENT);
  EXPECT_TRUE(batch.err.starts_with(
      warning + warning + "glymora: cannot open 'missing.chi': No such file or directory\n" +
      warning + "4 documents: 0 converted, 3 with warnings, 1 failed"))
      << batch.err;
  EXPECT_EQ(dir.Read("a.TeX"), alone["a"]);
  EXPECT_EQ(dir.Read("b.TeX"), alone["b"]);
  // c.chi is a copy of b.chi converted after the failure, so it must give the same text as b did
  // alone.
  EXPECT_EQ(dir.Read("c.TeX"), alone["b"]);
}

// Runs a glymora binary with extra environment variables; no keys to read.
RunResult RunProgram(const std::string& binary, const ScratchDir& dir,
                     const std::vector<std::string>& args, std::vector<std::string> env) {
  // env -i empties the environment, so the program sees LC_ALL and the variables passed in, and no
  // settings of the user running the tests. Each value is put in single quotes, so none may
  // contain a single quote itself.
  std::string command = "cd '" + dir.Path().string() + "' && env -i LC_ALL=C.UTF-8";
  for (const std::string& variable : env) command += " '" + variable + "'";
  command += " '" + binary + "'";
  for (const std::string& arg : args) command += " '" + arg + "'";
  // The redirections come after the cd, so the two files land in the scratch folder.
  command += " </dev/null >.stdout 2>.stderr";
  const int status = std::system(command.c_str());
  RunResult result;
  // system() returns a wait status from which the exit code has to be extracted; -1 stands for a
  // shell that did not exit normally.
  result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  result.out = dir.Read(".stdout");
  result.err = dir.Read(".stderr");
  // The captured streams are removed so that the folder holds only what the test and the program
  // put there.
  fs::remove(dir / ".stdout");
  fs::remove(dir / ".stderr");
  return result;
}

TEST(ConfigurationSearch, HereThenBesideTheDocumentThenTheUsersFolder) {
  struct Case {
    std::vector<std::string> files;  // each holds EndText = its own name
    std::string used;
  };
  const Case cases[] = {
      {{"Glymora.ini", "sub/Glymora.ini", "home/glymora/Glymora.ini"}, "Glymora.ini"},
      {{"sub/Glymora.ini", "home/glymora/Glymora.ini"}, "sub/Glymora.ini"},
      {{"sub/GLYMORA.INI", "home/glymora/Glymora.ini"}, "sub/GLYMORA.INI"},
      {{"home/glymora/Glymora.ini"}, "home/glymora/Glymora.ini"},
  };
  for (const Case& c : cases) {
    ScratchDir dir;
    dir.Write("sub/paper.chi", ChiDocument(""));
    // The document is empty, so the output consists of EndText alone. Since each configuration
    // gives its own path as EndText, the output names the one that was used.
    for (const std::string& file : c.files) dir.Write(file, "EndText = " + file);
    // The path must be absolute, as the program runs after a cd into the folder. The configuration
    // is expected in "glymora" below this folder.
    const std::string home = "XDG_CONFIG_HOME=" + (dir / "home").string();
    // The search must give the same result with an option on the command line as without one.
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{"sub/paper.chi"}, {"-q", "sub/paper.chi"}}) {
      const RunResult run = RunProgram(GLYMORA_BINARY, dir, args, {home});
      EXPECT_EQ(run.exitCode, 0) << c.used;
      EXPECT_EQ(run.err, "") << c.used;
      EXPECT_EQ(dir.Read("sub/paper.TeX"), c.used) << args[0];
    }
  }
}

TEST(ConfigurationSearch, WarningsOfTheOldForm) {
  ScratchDir dir;
  dir.Write("a.chi", kDocument);
  dir.Write("b.chi", kDocument);
  dir.Write("c.ini", "EndText = c");
  // A second parameter that is a ChiWriter document makes every one a document,
  // as "glymora *.chi" and xargs mean them.
  const RunResult two = RunGlymora(dir, {"a.chi", "b.chi"});
  EXPECT_EQ(two.exitCode, 0) << two.err;
  EXPECT_NE(two.err.find("2 documents: 0 converted, 2 with warnings, 0 failed\n"),
            std::string::npos);
  EXPECT_TRUE(dir.Exists("a.TeX"));
  EXPECT_TRUE(dir.Exists("b.TeX"));
  const RunResult many = RunGlymora(dir, {"a.chi", "b.chi", "missing.chi"});
  EXPECT_EQ(many.exitCode, ENOENT);
  EXPECT_NE(many.err.find("3 documents: 0 converted, 2 with warnings, 1 failed\n"
                          "  missing.chi: cannot open 'missing.chi': No such file or "
                          "directory\n"),
            std::string::npos);
  // Otherwise the second is the configuration, and those after it are ignored.
  const RunResult three = RunGlymora(dir, {"a.chi", "c.ini", "b.chi"});
  EXPECT_EQ(three.exitCode, 0);
  // Only the first line of the error stream is compared, so warnings about the document itself may
  // follow it.
  EXPECT_EQ(three.err.substr(0, three.err.find('\n')),
            "glymora: c.ini: warning: ignored with every parameter after it; to convert several "
            "documents give an option first: glymora -c Glymora.ini *.chi");
}

TEST(Installation, TheInstalledProgramFindsItsConfigurationAndFonts) {
  ScratchDir prefix;
  // The build is installed under a temporary prefix, so the test leaves the system's own folders
  // alone.
  const std::string install = "cmake --install '" + std::string(GLYMORA_BUILD_DIR) +
                              "' --prefix '" + prefix.Path().string() + "' >/dev/null";
  ASSERT_EQ(std::system(install.c_str()), 0);
  for (const char* file : {"bin/glymora", "bin/make_screen_fonts", "share/glymora/Glymora.ini",
                           "share/glymora/Glymora-utf8.ini", "share/glymora/Glymora-unicode.ini",
                           "share/glymora/fonts/STANDARD.sft", "share/man/man1/glymora.1",
                           "share/doc/glymora/README.md", "share/doc/glymora/COPYING"}) {
    EXPECT_TRUE(prefix.Exists(file)) << file;
  }
  // In an empty folder, without a display, the preview draws every block
  // off-screen in the installed screen fonts: no warning (the tables are
  // answered, so that no question goes unanswered).
  ScratchDir dir;
  fs::copy_file(fs::path(GLYMORA_SOURCE_DIR) / "samples" / "paper.chi", dir / "paper.chi");
  const std::string program = (prefix / "bin/glymora").string();
  // The environment holds no XDG_CONFIG_HOME and no DISPLAY, and the folder holds nothing but the
  // document, so the configuration cannot come from either place.
  const RunResult run = RunProgram(program, dir, {"--tables=no", "paper.chi"}, {});
  EXPECT_EQ(run.exitCode, 0);
  EXPECT_EQ(run.err, "");
  EXPECT_EQ(run.out, kMemoryReport);
  EXPECT_TRUE(dir.Read("paper.TeX").starts_with("\\documentclass"));
}

}  // namespace
}  // namespace glymora::testing
