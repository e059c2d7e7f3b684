// Glymora - ChiWriter to LaTeX converter. GPL-2.0-or-later.
#include "preview/png_writer.h"

#include <libdeflate.h>

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>
#include <memory>
#include <string_view>
#include <utility>
#include <vector>

namespace glymora {

namespace {

constexpr uint32_t Reversed(uint32_t code, int bits) {
  uint32_t reversed = 0;
  for (int i = 0; i < bits; ++i) reversed |= ((code >> i) & 1) << (bits - 1 - i);
  return reversed;
}

struct Code {
  uint32_t Bits;  // first bit lowest, as they go out
  int Length;
};

// The fixed codes of the literal and length symbols.
constexpr std::array<Code, 288> kSymbols = [] {
  std::array<Code, 288> codes{};
  for (uint32_t symbol = 0; symbol < 288; ++symbol) {
    const auto [code, length] = symbol < 144   ? std::pair<uint32_t, int>{0x30 + symbol, 8}
                                : symbol < 256 ? std::pair<uint32_t, int>{0x190 + symbol - 144, 9}
                                : symbol < 280 ? std::pair<uint32_t, int>{symbol - 256, 7}
                                               : std::pair<uint32_t, int>{0xC0 + symbol - 280, 8};
    codes[symbol] = {Reversed(code, length), length};
  }
  return codes;
}();

constexpr int kLengthBase[30] = {3,  4,  5,  6,  7,  8,  9,  10, 11,  13,  15,  17,  19,  23,  27,
                                 31, 35, 43, 51, 59, 67, 83, 99, 115, 131, 163, 195, 227, 258, 259};
constexpr int kLengthExtra[29] = {0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 2, 2, 2,
                                  2, 3, 3, 3, 3, 4, 4, 4, 4, 5, 5, 5, 5, 0};
constexpr int kDistanceBase[31] = {
    1,   2,   3,   4,   5,    7,    9,    13,   17,   25,   33,   49,    65,    97,    129,  193,
    257, 385, 513, 769, 1025, 1537, 2049, 3073, 4097, 6145, 8193, 12289, 16385, 24577, 32769};
constexpr int kDistanceExtra[30] = {0, 0, 0, 0, 1, 1, 2, 2,  3,  3,  4,  4,  5,  5,  6,
                                    6, 7, 7, 8, 8, 9, 9, 10, 10, 11, 11, 12, 12, 13, 13};

// A match length of 3 to 258: its symbol's code followed by the extra bits.
constexpr std::array<Code, 259> kLengths = [] {
  std::array<Code, 259> codes{};
  int code = 0;
  for (int length = 3; length <= 258; ++length) {
    while (code < 28 && kLengthBase[code + 1] <= length) ++code;
    const Code symbol = kSymbols[static_cast<size_t>(257 + code)];
    const auto extra = static_cast<uint32_t>(length - kLengthBase[code]);
    codes[static_cast<size_t>(length)] = {symbol.Bits | extra << symbol.Length,
                                          symbol.Length + kLengthExtra[code]};
  }
  return codes;
}();

// A distance of 1 to 32768: its 5-bit code followed by the extra bits.
constexpr Code DistanceCode(int distance) {
  int code = 0;
  while (code < 29 && kDistanceBase[code + 1] <= distance) ++code;
  const auto extra = static_cast<uint32_t>(distance - kDistanceBase[code]);
  return {Reversed(static_cast<uint32_t>(code), 5) | extra << 5, 5 + kDistanceExtra[code]};
}

// A picture of a screen is long runs of one colour and rows that repeat the
// row above. General deflaters look for matches at every byte, which is
// most of a snapshot's time; ZlibStream below looks for those two kinds
// only. The codes are deflate's fixed ones, so no table goes with the data.
class DeflateWriter {
 public:
  explicit DeflateWriter(size_t inputSize)
      // Every byte a 9-bit literal at worst, and room for a last word.
      : out_(std::make_unique_for_overwrite<uint8_t[]>(inputSize + inputSize / 8 + 64)) {
    Put(1, 1);  // the last block
    Put(1, 2);  // with the fixed codes
  }

  void Literal(uint8_t byte) { Put(kSymbols[byte]); }
  // A match of 3 to 258 bytes; distance is the code of its distance.
  void Match(size_t length, const Code& distance) { Put(MatchCode(length, distance)); }
  // Matches for as many bytes, 3 or more: none shorter than 3. The long
  // stretches of a picture are many matches of 258, whose code is made once.
  void Matches(size_t length, const Code& distance) {
    const Code longest = MatchCode(258, distance);
    for (; length >= 258 + 3 || length == 258; length -= 258) Put(longest);
    if (length > 258) {
      Match(length - 3, distance);
      length = 3;
    }
    if (length > 0) Match(length, distance);
  }

  // The bytes written, which out points to until the writer goes.
  size_t Finish(const uint8_t*& out) {
    Put(kSymbols[256]);  // the end of the block
    while (count_ > 0) {
      out_[size_++] = static_cast<uint8_t>(bits_);
      bits_ >>= 8;
      count_ = count_ > 8 ? count_ - 8 : 0;
    }
    out = out_.get();
    return size_;
  }

 private:
  // A length's code and extra bits take 13 bits at most and a distance's 18:
  // the two fit in one word.
  static Code MatchCode(size_t length, const Code& distance) {
    const Code& code = kLengths[length];
    return {code.Bits | distance.Bits << code.Length, code.Length + distance.Length};
  }
  void Put(const Code& code) { Put(code.Bits, code.Length); }
  void Put(uint32_t bits, int count) {
    bits_ |= static_cast<uint64_t>(bits) << count_;
    count_ += count;
    if (count_ >= 32) {
      for (int i = 0; i < 4; ++i) out_[size_++] = static_cast<uint8_t>(bits_ >> (8 * i));
      bits_ >>= 32;
      count_ -= 32;
    }
  }

  std::unique_ptr<uint8_t[]> out_;
  size_t size_ = 0;
  uint64_t bits_ = 0;
  int count_ = 0;
};

// How many bytes from pos on equal those distance bytes back, up to limit,
// eight at a time.
size_t MatchLength(const uint8_t* data, size_t pos, size_t distance, size_t limit) {
  size_t length = 0;
  for (; length + 8 <= limit; length += 8) {
    uint64_t here = 0;
    uint64_t back = 0;
    std::memcpy(&here, data + pos + length, 8);
    std::memcpy(&back, data + pos + length - distance, 8);
    if (here != back) {
      // The first byte that differs, in the order the bytes lie in memory.
      const uint64_t diff = here ^ back;
      const int bit = std::endian::native == std::endian::little ? std::countr_zero(diff)
                                                                 : std::countl_zero(diff);
      return length + static_cast<size_t>(bit / 8);
    }
  }
  while (length < limit && data[pos + length] == data[pos + length - distance]) ++length;
  return length;
}

// Whether the three bytes from pos on equal those distance bytes back; the
// fourth byte from pos is read too.
bool StartsMatch(const uint8_t* data, size_t pos, size_t distance) {
  uint32_t here = 0;
  uint32_t back = 0;
  std::memcpy(&here, data + pos, 4);
  std::memcpy(&back, data + pos - distance, 4);
  constexpr uint32_t kFirstThree =
      std::endian::native == std::endian::little ? 0x00FFFFFFu : 0xFFFFFF00u;
  return ((here ^ back) & kFirstThree) == 0;
}

// 0x80 in each byte of the word that is 0, and 0 in the others.
constexpr uint64_t ZeroBytes(uint64_t word) {
  constexpr uint64_t kLow7 = 0x7F7F7F7F7F7F7F7Fu;
  return ~(((word & kLow7) + kLow7) | word | kLow7);
}

// How many of the six positions from pos on, up to the first where three
// bytes equal those of the row above or those one back, start no match:
// those are literals. Little-endian words; eight bytes from pos are read.
size_t LiteralsAhead(const uint8_t* data, size_t pos, size_t rowLength) {
  uint64_t here = 0;
  uint64_t above = 0;
  uint64_t back = 0;
  std::memcpy(&here, data + pos, 8);
  std::memcpy(&above, data + pos - rowLength, 8);
  std::memcpy(&back, data + pos - 1, 8);
  const uint64_t sameAbove = ZeroBytes(here ^ above);
  const uint64_t sameBack = ZeroBytes(here ^ back);
  // A byte's mark stays where it and the two after it are equal.
  const uint64_t starts = ((sameAbove & sameAbove >> 8 & sameAbove >> 16) |
                           (sameBack & sameBack >> 8 & sameBack >> 16)) &
                          0x0000808080808080u;
  return starts == 0 ? 6 : static_cast<size_t>(std::countr_zero(starts) / 8);
}

// Adler-32 of the data a row at a time: a row like the one before it adds
// its sums again without being read.
class RowAdler {
 public:
  void Add(const uint8_t* row, size_t length) {
    // The row's own checksum from 1 holds its byte sum and weighted sum.
    const uint32_t own = libdeflate_adler32(1, row, length);
    sum_ = ((own & 0xFFFF) + kBase - 1) % kBase;
    weighted_ = ((own >> 16) + kBase - length % kBase) % kBase;
    length_ = length;
    Repeat(1);
  }
  // The last row added, as many times again: the i-th copy from 0 finds a
  // grown by i sums, so b grows by times * (length * a + weighted) plus
  // length * sum * times * (times - 1) / 2.
  void Repeat(uint64_t times) {
    const uint64_t length = length_ % kBase;
    const uint64_t pairs = (times % 2 == 0 ? times / 2 % kBase * ((times - 1) % kBase)
                                           : (times - 1) / 2 % kBase * (times % kBase)) %
                           kBase;
    b_ =
        (b_ + times % kBase * ((length * a_ + weighted_) % kBase) + length * sum_ % kBase * pairs) %
        kBase;
    a_ = (a_ + times % kBase * sum_) % kBase;
  }
  uint32_t Value() const { return static_cast<uint32_t>(b_ << 16 | a_); }

 private:
  static constexpr uint64_t kBase = 65521;
  uint64_t a_ = 1, b_ = 0;
  uint64_t sum_ = 0, weighted_ = 0;
  size_t length_ = 0;
};

// The zlib stream of the data, rows of rowLength bytes: a header, the
// deflated data, its Adler-32. A row like the one above is found by one
// comparison, and those in a row go out as matches of a row back together;
// in any other row each position asks two questions, how far the row above
// goes on (distance one row) and how far the byte before it runs on
// (distance 1), and takes the longer as one match, never past the row's end.
// Rows before firstDrawn and after lastDrawn are known to be all 0, and
// those marked in sameAsAbove (when given) like the row above.
std::string ZlibStream(const uint8_t* data, size_t size, size_t rowLength, size_t firstDrawn,
                       size_t lastDrawn, const uint8_t* sameAsAbove) {
  constexpr size_t kMaxMatch = 258;
  constexpr size_t kMaxDistance = 32768;
  DeflateWriter writer(size);
  RowAdler adler;
  constexpr Code kRunDistance = DistanceCode(1);
  const bool rowMatches = rowLength >= 3 && rowLength <= kMaxDistance;
  const Code rowDistance = DistanceCode(static_cast<int>(std::min(rowLength, kMaxDistance)));
  const size_t rows = size / rowLength;  // the whole ones
  const auto blank = [&](size_t row) { return row < firstDrawn || row > lastDrawn; };
  size_t repeated = 0;  // rows like the ones above them, not yet written
  for (size_t start = 0, row = 0; start < size; start += rowLength, ++row) {
    const size_t end = std::min(start + rowLength, size);
    if (rowMatches && row > 0 && row < rows && blank(row - 1) && blank(row)) {
      // Blank under blank, up to the next drawn row, without reading them.
      const size_t next = row < firstDrawn ? std::min(firstDrawn, rows) : rows;
      repeated += next - row;
      start += (next - row - 1) * rowLength;
      row = next - 1;
      continue;
    }
    if (rowMatches && row > 0 && end - start == rowLength &&
        ((sameAsAbove != nullptr && sameAsAbove[row] != 0) ||
         std::memcmp(data + start, data + start - rowLength, rowLength) == 0)) {
      ++repeated;
      continue;
    }
    if (repeated > 0) {
      writer.Matches(repeated * rowLength, rowDistance);
      adler.Repeat(repeated);
      repeated = 0;
    }
    adler.Add(data + start, end - start);
    for (size_t pos = start; pos < end;) {
      size_t limit = std::min(kMaxMatch, end - pos);
      if (std::endian::native == std::endian::little && rowMatches && pos >= rowLength &&
          pos + 10 <= end) {
        // Six positions at once: the literals among them, up to the first
        // where a match of 3 starts, are told from three words.
        const size_t literals = LiteralsAhead(data, pos, rowLength);
        for (size_t i = 0; i < literals; ++i) writer.Literal(data[pos++]);
        if (literals == 6) continue;
        limit = std::min(kMaxMatch, end - pos);
      } else if (rowMatches && pos >= rowLength && limit >= 4 &&
                 !StartsMatch(data, pos, rowLength) && !StartsMatch(data, pos, 1)) {
        // A literal, where neither kind of match reaches 3 bytes, is told
        // from one word of the data, of the row above and of the byte before.
        writer.Literal(data[pos++]);
        continue;
      }
      const size_t above =
          rowMatches && pos >= rowLength ? MatchLength(data, pos, rowLength, limit) : 0;
      const size_t run = above < limit && pos >= 1 ? MatchLength(data, pos, 1, limit) : 0;
      const size_t length = std::max(run, above);
      if (length < 3) {
        writer.Literal(data[pos++]);
        continue;
      }
      writer.Match(length, above >= run ? rowDistance : kRunDistance);
      pos += length;
    }
  }
  if (repeated > 0) {
    writer.Matches(repeated * rowLength, rowDistance);
    adler.Repeat(repeated);
  }
  std::string stream("\x78\x01", 2);  // deflate, a 32 KB window, no dictionary
  const uint8_t* packed = nullptr;
  const size_t packedSize = writer.Finish(packed);
  stream.append(reinterpret_cast<const char*>(packed), packedSize);
  const uint32_t checksum = adler.Value();
  for (int shift = 24; shift >= 0; shift -= 8) stream += static_cast<char>(checksum >> shift);
  return stream;
}

void PutBigEndian(std::string& out, uint32_t value) {
  const char bytes[4] = {static_cast<char>(value >> 24), static_cast<char>(value >> 16),
                         static_cast<char>(value >> 8), static_cast<char>(value)};
  out.append(bytes, 4);
}

// A chunk: its length, its type and data, and the CRC of the type and data.
void PutChunk(std::string& out, std::string_view type, const void* data, size_t size) {
  PutBigEndian(out, static_cast<uint32_t>(size));
  const size_t start = out.size();
  out.append(type);
  if (size > 0) out.append(static_cast<const char*>(data), size);
  PutBigEndian(out, libdeflate_crc32(0, out.data() + start, size + type.size()));
}

}  // namespace

std::string EncodePng16(int width, int height, const uint8_t* scanlines,
                        const std::array<uint8_t, 48>& palette, int firstDrawn, int lastDrawn,
                        const uint8_t* sameAsAbove) {
  const auto length = static_cast<size_t>((width + 1) / 2 + 1);
  // Nothing drawn: every row is blank.
  if (firstDrawn > lastDrawn || lastDrawn < 0) firstDrawn = lastDrawn = height;
  const std::string packed = ZlibStream(scanlines, length * static_cast<size_t>(height), length,
                                        static_cast<size_t>(std::max(firstDrawn, 0)),
                                        static_cast<size_t>(lastDrawn), sameAsAbove);

  std::string out("\x89PNG\r\n\x1A\n", 8);
  out.reserve(packed.size() + 128);
  std::string header;
  PutBigEndian(header, static_cast<uint32_t>(width));
  PutBigEndian(header, static_cast<uint32_t>(height));
  // 4 bits a pixel, palette colours, deflate, no filters chosen, no interlace.
  header.append("\x04\x03\x00\x00\x00", 5);
  PutChunk(out, "IHDR", header.data(), header.size());
  PutChunk(out, "PLTE", palette.data(), palette.size());
  PutChunk(out, "IDAT", packed.data(), packed.size());
  PutChunk(out, "IEND", nullptr, 0);
  return out;
}

}  // namespace glymora
