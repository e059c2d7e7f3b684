// Glymora - ChiWriter to LaTeX converter. GPL-2.0-or-later.
#include "preview/keyboard.h"

#include <poll.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <string>

#include "core/cp866.h"
#include "preview/console.h"
#include "preview/graphics.h"
#include "preview/terminal.h"

namespace glymora {

namespace {

// How long the bytes of one keystroke may lag behind its first byte. An
// Escape with nothing after it in this time is the Escape key itself.
constexpr int kKeystrokeGapMs = 40;

// The question's line of 8 x 8 characters and a gap under it.
constexpr int kQuestionRows = 10;

}  // namespace

int StdinKeySource::ReadKey() {
  while (count_ == 0) {
    if (ended_) return -1;
    ReadKeystroke();
  }
  const int byte = pending_[static_cast<size_t>(head_)];
  head_ = (head_ + 1) % static_cast<int>(pending_.size());
  --count_;
  return byte;
}

bool StdinKeySource::KeyWaiting() {
  while (count_ == 0) {
    if (ended_) return false;
    if (IsTerminal()) TakeTerminal();
    pollfd fd{STDIN_FILENO, POLLIN, 0};
    if (::poll(&fd, 1, 0) <= 0) return false;
    // Readable may also mean the end of input, which holds no key.
    ReadKeystroke();
  }
  return true;
}

void StdinKeySource::Push(int byte) {
  if (count_ == static_cast<int>(pending_.size())) return;
  pending_[static_cast<size_t>((head_ + count_) % static_cast<int>(pending_.size()))] = byte;
  ++count_;
}

bool StdinKeySource::IsTerminal() {
  if (terminal_ < 0) terminal_ = ::isatty(STDIN_FILENO) ? 1 : 0;
  return terminal_ == 1;
}

int StdinKeySource::ReadByte(int timeoutMs) {
  if (timeoutMs >= 0) {
    pollfd fd{STDIN_FILENO, POLLIN, 0};
    int ready = 0;
    do {
      ready = ::poll(&fd, 1, timeoutMs);
    } while (ready < 0 && errno == EINTR);
    if (ready == 0) return -2;
  }
  unsigned char byte = 0;
  ssize_t got = 0;
  do {
    got = ::read(STDIN_FILENO, &byte, 1);
    // A stop and a continue interrupt the wait; the shell has written over it meanwhile.
    if (got < 0 && errno == EINTR && BackInForeground() && OnForeground) OnForeground();
  } while (got < 0 && errno == EINTR);
  return got == 1 ? byte : -1;
}

void StdinKeySource::ReadKeystroke() {
  if (IsTerminal()) TakeTerminal();
  const int first = ReadByte(-1);
  if (first < 0) {
    ended_ = true;
  } else if (!IsTerminal()) {
    Push(first);
  } else if (first == kEscape) {
    ReadEscapeSequence();
  } else if (first == 127) {
    Push(8);  // the terminal's Backspace
  } else if (first >= 0xC0 && ConsoleIsUtf8()) {
    ReadUtf8(first);
  } else {
    Push(first);
  }
}

void StdinKeySource::ReadEscapeSequence() {
  const int next = ReadByte(kKeystrokeGapMs);
  if (next != '[' && next != 'O') {
    Push(kEscape);
    if (next >= 0) Push(next);
    if (next == -1) ended_ = true;
    return;
  }
  // Parameter bytes, then one final byte from "@" to "~"; the Linux console
  // sends F1 to F5 as "[[" and a letter.
  std::string sequence(1, static_cast<char>(next));
  while (sequence.size() < 16) {
    const int byte = ReadByte(kKeystrokeGapMs);
    if (byte < 0) break;
    sequence += static_cast<char>(byte);
    if (sequence == "[[") continue;
    if (byte >= 0x40 && byte <= 0x7E) break;
  }
  if (const int scan = TerminalScanCode(sequence); scan != 0) {
    Push(0);
    Push(scan);
  }
}

void StdinKeySource::ReadUtf8(int lead) {
  std::string bytes(1, static_cast<char>(lead));
  const size_t length = (lead & 0xE0) == 0xC0 ? 2 : (lead & 0xF0) == 0xE0 ? 3 : 4;
  while (bytes.size() < length) {
    const int byte = ReadByte(kKeystrokeGapMs);
    if (byte < 0) break;
    bytes += static_cast<char>(byte);
  }
  const std::string code = Utf8ToCp866(bytes);
  if (code.size() == 1) Push(static_cast<unsigned char>(code[0]));
}

int16_t Keyboard::ReadCode() {
  int first = source_->ReadKey();
  while (first == KeySource::kSourceGone) first = source_->ReadKey();
  if (first >= 0 && first != 0) return static_cast<int16_t>(first);
  const int scan = first == 0 ? source_->ReadKey() : -1;
  if (scan < 0) {
    ended_ = true;
    return kEscape;
  }
  return static_cast<int16_t>(-scan);
}

bool Keyboard::RingFull() const { return (writeIndex_ + 1) % kRingSize == readIndex_; }

void Keyboard::Store(int16_t code) {
  writeIndex_ = (writeIndex_ + 1) % kRingSize;
  ring_[static_cast<size_t>(writeIndex_)] = code;
}

int16_t Keyboard::GetKey() {
  if (readIndex_ == writeIndex_) {
    // Keys are taken from the source only while the ring has room: the rest
    // wait there, so none is lost and an endless pipe is never read to its end.
    do {
      Store(ReadCode());
    } while (!RingFull() && !ended_ && source_->KeyWaiting());
  }
  readIndex_ = (readIndex_ + 1) % kRingSize;
  LastKey = ring_[static_cast<size_t>(readIndex_)];
  LastChar = static_cast<unsigned char>(std::abs(LastKey) & 0xFF);
  return LastKey;
}

Keyboard& Keys() {
  static Keyboard keyboard;
  return keyboard;
}

namespace {

char WaitForYesOrNo(Keyboard& keys, char atEnd) {
  for (;;) {
    keys.GetKey();
    switch (keys.LastChar) {
      case 'Y':
      case 'y': return 'y';
      case 'N':
      case 'n': return 'n';
      default:
        if (keys.Exhausted()) return atEnd;
    }
  }
}

}  // namespace

char AskYesNo(Graphics& graphics, Keyboard& keys, std::string_view prompt, bool drawn) {
  if (drawn) {
    graphics.Screen.SetColor(7);
    graphics.Screen.OutTextXY(0, 0, prompt);
    // The wheel may scroll a tall block away under it: the question stays.
    graphics.HoldTop(kQuestionRows);
    graphics.Present();
  }
  // Without a window the question would stand on a screen nobody sees; a
  // user at a terminal gets it there.
  const bool onTerminal = !graphics.HasWindow() && ::isatty(STDIN_FILENO) == 1;
  if (onTerminal) ConsolePrompt(prompt);
  const char answer = WaitForYesOrNo(keys, graphics.HasWindow() ? 'n' : kNoAnswer);
  if (onTerminal) ConsolePrompt((answer == kNoAnswer ? "" : std::string(1, answer)) + "\r\n");
  if (drawn) graphics.HoldTop(0);
  return answer;
}

char AskYesNo(std::string_view prompt, bool drawn) {
  return AskYesNo(TheGraphics(), Keys(), prompt, drawn);
}

}  // namespace glymora
