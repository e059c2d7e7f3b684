// Glymora - ChiWriter to LaTeX converter. GPL-2.0-or-later.
#pragma once

namespace glymora {

// Open while a library the program calls (the window system) may allocate
// memory that it keeps for itself; the closing memory report counts only the
// program's own objects, so it does not count what is allocated then.
inline thread_local int ForeignMemoryDepth = 0;

// Set on the threads that the program starts for its own work (a tall block's
// conversion); memory allocated on other threads belongs to the libraries.
inline thread_local bool ProgramThread = false;

class ForeignMemory {
 public:
  ForeignMemory() { ++ForeignMemoryDepth; }
  ~ForeignMemory() { --ForeignMemoryDepth; }
  ForeignMemory(const ForeignMemory&) = delete;
  ForeignMemory& operator=(const ForeignMemory&) = delete;
};

}  // namespace glymora
