// Glymora - ChiWriter to LaTeX converter. GPL-2.0-or-later.
#pragma once

#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>

namespace glymora {

// The LaTeX file. Bytes go out unchanged; a line end is CR LF, as the files
// of the documents' own era have them. Failures throw IoError.
//
// A created file is written under a temporary name in the same folder and
// takes its own name only at Commit, so that a run that fails or is stopped
// leaves an earlier file of that name exactly as it was, and two runs at once
// leave the whole output of the one that finished last.
class OutputFile {
 public:
  // Starts the file that will replace (or become) path; a new file gets the
  // permissions any new file gets, a replacement those of the file it replaces.
  // Nothing is made on the disk before the first byte is written.
  //
  // An output that is not a plain file (a device, a FIFO, a terminal) is
  // written in place, as any program writes to it, and never replaced. A
  // plain file that may be written but not replaced (its folder does not let
  // us make or rename files there, or it is a file mounted on its own) is
  // written in place too, but only at Commit, from a copy held in an unnamed
  // temporary file: a run that fails leaves it as it was.
  static OutputFile Create(const std::string& path);
  // Writes to standard output in place; messages call it "standard output".
  static OutputFile ToStandardOutput();
  // Writes into a stream the caller owns and closes (an in-memory stream).
  static OutputFile Adopt(std::FILE* stream, std::string name);

  OutputFile(OutputFile&& other) noexcept;
  OutputFile& operator=(OutputFile&&) = delete;
  // A file neither committed nor discarded is discarded.
  ~OutputFile();

  void Write(std::string_view bytes);
  void WriteChar(char c) { Write(std::string_view(&c, 1)); }
  void WriteLineEnd() { Write(utf8_ ? std::string_view("\n") : std::string_view("\r\n")); }
  // The text and a line end.
  void WriteLine(std::string_view text) {
    // The usual line: code page 866 that fits in the buffer.
    if (buffer_ != nullptr && !utf8_ && text.size() + 2 <= kBufferBytes - used_) {
      char* const at = buffer_.get() + used_;
      std::memcpy(at, text.data(), text.size());
      std::memcpy(at + text.size(), "\r\n", 2);
      used_ += text.size() + 2;
      return;
    }
    WriteLineApart(text);
  }
  // From here on the code page 866 bytes go out in UTF-8, a line end as LF;
  // a character is still one byte for everything that counts line lengths.
  void WriteInUtf8() { utf8_ = true; }
  // Pushes everything written so far to the file, reporting a failure.
  void Flush();
  // Puts the whole file on the disk and gives it its name; nothing may be
  // written after it. An adopted stream is only flushed.
  void Commit();
  // Removes what was written; an earlier file of the name stays.
  void Discard();

  // The name the file gets (or the adopted stream's name).
  const std::string& Path() const { return path_; }
  bool IsStandardOutput() const { return way_ == Way::kStandardOutput; }

 private:
  enum class Way {
    kReplace,         // a temporary beside the file, renamed over it
    kInPlace,         // written as it goes: not a plain file
    kCopyOver,        // a plain file that cannot be replaced, copied into at Commit
    kStandardOutput,  // the process's own standard output
    kAdopted,
  };
  OutputFile(std::FILE* stream, std::string path, bool pending, Way way = Way::kAdopted);
  // As large as the pieces a stream writes a file in, so that the bytes
  // reach the file as soon as through a stream's own buffer.
  static constexpr size_t kBufferBytes = 4096;

  void Open();
  void OpenTemporary();
  void WriteLineApart(std::string_view text);
  void CopyOver();
  // Room for n more bytes in the buffer, spilling it first where needed;
  // false when n bytes do not fit even an empty buffer.
  bool Room(size_t n);
  void Spill();
  void WriteOut(std::string_view bytes);

  std::FILE* stream_;
  std::string path_;
  std::string temporary_;  // empty for an adopted stream and before the first byte
  int guard_ = -1;         // the slot that removes the temporary if the program ends
  bool pending_;           // created, but no byte written yet
  bool utf8_ = false;
  Way way_;
  // A plain file's bytes gather here, in place of the stream's buffer: a
  // line costs a copy, not a call of the stream. What is written in place (a
  // terminal, a pipe, a device) goes through the stream as before, to be
  // seen as the stream shows it.
  std::unique_ptr<char[]> buffer_;
  size_t used_ = 0;
  std::string line_;  // a line with its end, for a stream written as it comes
};

}  // namespace glymora
