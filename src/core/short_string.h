// Glymora - ChiWriter to LaTeX converter. GPL-2.0-or-later.
#pragma once

#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

namespace glymora {

// A string of at most N characters stored in place, so that records holding
// it can live in an ItemArray. Assigning a longer text cuts it to N.
template <size_t N>
struct ShortString {
  static_assert(N < 256);
  uint8_t Length = 0;
  char Data[N] = {};

  ShortString() = default;
  ShortString(std::string_view s) { Assign(s); }  // NOLINT: implicit by design

  ShortString& operator=(std::string_view s) {
    Assign(s);
    return *this;
  }
  void Assign(std::string_view s) {
    Length = static_cast<uint8_t>(s.size() < N ? s.size() : N);
    std::memcpy(Data, s.data(), Length);
  }
  std::string_view View() const { return {Data, Length}; }
  std::string Str() const { return std::string(View()); }
  bool Empty() const { return Length == 0; }
  size_t Size() const { return Length; }
  char operator[](size_t i) const { return Data[i]; }  // 0-based
};

}  // namespace glymora
