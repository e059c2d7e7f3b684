// Glymora - ChiWriter to LaTeX converter. GPL-2.0-or-later.
// Stand-ins the tests share: font sections that show every key as itself,
// keys typed ahead, and a whole conversion held in memory.
#pragma once

#include <deque>
#include <string>
#include <thread>
#include <utility>

#include "driver/converter.h"
#include "preview/keyboard.h"
#include "test_support.h"

namespace glymora::testing {

// The two key rows of a font that shows every key as itself, each line
// ending in eol.
inline std::string IdentityKeys(const std::string& eol = "\n") {
  return "AK = `1234567890-=\\qwertyuiop[]asdfghjkl;'zxcvbnm,./\x7F" + eol +
         "BK = ~!@#$%^&*()_+|QWERTYUIOP{}ASDFGHJKL:\"ZXCVBNM<>?\x7F" + eol;
}

// Keys typed ahead, given one by one as they are read, then -1 for ever.
// It counts its reads and remembers the thread of the last one. Typed
// ahead, it says a key is waiting while it holds one; otherwise each key
// only comes when it is asked for.
class QueuedKeys : public KeySource {
 public:
  explicit QueuedKeys(std::deque<int> keys = {}, bool typedAhead = false) {
    Type(std::move(keys), typedAhead);
  }
  void Type(std::deque<int> keys, bool typedAhead) {
    keys_ = std::move(keys);
    typedAhead_ = typedAhead;
  }
  int ReadKey() override {
    ++Reads;
    ReadOn = std::this_thread::get_id();
    if (keys_.empty()) return -1;
    const int key = keys_.front();
    keys_.pop_front();
    return key;
  }
  bool KeyWaiting() override { return typedAhead_ && !keys_.empty(); }

  int Reads = 0;
  std::thread::id ReadOn;

 private:
  std::deque<int> keys_;
  bool typedAhead_ = false;
};

// Converts a document held in memory with a configuration held in memory,
// the keys read from the source, and gives the LaTeX file.
inline std::string ConvertInMemory(const std::string& document, const std::string& ini,
                                   KeySource& keys) {
  const KeySourceScope guard(keys);
  MemoryOutput out;
  {
    Converter converter(TextFileReader::FromMemory(document), out.File());
    converter.ReadConfiguration(TextFileReader::FromMemory(ini));
    converter.Run();
  }
  return out.Text();
}

}  // namespace glymora::testing
