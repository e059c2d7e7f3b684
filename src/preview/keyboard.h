// Glymora - ChiWriter to LaTeX converter. GPL-2.0-or-later.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string_view>
#include <utility>

namespace glymora {

class Graphics;

// Where keystrokes come from: the preview window or standard input. A key
// is its character code, or 0 followed by the scan code of an extended key.
class KeySource {
 public:
  virtual ~KeySource() = default;
  // Waits for the next byte of a keystroke; -1 when the source has no more,
  // kSourceGone when it went away and the keyboard was given another.
  virtual int ReadKey() = 0;
  static constexpr int kSourceGone = -2;
  // Whether a keystroke is waiting, without waiting or taking it.
  virtual bool KeyWaiting() = 0;
};

// Standard input. A pipe or file is read byte by byte as it stands. A
// terminal's escape sequences become extended keys, its Backspace 8 and, in
// a UTF-8 locale, its characters their code page 866 codes.
class StdinKeySource : public KeySource {
 public:
  int ReadKey() override;
  bool KeyWaiting() override;
  // Runs when the program, stopped while it waited for a key, goes on in
  // the foreground: what the terminal showed for the wait is shown again.
  std::function<void()> OnForeground;

 private:
  // Reads one keystroke into pending_; at the end of input sets ended_.
  void ReadKeystroke();
  void ReadEscapeSequence();
  void ReadUtf8(int lead);
  // A byte; -1 at the end of input, -2 when none came within timeoutMs.
  int ReadByte(int timeoutMs);
  void Push(int byte);
  bool IsTerminal();

  std::array<int, 8> pending_{};  // bytes of keystrokes read but not taken
  int head_ = 0;
  int count_ = 0;
  bool ended_ = false;
  int terminal_ = -1;  // not yet known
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
  void SetSource(KeySource* source) {
    source_ = source != nullptr ? source : &stdin_;
    ended_ = false;
  }
  // The source has ended and every key it gave has been taken.
  bool Exhausted() const { return ended_ && readIndex_ == writeIndex_; }
  // What to show again on a terminal when a wait goes on after a stop; an
  // empty function shows nothing.
  void OnForeground(std::function<void()> repeat) { stdin_.OnForeground = std::move(repeat); }

  int16_t LastKey = 0;
  unsigned char LastChar = 0;

 private:
  int16_t ReadCode();
  bool RingFull() const;
  void Store(int16_t code);

  std::array<int16_t, kRingSize> ring_{};
  int writeIndex_ = 0;
  int readIndex_ = 0;
  bool ended_ = false;
  StdinKeySource stdin_;
  KeySource* source_ = &stdin_;
};

// The one keyboard of the process.
Keyboard& Keys();

// Makes the process's keyboard read from a source, its ring emptied first,
// for as long as this lives: for runs that are handed their keys (tests,
// fuzzing).
class KeySourceScope {
 public:
  explicit KeySourceScope(KeySource& source) {
    Keys().ResetKeys();
    Keys().SetSource(&source);
  }
  ~KeySourceScope() { Keys().SetSource(nullptr); }
  KeySourceScope(const KeySourceScope&) = delete;
  KeySourceScope& operator=(const KeySourceScope&) = delete;
};

// What AskYesNo gives when no answer can come: no window is shown and the
// keys have ended before a y or an n.
inline constexpr char kNoAnswer = '\0';

// Writes the question at the top left corner of the screen and waits for y,
// Y, n or N, ignoring every other key; gives 'y' or 'n'. When the keys end
// first it gives kNoAnswer, or 'n' while a window is shown (closing it is
// Escape, which stops the run). Not drawn, the question leaves the screen
// as it is: for a run whose screen no window shows and no picture keeps.
char AskYesNo(Graphics& graphics, Keyboard& keys, std::string_view prompt, bool drawn = true);
char AskYesNo(std::string_view prompt, bool drawn = true);

}  // namespace glymora
