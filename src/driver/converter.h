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
#include "driver/footnote_section.h"
#include "output/tex_writer.h"
#include "preview/block_place.h"
#include "preview/terminal_block.h"

namespace glymora {

struct ConversionContext;
struct ConversionNotes;

// The output name: the file name as typed up to its first ".", then "TeX"
// (".TeX" when it has none); the directory part is kept.
std::string OutputName(std::string_view documentName);

// Where a document's output is written, the one answer that the run and the
// batch's check for two documents writing one file both use: outputName
// when one is given, else the output name in outputDir when that is given,
// else in the folder where the document was found.
std::string OutputPath(std::string_view documentName, std::string_view outputName = "",
                       std::string_view outputDir = "");

// No configuration comes near this (the shipped one is 9 KB, one of ten
// thousand fonts 3 MB); lines are cut at 255 characters anyway.
inline constexpr size_t kConfigurationLimit = 8 << 20;

// The output name that stands for standard output (-o -).
inline constexpr const char* kStandardOutputName = "-";

// The document, found as MS-DOS would find it, and the LaTeX file created
// beside it. Throws IoError; refuses an output that would be the document.
struct DocumentFiles {
  // An output name that is not empty replaces the one beside the document;
  // kStandardOutputName writes to standard output.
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

  // The configuration file's bytes, read once (it may be a pipe); none for a
  // missing file. Refuses a configuration that the output would replace,
  // and one larger than 8 MB (EFBIG) before it fills the memory.
  std::string LoadConfiguration(const std::string& fileName) const;
  // The refusal of LoadConfiguration alone, for bytes read before.
  void RefuseConfigurationAsOutput(const std::string& fileName) const;

  // The output is in UTF-8 when utf8 says so, or else when the configuration does.
  void ReadConfiguration(TextFileReader file, std::optional<bool> utf8 = std::nullopt);
  // The same for a configuration read before (once for a batch): a copy of
  // it, and the preamble it held.
  void UseConfiguration(const Configuration& read, const HeldPreamble& preamble,
                        std::optional<bool> utf8 = std::nullopt);
  // Converts the whole document; the output takes its name only when the
  // run has ended well (JobMode 1, a preview, writes none).
  void Run();

  // Whether the line is text; converted is false for the lines of headers,
  // footers and notes ("\H", "\F", "\N", "\S"), whose blocks are skipped.
  static bool IsTextLine(std::string_view line, bool& converted);
  // Inline: asked of every line.
  static bool BlockEnds(std::string_view previous, std::string_view current) {
    return !HoldsNextLine(previous) && !TiedAbove(current);
  }
  // The two halves of BlockEnds: a line after which the block goes on
  // whatever comes ("\H", "\F", "\S", "\+"), and one tied to the line above.
  static bool HoldsNextLine(std::string_view line) {
    if (line.size() < 2 || line[0] != '\\') return false;
    const char kind = line[1];
    return kind == 'H' || kind == 'F' || kind == 'S' || kind == '+';
  }
  static bool TiedAbove(std::string_view line) {
    return line.size() >= 2 && line[0] == '\\' && line[1] == '-';
  }
  // Most lines of a document are a tie alone ("\+", "\-") or a hard end
  // ("\,"): no cells, and neither the font nor a footnote's number changes.
  static bool IsMarkLine(std::string_view line) {
    return line.size() == 2 && line[0] == '\\' &&
           (line[1] == '+' || line[1] == '-' || line[1] == ',');
  }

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
  void BeginOutput(const HeldPreamble& preamble, std::optional<bool> utf8);
  Next ProcessBlock();
  Next WaitForKey();
  // The JobModes' steps when a window or a picture shows the screen.
  Next ShowBlock(ConversionContext& context);
  bool AskTable(const ConversionContext& context);
  // The screen of a drawn block as a picture in SnapDir, when one is set.
  void SnapBlock();
  void BindFont(std::string_view line);
  // The block on the terminal when nobody sees the screen; the hint says
  // what the wait is for, the question is the one printed after it.
  void ShowOnTerminal(std::string_view hint, std::string_view question = {});
  void MapBlockKeys();
  void ReadBlockLine(std::string_view line);
  // Footnote sections: their blocks go to the section's writer until "\=".
  TexWriter& Target() { return section_ ? section_->Writer() : Writer; }
  void BeginNote(std::string_view line);
  void EndNote();
  void NoteUnmapped(const FontMap& map, unsigned char key, int line);
  // JobMode 0: a line of a block listed as it is read, and the block's end.
  void ListLine(std::string_view line);
  void EndListedBlock();
  void WriteListed();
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
  std::unique_ptr<ConversionContext> context_;  // of the block being converted
  std::unique_ptr<FootnoteSection> section_;    // the footnote section being read
  // What JobMode 0 listed and has not written yet: filled without zeroing.
  struct ListingBuffer {
    // Written once it holds Piece bytes: from a pipe or a device 16 KB, large
    // enough for few writes, small enough that its pages stay few; from a
    // plain file 1 MB, which the file system takes in fewer, larger steps.
    // It grows from 16 KB: a small document's listing needs no more.
    static constexpr size_t kPiece = 16 * 1024;
    static constexpr size_t kPlainPiece = 1024 * 1024;
    char* Room(size_t n) { return Used + n <= Size ? Data.get() + Used : Grow(n); }
    char* Grow(size_t n);
    std::unique_ptr<char[]> Data;
    size_t Used = 0;
    size_t Size = 0;
    size_t Piece = kPiece;
  };
  ListingBuffer listing_;
  bool listedOnce_ = false;  // the first block's listing was written
  bool listingSkip_ = false;
  // A footnote mark's number keeps its key, also across a line end.
  bool mappingSkip_ = false;
};

}  // namespace glymora
