// Glymora - ChiWriter to LaTeX converter. GPL-2.0-or-later.
#include "driver/document_check.h"

#include <sys/stat.h>

#include <cstdio>
#include <memory>
#include <string_view>

namespace glymora {

namespace {

constexpr char kCtrlZ = 0x1A;

// Tab, line feed, form feed (a page end) and carriage return are the only
// control bytes that ChiWriter writes into a document.
bool IsTextByte(unsigned char c) { return c >= 0x20 || c == 9 || c == 10 || c == 12 || c == 13; }

// A font binding ("\U1STANDARD") or a line tied to its neighbour ("\+", "\-"):
// lines that only ChiWriter writes. `start` is the line's first bytes (up to
// four) and `length` the whole line's.
bool IsChiWriterLine(std::string_view start, size_t length) {
  const std::string_view tag = start.substr(0, 2);
  if (length >= 4 && tag == "\\U") return true;
  return tag == "\\+" || tag == "\\-";
}

}  // namespace

DocumentCheck CheckDocument(const std::string& path, const std::string& name) {
  DocumentCheck check;
  struct stat info {};
  if (::stat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) return check;
  std::FILE* file = std::fopen(path.c_str(), "rb");
  if (file == nullptr) return check;
  // The document is looked at a chunk at a time, so that a long one costs no
  // more memory than a short one; only the first bytes of each line are kept.
  bool ended = false;  // a Ctrl-Z was met
  bool blanksOnly = true;
  size_t binary = 0;
  int firstBinaryLine = 0;
  int line = 1;
  bool chiWriterLine = false;
  std::string head;       // the document's first four bytes
  std::string lineStart;  // the current line's first four bytes
  size_t lineLength = 0;
  const auto endLine = [&] {
    if (IsChiWriterLine(lineStart, lineLength)) chiWriterLine = true;
    lineStart.clear();
    lineLength = 0;
    ++line;
  };
  // On the heap: a conversion may start on a stack that is just big enough.
  // Not zeroed: only the pages a read fills are touched.
  constexpr size_t kChunk = 65536;
  const std::unique_ptr<char[]> chunk(new char[kChunk]);
  while (!ended) {
    const size_t got = std::fread(chunk.get(), 1, kChunk, file);
    std::string_view piece(chunk.get(), got);
    const size_t end = piece.find(kCtrlZ);
    ended = end != std::string_view::npos;
    piece = piece.substr(0, end);
    if (head.size() < 4) head.append(piece.substr(0, 4 - head.size()));
    for (const char c : piece) {
      if (c == '\n') {
        endLine();
        continue;
      }
      if (lineStart.size() < 4) lineStart.push_back(c);
      ++lineLength;
      if (blanksOnly && c != ' ' && c != '\t' && c != '\r' && c != '\f') blanksOnly = false;
      if (!IsTextByte(static_cast<unsigned char>(c))) {
        if (binary++ == 0) firstBinaryLine = line;
      }
    }
    if (got < kChunk) break;
  }
  endLine();
  const bool readError = std::ferror(file) != 0;
  std::fclose(file);
  // A read error is the conversion's to report, with its reason.
  if (readError) return check;

  if (blanksOnly) {
    check.Refused = true;
    check.Reason = info.st_size == 0 ? "an empty file" : "nothing but blanks";
    return check;
  }
  const bool header = head == "\\1cw";
  const std::string where = name + ":" + std::to_string(firstBinaryLine) + ": warning: ";
  if (!header) {
    if (binary > 0) {
      check.Refused = true;
      check.Reason = "binary bytes (" + std::to_string(binary) + ", the first on line " +
                     std::to_string(firstBinaryLine) + ") and no \\1cw header";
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
  } else if (binary > 0) {
    check.Notes.push_back(where + std::to_string(binary) +
                          (binary == 1 ? " byte that is" : " bytes that are") +
                          " not text (a damaged copy?); converted as the keys they are");
  }
  if (!ended) {
    check.Notes.push_back(name + ":" + std::to_string(line - 1) +
                          ": warning: no Ctrl-Z at the end, where ChiWriter ends every document: "
                          "the copy may be cut off");
  }
  return check;
}

}  // namespace glymora
