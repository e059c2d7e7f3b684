// Glymora - ChiWriter to LaTeX converter. GPL-2.0-or-later.
#include "driver/batch_signals.h"

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>

namespace glymora {

namespace {

constexpr int kStopSignals[] = {SIGINT, SIGTERM, SIGHUP};

// Only the latest signal is kept; 0 means none. It is shared by the whole process, so two
// BatchSignals alive at once would overwrite each other's state.
volatile sig_atomic_t caught = 0;

void OnStop(int signal) { caught = signal; }

}  // namespace

BatchSignals::BatchSignals() {
  caught = 0;
  sigset_t stops;
  sigemptyset(&stops);
  // Blocked before the handlers go in, so OnStop cannot run until a wait opens the mask.
  for (const int signal : kStopSignals) sigaddset(&stops, signal);
  ::sigprocmask(SIG_BLOCK, &stops, &outer_);
  for (size_t i = 0; i < 3; ++i) {
    ::sigaction(kStopSignals[i], nullptr, &previous_[i]);
    // handled_ stays false here, so nothing is restored for this signal later.
    if (previous_[i].sa_handler == SIG_IGN) continue;
    struct sigaction action {};
    action.sa_handler = OnStop;
    sigemptyset(&action.sa_mask);
    ::sigaction(kStopSignals[i], &action, nullptr);
    handled_[i] = true;
  }
}

BatchSignals::~BatchSignals() {
  for (size_t i = 0; i < 3; ++i) {
    if (handled_[i]) ::sigaction(kStopSignals[i], &previous_[i], nullptr);
  }
  ::sigprocmask(SIG_SETMASK, &outer_, nullptr);
}

int BatchSignals::Caught() const { return caught; }

// Handlers go back before the mask opens: a signal already pending in the child then takes its
// original action instead of only setting caught.
void BatchSignals::ForChild() const {
  for (size_t i = 0; i < 3; ++i) {
    if (handled_[i]) ::sigaction(kStopSignals[i], &previous_[i], nullptr);
  }
  ::sigprocmask(SIG_SETMASK, &outer_, nullptr);
}

void BatchSignals::EndAsCaught() {
  // A signal that came after the last wait is taken now.
  ::sigprocmask(SIG_SETMASK, &outer_, nullptr);
  // Read after unblocking, since a pending signal runs OnStop before sigprocmask returns.
  const int signal = caught;
  if (signal == 0) return;
  struct sigaction fallback {};
  fallback.sa_handler = SIG_DFL;
  sigemptyset(&fallback.sa_mask);
  ::sigaction(signal, &fallback, nullptr);
  ::raise(signal);
}

void RemoveTemporariesOf(const std::string& output, pid_t pid) {
  std::string path = output;
  struct stat info {};
  // A link that cannot be resolved keeps its own path.
  if (::lstat(path.c_str(), &info) == 0 && S_ISLNK(info.st_mode)) {
    if (char* target = ::realpath(path.c_str(), nullptr)) {
      path = target;
      std::free(target);
    }
  }
  const size_t slash = path.rfind('/');
  const std::string folder = slash == std::string::npos ? "." : path.substr(0, slash);
  // For "out/a.tex" and process 42 the stem is ".a.tex.42."; its last dot keeps process 421 from
  // matching.
  std::string stem = ".";
  stem += path.substr(slash == std::string::npos ? 0 : slash + 1);
  stem += '.';
  stem += std::to_string(pid);
  stem += '.';
  // An output such as "/a.tex" leaves the folder empty, which means the root.
  DIR* dir = ::opendir(folder.empty() ? "/" : folder.c_str());
  if (dir == nullptr) return;
  while (const dirent* entry = ::readdir(dir)) {
    const std::string name = entry->d_name;
    if (name.size() <= stem.size() || name.compare(0, stem.size(), stem) != 0) continue;
    // Only digits may follow the stem: ".a.tex.42.0" goes, ".a.tex.42.bak" stays.
    if (name.find_first_not_of("0123456789", stem.size()) != std::string::npos) continue;
    ::unlinkat(::dirfd(dir), name.c_str(), 0);
  }
  ::closedir(dir);
}

}  // namespace glymora
