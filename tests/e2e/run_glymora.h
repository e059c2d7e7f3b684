// Glymora - ChiWriter to LaTeX converter. GPL-2.0-or-later.
// Runs the real glymora binary in a folder and collects what it printed.
#pragma once

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "test_support.h"

namespace glymora::testing {

// Limits set on the program before it starts; 0 leaves a limit as it is.
struct RunLimits {
  rlim_t StackBytes = 0;    // the main thread's stack
  rlim_t AddressBytes = 0;  // all the memory it may map
  rlim_t FileBytes = 0;     // the largest file it may write (EFBIG beyond)
};

struct RunResult {
  int exitCode = -1;
  std::string out;
  std::string err;
};

// Standard input from the null device instead of a file of keys.
inline const std::string kNullInput = "/dev/null";

// In a child process: runs the program with the arguments, the locale the
// only environment; never returns (127 when it cannot be started).
[[noreturn]] inline void ExecGlymora(const std::vector<std::string>& args,
                                     const std::string& lang = "C.UTF-8") {
  std::vector<char*> argv{const_cast<char*>(GLYMORA_BINARY)};
  for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  const std::string langVar = "LANG=" + lang;
  const std::string lcAll = "LC_ALL=" + lang;
  char* env[] = {const_cast<char*>(langVar.c_str()), const_cast<char*>(lcAll.c_str()), nullptr};
  execve(GLYMORA_BINARY, argv.data(), env);
  _exit(127);
}

// Runs glymora with args in dir; stdin comes from the given bytes, or from
// the null device for kNullInput.
inline RunResult RunGlymora(const ScratchDir& dir, const std::vector<std::string>& args,
                            const std::string& input = "", const std::string& lang = "C.UTF-8",
                            const RunLimits& limits = {}) {
  const bool nullInput = input == kNullInput;
  dir.Write(".stdin", nullInput ? "" : input);
  const std::string in = nullInput ? kNullInput : (dir / ".stdin").string();
  const std::string out = (dir / ".stdout").string();
  const std::string err = (dir / ".stderr").string();
  const pid_t pid = fork();
  if (pid == 0) {
    if (chdir(dir.Path().c_str()) != 0) _exit(126);
    for (auto [resource, bytes] :
         {std::pair{RLIMIT_STACK, limits.StackBytes}, std::pair{RLIMIT_AS, limits.AddressBytes},
          std::pair{RLIMIT_FSIZE, limits.FileBytes}}) {
      const rlimit limit{bytes, bytes};
      if (bytes != 0 && setrlimit(resource, &limit) != 0) _exit(125);
    }
    dup2(open(in.c_str(), O_RDONLY), 0);
    dup2(open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644), 1);
    dup2(open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644), 2);
    ExecGlymora(args, lang);
  }
  int status = 0;
  waitpid(pid, &status, 0);
  RunResult result;
  result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  result.out = dir.Read(".stdout");
  result.err = dir.Read(".stderr");
  for (const char* name : {".stdin", ".stdout", ".stderr"}) std::filesystem::remove(dir / name);
  return result;
}

inline const std::string kMemoryReport = "Not remouved memory: 0\n";

// Standard error without the lines that the test does not look at.
template <typename Dropped>
std::string WithoutLines(const std::string& err, Dropped dropped) {
  std::string kept;
  size_t start = 0;
  while (start < err.size()) {
    const size_t end = err.find('\n', start);
    const size_t next = end == std::string::npos ? err.size() : end + 1;
    const std::string_view line(err.data() + start, next - start);
    if (!dropped(line)) kept += line;
    start = next;
  }
  return kept;
}

// Standard error without the reports of screen fonts that are missing.
inline std::string WithoutScreenFonts(const std::string& err) {
  return WithoutLines(err, [](std::string_view line) {
    return line.starts_with("glymora: cannot read screen font");
  });
}

// Standard error without the warnings about the document's content.
inline std::string WithoutWarnings(const std::string& err) {
  return WithoutLines(err, [](std::string_view line) {
    return line.find(": warning: ") != std::string_view::npos;
  });
}

// The header line that ChiWriter writes first in every document; the program
// refuses a file without it unless font bindings show it is a document.
inline const std::string kChiHeader = "\\1cw 3.16\r\n";

// A document as ChiWriter writes it: the header, the text, a closing Ctrl-Z.
inline std::string ChiDocument(const std::string& text) { return kChiHeader + text + "\x1A"; }

// Writes the text as a document with CR LF line ends and a closing Ctrl-Z, as
// ChiWriter writes them, converts it with the real program beside the
// configuration, and gives the LaTeX file.
inline std::string ConvertWithProgram(const ScratchDir& dir, const std::string& configuration,
                                      const std::vector<std::string>& lines) {
  std::string document = kChiHeader;
  for (const std::string& line : lines) document += line + "\r\n";
  dir.Write("paper.chi", document + "\x1A");
  dir.Write("paper.ini", configuration);
  const RunResult run = RunGlymora(dir, {"paper.chi", "paper.ini"});
  EXPECT_EQ(run.exitCode, 0) << run.err;
  EXPECT_EQ(run.out, kMemoryReport);
  return dir.Read("paper.TeX");
}

}  // namespace glymora::testing
