// Glymora - ChiWriter to LaTeX converter. GPL-2.0-or-later.
// Every exit code the program gives, in one place: the help text, the README
// and the manual page describe these. Any other code is the system's error
// number of the file that failed (2 no such file, 13 permission denied, ...).
#pragma once

#include <cerrno>

namespace glymora {

inline constexpr int kExitDone = 0;  // converted, or stopped with Escape
// The output would replace the document or the configuration; nothing is made.
inline constexpr int kExitRefused = 1;
inline constexpr int kExitStrict = 3;  // --strict: a warning was given
// A block too large for the memory there is: the system's own number.
inline constexpr int kExitOutOfMemory = ENOMEM;
inline constexpr int kExitUsage = 64;        // the command line was misused
inline constexpr int kExitNotDocument = 65;  // a file that is no ChiWriter document
// A document of a batch whose process ended by a signal: this plus the signal.
inline constexpr int kExitSignalBase = 128;

// The codes that the help, the README and the manual page each name.
inline constexpr int kDescribedExitCodes[] = {kExitDone,        kExitRefused, kExitStrict,
                                              kExitOutOfMemory, kExitUsage,   kExitNotDocument};

}  // namespace glymora
