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
// lines that only ChiWriter writes.
bool IsChiWriterLine(std::string_view line) {
  if (line.size() >= 4 && line.substr(0, 2) == "\\U") return true;
  return line.substr(0, 2) == "\\+" || line.substr(0, 2) == "\\-";
}

}  // namespace

DocumentCheck CheckDocument(const std::string& path, const std::string& name) {
  DocumentCheck check;
  struct stat info {};
  if (::stat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) return check;
  std::FILE* file = std::fopen(path.c_str(), "rb");
  if (file == nullptr) return check;
  std::string text;
  bool ended = false;  // a Ctrl-Z was met
  // On the heap: a conversion may start on a stack that is just big enough.
  // Not zeroed: only the pages a read fills are touched.
  constexpr size_t kChunk = 65536;
  const std::unique_ptr<char[]> chunk(new char[kChunk]);
  while (!ended) {
    const size_t got = std::fread(chunk.get(), 1, kChunk, file);
    const std::string_view piece(chunk.get(), got);
    const size_t end = piece.find(kCtrlZ);
    text.append(piece.substr(0, end));
    ended = end != std::string_view::npos;
    if (got < kChunk) break;
  }
  const bool readError = std::ferror(file) != 0;
  std::fclose(file);
  // A read error is the conversion's to report, with its reason.
  if (readError) return check;

  if (text.find_first_not_of(" \t\r\n\f") == std::string::npos) {
    check.Refused = true;
    check.Reason = info.st_size == 0 ? "an empty file" : "nothing but blanks";
    return check;
  }
  size_t binary = 0;
  int firstBinaryLine = 0;
  int line = 1;
  bool chiWriterLine = false;
  size_t lineStart = 0;
  for (size_t i = 0; i <= text.size(); ++i) {
    if (i == text.size() || text[i] == '\n') {
      if (IsChiWriterLine(std::string_view(text).substr(lineStart, i - lineStart)))
        chiWriterLine = true;
      lineStart = i + 1;
      ++line;
      continue;
    }
    if (!IsTextByte(static_cast<unsigned char>(text[i]))) {
      if (binary++ == 0) firstBinaryLine = line;
    }
  }
  const bool header = text.starts_with("\\1cw");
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
