// Glymora - ChiWriter to LaTeX converter. GPL-2.0-or-later.
#pragma once

#include <cstdint>
#include <memory>

namespace glymora {

// A fixed vector of Size bits numbered from 1, most significant bit first:
// bit 1 is the top bit of the first byte, bit 9 the top bit of the second.
// Bits are written in bulk, by writing bytes into Data.
class BitSet {
 public:
  explicit BitSet(int size);
  virtual ~BitSet() = default;
  BitSet(const BitSet&) = delete;
  BitSet& operator=(const BitSet&) = delete;

  // False outside 1 .. Size.
  bool Test(int index) const {
    if (index < 1 || index > Size) return false;
    const int bit = index - 1;
    return (data_[static_cast<size_t>(bit / 8)] & (0x80 >> (bit % 8))) != 0;
  }

  uint8_t* Data() { return data_.get(); }
  const uint8_t* Data() const { return data_.get(); }
  // Whole groups of 64 bits, one group more than Size div 64 needs, so the
  // storage always holds the ceil(Size / 8) bytes of the bits.
  int StorageBytes() const { return (Size / 64 + 1) * 8; }

  const int Size;

 private:
  std::unique_ptr<uint8_t[]> data_;
};

}  // namespace glymora
