// Glymora - ChiWriter to LaTeX converter. GPL-2.0-or-later.
#pragma once

#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <utility>

#include "config/configuration.h"
#include "config/key_mapping.h"
#include "core/text_file.h"
#include "document/block.h"
#include "output/tex_writer.h"
#include "preview/block_place.h"
#include "preview/terminal_block.h"

namespace glymora {

struct ConversionContext;
struct ConversionNotes;

// The output name: the file name as typed up to its first ".", then "TeX"
// (".TeX" when it has none); the directory part is kept.
std::string OutputName(std::string_view documentName);

// The document, found as MS-DOS would find it, and the LaTeX file created
// beside it. Throws IoError; refuses an output that would be the document.
struct DocumentFiles {
  // An output name that is not empty replaces the one beside the document.
  static DocumentFiles Open(std::string_view documentName, const std::string& outputName = "");
  TextFileReader Input;
  OutputFile Output;
};

// The one document object: reads the document line by line, gathers text
// lines into blocks, and hands every finished block to the JobMode's steps.
class Converter {
 public:
  explicit Converter(std::string_view documentName, const std::string& outputName = "");
  Converter(TextFileReader input, OutputFile output);
  Converter(const Converter&) = delete;
  Converter& operator=(const Converter&) = delete;
  ~Converter();

  // A missing configuration file leaves every default; one that cannot be
  // read throws IoError, and one that is the output is refused.
  void ReadConfiguration(const std::string& fileName);
  // The configuration file's bytes, read once (it may be a pipe); none for a
  // missing file. Refuses a configuration that the output would replace.
  std::string LoadConfiguration(const std::string& fileName) const;
  // The output is in UTF-8 when utf8 says so, or else when the configuration does.
  void ReadConfiguration(TextFileReader file, std::optional<bool> utf8 = std::nullopt);
  // Converts the whole document; the output takes its name only when the
  // run has ended well (JobMode 1, a preview, writes none).
  void Run();

  // Whether the line is text; converted is false for the lines of headers,
  // footers and notes ("\H", "\F", "\N", "\S"), whose blocks are skipped.
  static bool IsTextLine(std::string_view line, bool& converted);
  static bool BlockEnds(std::string_view previous, std::string_view current);

  // The document's name as typed, for the warnings.
  std::string DocumentName;
  TextFileReader Input;
  TexWriter Writer;
  Configuration Config;
  Block TheBlock;
  // Nobody watches: the preview modes go on after a block without a key.
  bool Unattended = false;

  enum class Next { kGoOn, kStop };  // after a block: Escape stops the run

 private:
  explicit Converter(DocumentFiles files);
  Next ProcessBlock();
  Next WaitForKey();
  // The JobModes' steps when a window or a picture shows the screen.
  Next ShowBlock(ConversionContext& context);
  bool AskTable(const ConversionContext& context);
  // The screen of a drawn block as a picture in SnapDir, when one is set.
  void SnapBlock();
  void BindFont(std::string_view line);
  // The block on the terminal when nobody sees the screen; the hint says
  // what the wait is for.
  void ShowOnTerminal(std::string_view hint);
  void MapBlockKeys();
  void NoteUnmapped(const FontMap& map, unsigned char key, int line);
  // JobMode 0: a line of a block listed as it is read, and the block's end.
  void ListLine(std::string_view line, const UnmappedKeySink& unmapped);
  void EndListedBlock();
  void WarnAtEnd(bool stopped) const;
  std::string Where(int line) const;

  BlockPlace place_;    // of the block being processed
  int lineNumber_ = 0;  // of the line read last
  TerminalBlock terminal_;
  int unanswered_ = 0;  // table questions that no key could answer
  int firstUnansweredLine_ = 0;
  std::set<std::string> undescribedFonts_;
  struct KeyCount {
    int Count = 0;
    int FirstLine = 0;
  };
  std::map<std::pair<std::string, unsigned char>, KeyCount> unmappedKeys_;
  std::unique_ptr<ConversionNotes> notes_;
  std::string listing_;  // the listing of the block being read
  bool listingSkip_ = false;
};

}  // namespace glymora
