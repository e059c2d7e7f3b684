// Glymora - ChiWriter to LaTeX converter. GPL-2.0-or-later.
#pragma once

#include <cstdio>
#include <string>
#include <string_view>

namespace glymora {

// The LaTeX file. Bytes go out unchanged; a line end is CR LF, as the files
// of the documents' own era have them. Failures throw IoError.
class OutputFile {
 public:
  // Creates (or replaces) the file.
  static OutputFile Create(const std::string& path);
  // Writes into a stream the caller owns and closes (an in-memory stream).
  static OutputFile Adopt(std::FILE* stream, std::string name);

  OutputFile(OutputFile&& other) noexcept;
  OutputFile& operator=(OutputFile&&) = delete;
  ~OutputFile();

  void Write(std::string_view bytes);
  void WriteChar(char c) { Write(std::string_view(&c, 1)); }
  void WriteLineEnd() { Write(utf8_ ? "\n" : "\r\n"); }
  // From here on the code page 866 bytes go out in UTF-8, a line end as LF;
  // a character is still one byte for everything that counts line lengths.
  void WriteInUtf8() { utf8_ = true; }
  // Pushes everything written so far to the file, reporting a failure.
  void Flush();

 private:
  OutputFile(std::FILE* stream, std::string path, bool owned);

  std::FILE* stream_;
  std::string path_;
  bool owned_;
  bool utf8_ = false;
};

}  // namespace glymora
