// Glymora - ChiWriter to LaTeX converter. GPL-2.0-or-later.
#pragma once

#include <algorithm>
#include <bit>
#include <cstdio>
#include <string>
#include <string_view>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace glymora {

// Reads a text file as the MS-DOS run time did: a line ends at LF, and neither
// the LF nor a CR just before it belongs to the line; Ctrl-Z ends the file; a
// last line without a line end still counts. Lines are cut at MaxLength and
// the rest of a longer line is skipped. Read errors throw IoError.
class TextFileReader {
 public:
  static constexpr size_t kMaxLength = 255;

  // Opens a file; throws IoError when it cannot be opened or is a directory.
  static TextFileReader Open(const std::string& path);
  // Opens a file, or gives a reader that is already at its end when there is
  // no such file; any other failure throws IoError.
  static TextFileReader OpenOrEmpty(const std::string& path);
  // Reads from text held in memory; name is what messages call it.
  static TextFileReader FromMemory(std::string text, std::string name = {});

  TextFileReader(TextFileReader&& other) noexcept;
  TextFileReader& operator=(TextFileReader&&) = delete;
  ~TextFileReader();

  // The file's name; empty for text in memory.
  const std::string& Path() const { return path_; }
  // A plain file or text in memory: its bytes never keep a reader waiting.
  bool AtHand() const { return atHand_; }

  bool AtEnd() {
    // Asked before every line: inline while bytes are in the buffer.
    if (pos_ < end_) return buffer_[pos_] == '\x1A';
    const int next = Peek();
    return next < 0 || next == 0x1A;
  }
  // Reads the next line; at the end gives false and leaves line unchanged.
  bool ReadLine(std::string& line);
  // The same, as a view that holds until the next read: most lines are
  // not copied.
  bool ReadLine(std::string_view& line) {
#if defined(__SSE2__)
    // Inline, its line end found sixteen bytes a step: asked for every line,
    // and most are short. The room after the bytes read may be looked at,
    // never taken.
    if (pos_ < end_ && buffer_[pos_] != '\x1A') {
      const char* const begin = buffer_.data() + pos_;
      const __m128i lineFeed = _mm_set1_epi8('\n');
      // A line longer than is kept is left to memchr.
      const size_t last = std::min(buffer_.size(), pos_ + 2 * kMaxLength);
      for (size_t at = pos_; at + 16 <= last; at += 16) {
        const auto* block = reinterpret_cast<const __m128i*>(buffer_.data() + at);
        const auto found = static_cast<unsigned>(
            _mm_movemask_epi8(_mm_cmpeq_epi8(_mm_loadu_si128(block), lineFeed)));
        if (found == 0) continue;
        const size_t lf = at + static_cast<size_t>(std::countr_zero(found));
        if (lf >= TextEnd()) break;
        ShowLine(begin, lf - pos_, line);
        return true;
      }
    }
#endif
    return ReadLineFar(line);
  }
  // Every byte not read yet, to the end of the file (a Ctrl-Z included).
  std::string ReadRest();
  // The same, for a file that has no business being larger than limit bytes
  // (an endless device would otherwise fill the memory): more throws IoError
  // EFBIG, having read no more than one chunk past the limit.
  std::string ReadRest(size_t limit);

 private:
  TextFileReader(std::FILE* file, std::string path, std::string memory);
  bool ReadLineFar(std::string_view& line);
  // The line of run bytes at begin, where pos_ stands, up to its line feed.
  void ShowLine(const char* begin, size_t run, std::string_view& line) {
    pos_ += run + 1;
    // As ReadLine cuts it: one character more than is kept, less a CR at its end.
    size_t kept = std::min(run, kMaxLength + 1);
    if (kept > 0 && begin[kept - 1] == '\r') --kept;
    line = std::string_view(begin, std::min(kept, kMaxLength));
  }
  int Peek();  // the next byte, or -1 at the end of the data
  void Fill();
  // Where in the buffer the first Ctrl-Z from pos_ stands, or its size.
  size_t TextEnd() { return textEndKnown_ && pos_ <= textEnd_ ? textEnd_ : FindTextEnd(); }
  size_t FindTextEnd();

  std::FILE* file_;
  std::string path_;
  std::string buffer_;
  size_t end_ = 0;  // the bytes of buffer_ that were read; the rest is room
  size_t pos_ = 0;
  size_t chunk_ = 64 * 1024;  // the size of the next read
  bool ended_ = false;        // the source has no more bytes to give
  size_t textEnd_ = 0;        // TextEnd's answer while the buffer stays as it is
  bool textEndKnown_ = false;
  bool atHand_ = true;
  std::string line_;  // a line ReadLine's view could not show in the buffer
};

}  // namespace glymora
