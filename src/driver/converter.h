// Glymora - ChiWriter to LaTeX converter. GPL-2.0-or-later.
#pragma once

#include <string>
#include <string_view>

#include "config/configuration.h"
#include "core/text_file.h"
#include "document/block.h"
#include "output/tex_writer.h"

namespace glymora {

struct ConversionContext;

// The output name: the file name as typed up to its first ".", then "TeX"
// (".TeX" when it has none); the directory part is kept.
std::string OutputName(std::string_view documentName);

// The document, found as MS-DOS would find it, and the LaTeX file created
// beside it. Throws IoError; refuses an output that would be the document.
struct DocumentFiles {
  static DocumentFiles Open(std::string_view documentName);
  TextFileReader Input;
  OutputFile Output;
};

// The one document object: reads the document line by line, gathers text
// lines into blocks, and hands every finished block to the JobMode's steps.
class Converter {
 public:
  explicit Converter(std::string_view documentName);
  Converter(TextFileReader input, OutputFile output);
  Converter(const Converter&) = delete;
  Converter& operator=(const Converter&) = delete;
  ~Converter();

  // A missing or unreadable configuration file leaves every default.
  void ReadConfiguration(const std::string& fileName);
  void ReadConfiguration(TextFileReader file);
  void Run();

  // Whether the line is text; converted is false for the lines of headers,
  // footers and notes ("\H", "\F", "\N", "\S"), whose blocks are skipped.
  static bool IsTextLine(std::string_view line, bool& converted);
  static bool BlockEnds(std::string_view previous, std::string_view current);

  TextFileReader Input;
  TexWriter Writer;
  Configuration Config;
  Block TheBlock;

  enum class Next { kGoOn, kStop };  // after a block: Escape stops the run

 private:
  explicit Converter(DocumentFiles files);
  Next ProcessBlock();
  // The JobModes' steps when a window or a picture shows the screen.
  Next ShowBlock(ConversionContext& context);
  bool AskTable(const ConversionContext& context);
  // The screen of a drawn block as a picture in SnapDir, when one is set.
  void SnapBlock();
  void BindFont(std::string_view line);
};

}  // namespace glymora
