// Glymora - ChiWriter to LaTeX converter. GPL-2.0-or-later.
#include "preview/keyboard.h"

#include <poll.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

namespace glymora {

int StdinKeySource::ReadKey() {
  if (pending_ >= 0) {
    const int key = pending_;
    pending_ = -1;
    return key;
  }
  if (ended_) return -1;
  unsigned char byte = 0;
  ssize_t got = 0;
  do {
    got = ::read(STDIN_FILENO, &byte, 1);
  } while (got < 0 && errno == EINTR);
  if (got != 1) {
    ended_ = true;
    return -1;
  }
  return byte;
}

bool StdinKeySource::KeyWaiting() {
  if (pending_ >= 0) return true;
  if (ended_) return false;
  pollfd fd{STDIN_FILENO, POLLIN, 0};
  if (::poll(&fd, 1, 0) <= 0) return false;
  // Readable may also mean the end of input, which holds no key.
  pending_ = ReadKey();
  return pending_ >= 0;
}

int16_t Keyboard::ReadCode() {
  const int first = source_->ReadKey();
  if (first < 0) return kEscape;
  if (first != 0) return static_cast<int16_t>(first);
  const int scan = source_->ReadKey();
  return scan < 0 ? kEscape : static_cast<int16_t>(-scan);
}

void Keyboard::Store(int16_t code) {
  // A full ring drops the keystroke rather than wrap onto itself.
  const int next = (writeIndex_ + 1) % kRingSize;
  if (next == readIndex_) return;
  writeIndex_ = next;
  ring_[static_cast<size_t>(writeIndex_)] = code;
}

int16_t Keyboard::GetKey() {
  if (readIndex_ == writeIndex_) {
    do {
      Store(ReadCode());
    } while (source_->KeyWaiting());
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

}  // namespace glymora
