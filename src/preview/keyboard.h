// Glymora - ChiWriter to LaTeX converter. GPL-2.0-or-later.
#pragma once

#include <array>
#include <cstdint>

namespace glymora {

// Where keystrokes come from: the preview window or standard input.
class KeySource {
 public:
  virtual ~KeySource() = default;
  // Waits for the next byte of a keystroke; -1 when the source has no more.
  virtual int ReadKey() = 0;
  // Whether a keystroke is waiting, without waiting or taking it.
  virtual bool KeyWaiting() = 0;
};

// Standard input, read byte by byte.
class StdinKeySource : public KeySource {
 public:
  int ReadKey() override;
  bool KeyWaiting() override;

 private:
  int pending_ = -1;  // a byte already read by KeyWaiting
  bool ended_ = false;
};

inline constexpr int16_t kEscape = 27;

// The keys typed ahead, kept in a ring and returned one at a time.
class Keyboard {
 public:
  static constexpr int kRingSize = 50;

  void ResetKeys() { writeIndex_ = readIndex_ = 0; }
  // The next key; Escape once the source has no more keys. Extended keys
  // (0 followed by a scan code) come as minus the scan code.
  int16_t GetKey();
  bool KeyWaiting() { return source_->KeyWaiting(); }
  // The source is not owned; nullptr restores standard input.
  void SetSource(KeySource* source) { source_ = source != nullptr ? source : &stdin_; }

  int16_t LastKey = 0;
  unsigned char LastChar = 0;

 private:
  int16_t ReadCode();
  void Store(int16_t code);

  std::array<int16_t, kRingSize> ring_{};
  int writeIndex_ = 0;
  int readIndex_ = 0;
  StdinKeySource stdin_;
  KeySource* source_ = &stdin_;
};

// The one keyboard of the process.
Keyboard& Keys();

}  // namespace glymora
