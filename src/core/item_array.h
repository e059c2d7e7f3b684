// Glymora - ChiWriter to LaTeX converter. GPL-2.0-or-later.
#pragma once

#include <algorithm>
#include <cstring>
#include <new>
#include <type_traits>

namespace glymora {

// A 1-based growable array of fixed-size items. Storage grows and shrinks in
// whole steps of Delta items, so that adding one item rarely moves it, and it
// is never empty: even with no items there is room for one.
template <typename T>
class ItemArray {
  static_assert(std::is_trivially_copyable_v<T>, "items are copied as raw bytes");

 public:
  explicit ItemArray(int delta) : delta_(delta < 1 ? 1 : delta) {
    held_ = Capacity(0);
    data_ = Allocate(held_);
    KeepRange(0);
  }
  ~ItemArray() { ::operator delete(data_); }
  ItemArray(const ItemArray&) = delete;
  ItemArray& operator=(const ItemArray&) = delete;

  int Count() const { return count_; }

  // Valid until the next change of Count.
  T* At(int index) { return InRange(index) ? data_ + (index - 1) : nullptr; }
  const T* At(int index) const { return InRange(index) ? data_ + (index - 1) : nullptr; }

  bool Get(int index, T& item) const {
    if (!InRange(index)) return false;
    std::memcpy(&item, data_ + (index - 1), sizeof(T));
    return true;
  }

  bool Put(int index, const T& item) {
    if (!InRange(index)) return false;
    std::memcpy(data_ + (index - 1), &item, sizeof(T));
    return true;
  }

  void Append(const T& item) { std::memcpy(static_cast<void*>(Extend(1)), &item, sizeof(T)); }

  // Adds n items that the caller fills at once: they are not zeroed first.
  T* Extend(int n) {
    const int at = count_;
    const int m = count_ + n;
    if (m < sameLow_ || m > sameHigh_) Reallocate(m);
    count_ = m;
    return data_ + at;
  }

  // Items that this adds are all zero bytes, also ones dropped earlier.
  void SetCount(int n) {
    if (n < 0) n = 0;
    // Most changes stay within the counts of the storage held: no division.
    if (n < sameLow_ || n > sameHigh_) Reallocate(n);
    if (n > count_) ZeroItems(count_, n - count_);
    count_ = n;
  }

  // Drops every item but keeps the storage, for an array that is filled
  // again at once: the next items up to the storage held allocate nothing.
  void DropAll() {
    count_ = 0;
    sameLow_ = 0;
  }

  // From now on the storage never shrinks: for an array that is emptied and
  // refilled all the time, which would otherwise give back and take again the
  // same storage whenever its count crosses a step.
  void KeepStorage() {
    keep_ = true;
    sameLow_ = 0;
  }

  void Delete(int index, int n) {
    if (index < 1 || index > count_ || n <= 0) return;
    if (index + n - 1 > count_) {
      n = count_ - index + 1;
    } else {
      std::memmove(static_cast<void*>(data_ + (index - 1)), data_ + (index - 1 + n),
                   sizeof(T) * static_cast<size_t>(count_ - (index - 1 + n)));
    }
    SetCount(count_ - n);
  }

  // Opens room for n items before index. The gap keeps the bytes that were at
  // its positions before (zero beyond the old end); the caller fills it.
  void InsertGap(int index, int n) {
    if (n <= 0) return;
    if (index < 1) index = 1;
    if (index > count_ + 1) index = count_ + 1;
    const int oldCount = count_;
    SetCount(count_ + n);
    std::memmove(static_cast<void*>(data_ + (index - 1 + n)), data_ + (index - 1),
                 sizeof(T) * static_cast<size_t>(oldCount - (index - 1)));
  }

  // Bytes of storage that the count calls for, or that kept storage holds,
  // for the capacity rule's tests.
  int CapacityBytes() const {
    return (keep_ ? held_ : Capacity(count_)) * static_cast<int>(sizeof(T));
  }

 protected:
  T* Items() { return data_; }
  const T* Items() const { return data_; }

 private:
  bool InRange(int index) const { return index >= 1 && index <= count_; }
  static int Min(int a, int b) { return a < b ? a : b; }
  // Whole steps of Delta up to the 64 KiB that one array was once limited
  // to, and at most kSteps of them; beyond, the storage doubles, so that
  // filling a huge array (a configuration of a hundred thousand symbols, a
  // block of ten thousand lines, which grows 20 lines a step) copies it a
  // few times only instead of once a step.
  int Capacity(int n) const {
    if (n == 0) return 1;
    const size_t limit = std::min(kSteppedBytes, sizeof(T) * kSteps * static_cast<size_t>(delta_));
    const int stepped = ((n - 1) / delta_ + 1) * delta_;
    if (static_cast<size_t>(stepped) * sizeof(T) <= limit) return stepped;
    size_t bytes = limit;
    while (bytes < static_cast<size_t>(n) * sizeof(T)) bytes *= 2;
    return static_cast<int>(bytes / sizeof(T));
  }
  static constexpr size_t kSteppedBytes = 64 * 1024;
  static constexpr size_t kSteps = 64;
  // GCC 12 cannot see that the storage always holds n items here.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wstringop-overflow"
  void ZeroItems(int first, int n) {
    std::memset(static_cast<void*>(data_ + first), 0, sizeof(T) * static_cast<size_t>(n));
  }
#pragma GCC diagnostic pop
  // Out of line: the rare step stays out of every caller's loop.
  [[gnu::noinline]] void Reallocate(int n) {
    held_ = Capacity(n);
    T* moved = Allocate(held_);
    std::memcpy(static_cast<void*>(moved), data_, sizeof(T) * static_cast<size_t>(Min(count_, n)));
    ::operator delete(data_);
    data_ = moved;
    KeepRange(n);
  }
  // The counts that share the capacity of n, which grows with the count and
  // holds at least as many items: storage changes only outside them.
  void KeepRange(int n) {
    const int cap = Capacity(n);
    int low = 0;
    int high = n;
    while (low < high) {
      const int mid = low + (high - low) / 2;
      if (Capacity(mid) == cap) {
        high = mid;
      } else {
        low = mid + 1;
      }
    }
    sameLow_ = keep_ ? 0 : low;
    sameHigh_ = cap;
  }
  static T* Allocate(int items) {
    return static_cast<T*>(::operator new(sizeof(T) * static_cast<size_t>(items)));
  }

  T* data_ = nullptr;
  int count_ = 0;
  int delta_;
  int sameLow_ = 0;
  int sameHigh_ = 0;
  int held_ = 0;  // items of storage
  bool keep_ = false;
};

}  // namespace glymora
