// Glymora - ChiWriter to LaTeX converter. GPL-2.0-or-later.
#include "driver/document_check.h"

#include <sys/stat.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

namespace glymora {

namespace {

constexpr char kCtrlZ = 0x1A;

// A font binding ("\U1STANDARD") or a line tied to its neighbour ("\+", "\-"):
// lines that only ChiWriter writes. Four bytes of a line tell.
bool IsChiWriterLine(std::string_view start) {
  if (start.size() >= 4 && start.substr(0, 2) == "\\U") return true;
  return start.substr(0, 2) == "\\+" || start.substr(0, 2) == "\\-";
}

// What the check learns of the text before the Ctrl-Z, a piece at a time:
// nothing of it is kept but the first bytes of the line that goes on.
class TextScan {
 public:
  void Add(std::string_view piece) {
    if (!nonBlank_) nonBlank_ = piece.find_first_not_of(" \t\r\n\f") != std::string_view::npos;
    if (head_.size() < 4) head_.append(piece.substr(0, 4 - head_.size()));
    // Tab, line feed, form feed (a page end) and carriage return are the
    // only control bytes that ChiWriter writes into a document. Counted
    // without a branch into byte-sized sums, many bytes go by at once.
    size_t binary = 0;
    size_t newlines = 0;
    const auto* bytes = reinterpret_cast<const unsigned char*>(piece.data());
    for (size_t left = piece.size(); left > 0;) {
      const size_t n = std::min<size_t>(left, 255);
      uint8_t notText = 0;
      uint8_t lineFeeds = 0;
      for (size_t i = 0; i < n; ++i) {
        const unsigned char b = bytes[i];
        // Of the bytes below 0x20, 9 to 13 but 11 are text.
        const auto inTab = static_cast<uint8_t>(b - 9);
        notText = static_cast<uint8_t>(notText + ((b < 0x20) & ((inTab > 4) | (b == 11))));
        lineFeeds = static_cast<uint8_t>(lineFeeds + (b == '\n'));
      }
      binary += notText;
      newlines += lineFeeds;
      bytes += n;
      left -= n;
    }
    if (binary > 0 && binary_ == 0) {
      size_t first = 0;
      while (!IsNotText(piece[first])) ++first;
      const std::string_view before = piece.substr(0, first);
      firstBinaryLine_ =
          newlines_ + static_cast<size_t>(std::count(before.begin(), before.end(), '\n')) + 1;
    }
    binary_ += binary;
    if (!chiWriterLine_) FindChiWriterLine(piece);
    newlines_ += newlines;
  }

  DocumentCheck Finish(const std::string& name, bool ended, bool emptyFile) {
    DocumentCheck check;
    if (!nonBlank_) {
      check.Refused = true;
      check.Reason = emptyFile ? "an empty file" : "nothing but blanks";
      return check;
    }
    // The last line ends at the end of the text.
    const bool chiWriterLine = chiWriterLine_ || IsChiWriterLine(line_);
    const std::string where = name + ":" + std::to_string(firstBinaryLine_) + ": warning: ";
    if (head_ != "\\1cw") {
      if (binary_ > 0) {
        check.Refused = true;
        check.Reason = "binary bytes (" + std::to_string(binary_) + ", the first on line " +
                       std::to_string(firstBinaryLine_) + ") and no \\1cw header";
        return check;
      }
      if (!chiWriterLine) {
        check.Refused = true;
        check.Reason = "no \\1cw header and no font binding (\\U) in it";
        return check;
      }
      check.Notes.push_back(name +
                            ":1: warning: no \\1cw header line, but font bindings of a ChiWriter "
                            "document; converted as one");
    } else if (binary_ > 0) {
      check.Notes.push_back(where + std::to_string(binary_) +
                            (binary_ == 1 ? " byte that is" : " bytes that are") +
                            " not text (a damaged copy?); converted as the keys they are");
    }
    if (!ended) {
      check.Notes.push_back(name + ":" + std::to_string(newlines_ + 1) +
                            ": warning: no Ctrl-Z at the end, where ChiWriter ends every "
                            "document: the copy may be cut off");
    }
    return check;
  }

 private:
  static bool IsNotText(char c) {
    const auto b = static_cast<unsigned char>(c);
    return b < 0x20 && b != 9 && b != 10 && b != 12 && b != 13;
  }
  void FindChiWriterLine(std::string_view piece) {
    size_t from = 0;
    while (true) {
      const size_t lf = piece.find('\n', from);
      const size_t end = lf == std::string_view::npos ? piece.size() : lf;
      if (line_.size() < 4)
        line_.append(piece.substr(from, std::min(end - from, 4 - line_.size())));
      if (lf == std::string_view::npos) return;
      if (IsChiWriterLine(line_)) {
        chiWriterLine_ = true;
        return;
      }
      line_.clear();
      from = lf + 1;
    }
  }

  bool nonBlank_ = false;
  std::string head_;  // the first four bytes: the header's
  std::string line_;  // the first four bytes of the line that goes on
  bool chiWriterLine_ = false;
  size_t binary_ = 0;
  size_t firstBinaryLine_ = 0;
  size_t newlines_ = 0;
};

}  // namespace

DocumentCheck CheckDocument(const std::string& path, const std::string& name) {
  struct stat info {};
  if (::stat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) return {};
  std::FILE* file = std::fopen(path.c_str(), "rb");
  if (file == nullptr) return {};
  TextScan scan;
  bool ended = false;  // a Ctrl-Z was met
  // On the heap: a conversion may start on a stack that is just big enough.
  // A small file is read in one piece of its size: the room is cleared, and
  // each page of it touched costs a page fault.
  std::vector<char> chunk(std::min<size_t>(65536, static_cast<size_t>(info.st_size) + 1));
  while (!ended) {
    const size_t got = std::fread(chunk.data(), 1, chunk.size(), file);
    const std::string_view piece(chunk.data(), got);
    const size_t end = piece.find(kCtrlZ);
    scan.Add(piece.substr(0, end));
    ended = end != std::string_view::npos;
    if (got < chunk.size()) break;
  }
  const bool readError = std::ferror(file) != 0;
  std::fclose(file);
  // A read error is the conversion's to report, with its reason.
  if (readError) return {};
  return scan.Finish(name, ended, info.st_size == 0);
}

}  // namespace glymora
