// Glymora - ChiWriter to LaTeX converter. GPL-2.0-or-later.
#include "driver/batch.h"

#include <fcntl.h>
#include <malloc.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/mman.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <initializer_list>
#include <set>
#include <string>

#include "core/dos_path.h"
#include "core/escape.h"
#include "core/warning.h"
#include "driver/archive.h"
#include "driver/batch_signals.h"
#include "driver/exit_codes.h"
#include "driver/options.h"
#include "driver/report.h"
#include "preview/graphics.h"
#include "preview/keyboard.h"

namespace glymora {

namespace {

// A child ends with this code when it converted its document with warnings.
constexpr int kWarned = kExitStrict;
// A document left as it is: its output is newer than it (no exit code).
constexpr int kUpToDate = -1;

// A process that converts documents one after another, each as the parent
// names it: one fork for many documents, where a fork for each cost more
// than a small document's conversion.
struct Worker {
  pid_t Pid = -1;
  int Commands = -1;            // the write end: the index of the next document
  int Results = -1;             // the read end: a Result for each document done
  int Messages = -1;            // what the document being converted printed
  std::ptrdiff_t Current = -1;  // the document it converts; -1 while it waits
};

// What a worker sends back when a document is done.
struct Result {
  uint32_t Index;
  int32_t Code;
  uint32_t GoesOn;  // 0: the worker ends now, and takes no other document
};

struct Outcome {
  int Code = 0;
  std::string Messages;
};

// The worker's descriptors: 0 reads nothing, 1 and 2 the messages, 3 the
// commands, 4 the results.
constexpr int kCommandsFd = 3;
constexpr int kResultsFd = 4;
// A worker whose heap has grown past this starts afresh, so that the memory
// of one document is not kept for the others.
constexpr size_t kWorkerHeap = 64u << 20;

// Whether the process is as a fresh one would be for the next document: a
// failure may have left anything behind; pictures are drawn on the one
// screen of the process, and only a configuration that the batch read says
// that there are none; a large heap is given back by ending.
bool StillFresh(const DocumentRun& run, int code) {
  if (code != kExitDone && code != kWarned) return false;
  if (run.Shared == nullptr || !run.Shared->Config.Settings.SnapDir.empty()) return false;
  if (TheGraphics().HasWindow()) return false;
  const struct mallinfo2 heap = ::mallinfo2();
  return heap.arena + heap.hblkhd < kWorkerHeap;
}

bool ReadWhole(int fd, void* data, size_t size) {
  auto* bytes = static_cast<char*>(data);
  while (size > 0) {
    const ssize_t got = ::read(fd, bytes, size);
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) return false;
    bytes += got;
    size -= static_cast<size_t>(got);
  }
  return true;
}

// In the worker: nobody can answer a question or press a key, and what a
// document prints goes to the messages, which the parent reads when it ends.
[[noreturn]] void RunWorker(const std::vector<DocumentRun>& runs) {
  for (;;) {
    uint32_t index = 0;
    if (!ReadWhole(kCommandsFd, &index, sizeof index) || index >= runs.size()) ::_exit(0);
    // Ending with the error number fails the document given.
    if (::ftruncate(STDOUT_FILENO, 0) != 0 || ::lseek(STDOUT_FILENO, 0, SEEK_SET) != 0) {
      ::_exit(errno);
    }
    // The keys as a new process finds them: standard input not read yet.
    StdinKeySource input;
    Keys().ResetKeys();
    Keys().SetSource(&input);
    Keys().LastKey = 0;
    Keys().LastChar = 0;
    // The count goes on from the documents before, and the parent's.
    const int before = WarningCount();
    int code = ConvertDocument(runs[index]);
    if (code == 0 && WarningCount() > before) code = kWarned;
    std::fflush(stdout);
    std::fflush(stderr);
    Keys().SetSource(nullptr);
    const bool again = StillFresh(runs[index], code);
    const Result result{index, code, again ? 1u : 0u};
    // Unsent, the result is the exit code.
    if (::write(kResultsFd, &result, sizeof result) != sizeof result) ::_exit(code);
    if (!again) ::_exit(0);
  }
}

// Closes every descriptor from 3 on but those kept.
void CloseAllBut(std::array<int, 3> keep) {
  std::sort(keep.begin(), keep.end());
  unsigned from = 3;
  for (const int fd : keep) {
    if (fd < 3) continue;
    if (static_cast<unsigned>(fd) > from) ::close_range(from, static_cast<unsigned>(fd) - 1, 0);
    from = std::max(from, static_cast<unsigned>(fd) + 1);
  }
  ::close_range(from, ~0U, 0);
}

void CloseEach(std::initializer_list<int> fds) {
  const int error = errno;
  for (const int fd : fds) {
    if (fd >= 0) ::close(fd);
  }
  errno = error;
}

// A worker that could not be started has no process; errno says why.
Worker StartWorker(const std::vector<DocumentRun>& runs, const BatchSignals& signals) {
  // A socket, not a pipe: a command sent to a worker that has just ended
  // fails without a SIGPIPE for the batch.
  int commands[2] = {-1, -1};
  int results[2] = {-1, -1};
  if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, commands) != 0) return {};
  if (::pipe2(results, O_CLOEXEC) != 0) {
    CloseEach({commands[0], commands[1]});
    return {};
  }
  const int messages = ::memfd_create("glymora-messages", MFD_CLOEXEC);
  if (messages < 0) {
    CloseEach({commands[0], commands[1], results[0], results[1]});
    return {};
  }
  std::fflush(stdout);
  std::fflush(stderr);
  const pid_t pid = ::fork();
  if (pid == 0) {
    signals.ForChild();
    // The pipes of the other workers stay theirs: a worker that held one
    // would keep its reader from ever seeing the end.
    CloseAllBut({messages, commands[0], results[1]});
    const int m = ::fcntl(messages, F_DUPFD, 5);
    const int c = ::fcntl(commands[0], F_DUPFD, 5);
    const int r = ::fcntl(results[1], F_DUPFD, 5);
    if (m < 0 || c < 0 || r < 0) ::_exit(errno);
    ::dup2(m, STDOUT_FILENO);
    ::dup2(m, STDERR_FILENO);
    ::dup2(c, kCommandsFd);
    ::dup2(r, kResultsFd);
    ::close_range(5, ~0U, 0);
    const int devNull = ::open("/dev/null", O_RDONLY);
    if (devNull >= 0) ::dup2(devNull, STDIN_FILENO);
    if (devNull > kResultsFd) ::close(devNull);
    RunWorker(runs);
  }
  CloseEach({commands[0], results[1]});
  if (pid < 0) {
    CloseEach({commands[1], results[0], messages});
    return {};
  }
  Worker worker;
  worker.Pid = pid;
  worker.Commands = commands[1];
  worker.Results = results[0];
  worker.Messages = messages;
  return worker;
}

// What the worker's document printed, all of it; read, it takes no memory
// in the worker any more (a listing may be long).
std::string ReadMessages(int fd) {
  std::string text;
  char buffer[16384];
  for (off_t at = 0;;) {
    const ssize_t got = ::pread(fd, buffer, sizeof buffer, at);
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) break;
    text.append(buffer, static_cast<size_t>(got));
    at += got;
  }
  // Should this fail, the worker empties it before its next document.
  [[maybe_unused]] const int emptied = ::ftruncate(fd, 0);
  return text;
}

// A refusal that passes once a running conversion has ended.
bool NotNow(int error) {
  return error == EAGAIN || error == EMFILE || error == ENFILE || error == ENOMEM;
}

// The run is the document the process was converting, none when it waited.
int Reap(pid_t pid, const DocumentRun* run) {
  int status = 0;
  while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  if (WIFEXITED(status)) return WEXITSTATUS(status);
  // A process killed outright could not remove its temporary: the batch does.
  if (run != nullptr && WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) {
    RemoveTemporariesOf(OutputOf(*run), pid);
  }
  return kExitSignalBase + (WIFSIGNALED(status) ? WTERMSIG(status) : 0);
}

// The reason of a failure: the last line the document printed, without the
// document's name that the summary puts before it.
std::string Reason(const Outcome& outcome, const std::string& document) {
  std::string text = outcome.Messages;
  while (!text.empty() && text.back() == '\n') text.pop_back();
  std::string line = text.substr(text.rfind('\n') == std::string::npos ? 0 : text.rfind('\n') + 1);
  if (line.rfind("glymora: ", 0) == 0) line.erase(0, 9);
  if (line.rfind(document + ": ", 0) == 0) line.erase(0, document.size() + 2);
  if (outcome.Code > 128 && line.empty()) {
    return "ended by signal " + std::to_string(outcome.Code - 128);
  }
  if (line.empty()) return "failed with exit code " + std::to_string(outcome.Code);
  return line;
}

// The progress line cut to the terminal's width: a line that wrapped would
// leave its first part above what comes next, as "\r" goes back one row only.
std::string FitTerminal(const std::string& line) {
  winsize size{};
  if (::ioctl(STDERR_FILENO, TIOCGWINSZ, &size) != 0 || size.ws_col < 2) return line;
  const size_t room = size.ws_col - 1u;
  size_t characters = 0;
  for (size_t i = 0; i < line.size(); ++i) {
    // A UTF-8 character counts once, at its first byte.
    if ((static_cast<unsigned char>(line[i]) & 0xC0) != 0x80 && characters++ == room) {
      return line.substr(0, i);
    }
  }
  return line;
}

// The outcome of a document that a stopped batch never started.
constexpr int kNotStarted = -2;

// Left up to date or never started is no failure.
bool Failed(int code) { return code > 0 && code != kWarned; }

}  // namespace

std::vector<std::string> ExpandDocuments(const std::vector<std::string>& names) {
  std::vector<std::string> documents;
  for (const std::string& name : names) {
    const std::string found = ResolveDosPath(name);
    std::error_code error;
    if (!std::filesystem::is_directory(found, error)) {
      documents.push_back(name);
      continue;
    }
    std::vector<std::string> inside, skipped;
    const std::string prefix = found.back() == '/' ? found : found + "/";
    for (const auto& entry : std::filesystem::directory_iterator(found, error)) {
      const std::string file = entry.path().filename().string();
      // A folder named like a document is kept, to fail with its reason.
      if (!IsChiName(file)) continue;
      // A FIFO or a device would be waited on for ever, and nobody named it.
      if (entry.is_directory(error) || entry.is_regular_file(error)) {
        inside.push_back(file);
      } else {
        skipped.push_back(file);
      }
    }
    std::sort(inside.begin(), inside.end());
    std::sort(skipped.begin(), skipped.end());
    for (const std::string& file : skipped) {
      Warn(prefix + file + ": warning: skipped, not a regular file");
    }
    if (inside.empty()) Warn(name + ": warning: no ChiWriter documents (.chi) in this folder");
    for (const std::string& file : inside) documents.push_back(prefix + file);
  }
  return documents;
}

int RunBatch(const std::vector<DocumentRun>& runs, const BatchSettings& settings) {
  std::vector<Outcome> outcomes(runs.size());
  std::vector<Worker> workers;
  size_t next = 0;
  size_t done = 0;
  std::set<std::string> said;
  const size_t jobs = static_cast<size_t>(std::max(1, settings.Jobs));
  BatchSignals signals;
  int passedOn = 0;
  const auto finish = [&](size_t index, Outcome outcome) {
    outcomes[index] = std::move(outcome);
    ++done;
    if (settings.Progress) WriteStandardError("\r\033[K");
    WriteStandardError(FoldPrinted(outcomes[index].Messages));
    if (settings.Progress) {
      WriteStandardError(FitTerminal(std::to_string(done) + "/" + std::to_string(runs.size()) +
                                     " " + EscapeControls(FilePart(runs[index].Document))));
    }
  };
  while (!workers.empty() || (signals.Caught() == 0 && done < runs.size())) {
    // Asked to stop: every running conversion is told, and none starts.
    if (signals.Caught() != passedOn) {
      passedOn = signals.Caught();
      for (const Worker& worker : workers) ::kill(worker.Pid, passedOn);
    }
    while (passedOn == 0 && next < runs.size()) {
      if (runs[next].UpToDate) {
        outcomes[next++] = {kUpToDate, ""};
        ++done;
        continue;
      }
      if (!runs[next].Refused.empty()) {
        // Documents refused together share one message.
        const std::string message = "glymora: " + EscapeControls(runs[next].Refused) + "\n";
        if (said.insert(message).second) WriteStandardError(message);
        outcomes[next++] = {kExitRefused, message};  // as a run alone refuses
        ++done;
        continue;
      }
      auto idle = std::find_if(workers.begin(), workers.end(), [](const Worker& worker) {
        return worker.Current < 0 && worker.Commands >= 0;
      });
      if (idle == workers.end()) {
        if (workers.size() >= jobs) break;
        const Worker worker = StartWorker(runs, signals);
        if (worker.Pid < 0) {
          const int error = errno;
          // Out of processes or descriptors: wait for a running one to end.
          if (NotNow(error) && !workers.empty()) break;
          outcomes[next++] = {error, std::string("glymora: cannot start its conversion: ") +
                                         std::strerror(error) + "\n"};
          ++done;
          continue;
        }
        workers.push_back(worker);
        idle = workers.end() - 1;
      }
      // A worker that has gone takes nothing: its results' end will say so,
      // and another takes the document.
      const auto index = static_cast<uint32_t>(next);
      if (::send(idle->Commands, &index, sizeof index, MSG_NOSIGNAL) != sizeof index) {
        ::close(idle->Commands);
        idle->Commands = -1;
        continue;
      }
      idle->Current = static_cast<std::ptrdiff_t>(next++);
    }
    // Nothing more to give: a waiting worker ends.
    if (passedOn != 0 || next == runs.size()) {
      for (Worker& worker : workers) {
        if (worker.Current < 0 && worker.Commands >= 0) {
          ::close(worker.Commands);
          worker.Commands = -1;
        }
      }
    }
    if (workers.empty()) continue;
    std::vector<pollfd> watched;
    for (const Worker& worker : workers) watched.push_back({worker.Results, POLLIN, 0});
    if (::ppoll(watched.data(), watched.size(), nullptr, signals.WaitMask()) < 0 && errno != EINTR)
      break;
    for (size_t i = workers.size(); i-- > 0;) {
      if (watched[i].revents == 0) continue;
      Worker& worker = workers[i];
      Result result{};
      const ssize_t got = ::read(worker.Results, &result, sizeof result);
      if (got < 0 && errno == EINTR) continue;
      const auto current = static_cast<size_t>(worker.Current);
      if (got == sizeof result && worker.Current >= 0 && result.Index == current) {
        finish(current, {result.Code, ReadMessages(worker.Messages)});
        worker.Current = -1;
        if (result.GoesOn == 0) {
          ::close(worker.Commands);
          worker.Commands = -1;
        }
        continue;
      }
      // The worker has ended: by itself, waiting, or with its document.
      CloseEach({worker.Commands, worker.Results});
      const int code = Reap(worker.Pid, worker.Current >= 0 ? &runs[current] : nullptr);
      if (worker.Current >= 0) finish(current, {code, ReadMessages(worker.Messages)});
      ::close(worker.Messages);
      workers.erase(workers.begin() + static_cast<std::ptrdiff_t>(i));
    }
  }
  if (settings.Progress) WriteStandardError("\r\033[K");
  for (size_t i = next; i < runs.size(); ++i) {
    outcomes[i] = {kNotStarted, "glymora: " + EscapeControls(runs[i].Document) +
                                    ": not started: the batch was stopped\n"};
  }

  size_t converted = 0, warned = 0, failed = 0, upToDate = 0;
  int worstFailure = 0;
  for (const Outcome& outcome : outcomes) {
    if (outcome.Code == 0) ++converted;
    if (outcome.Code == kWarned) ++warned;
    if (outcome.Code == kUpToDate) ++upToDate;
    if (Failed(outcome.Code)) {
      ++failed;
      worstFailure = std::max(worstFailure, outcome.Code);
    }
  }
  std::string summary = std::to_string(runs.size()) +
                        (runs.size() == 1 ? " document: " : " documents: ") +
                        std::to_string(converted) + " converted, " + std::to_string(warned) +
                        " with warnings, " + std::to_string(failed) + " failed" +
                        (upToDate > 0 ? ", " + std::to_string(upToDate) + " up to date" : "");
  if (passedOn != 0) {
    summary += ", " + std::to_string(runs.size() - next) + " not started (stopped by SIG" +
               sigabbrev_np(passedOn) + ")";
  }
  summary += "\n";
  for (size_t i = 0; i < runs.size(); ++i) {
    if (Failed(outcomes[i].Code)) {
      summary += "  " + EscapeControls(runs[i].Document) + ": " +
                 Reason(outcomes[i], runs[i].Document) + "\n";
    }
  }
  std::vector<ReportDocument> report;
  for (size_t i = 0; i < runs.size(); ++i) {
    report.push_back(
        ReportOf(runs[i], outcomes[i].Code, outcomes[i].Code == kWarned, outcomes[i].Messages));
  }
  summary += WarnedSummary(report, settings.Report);
  WriteStandardError(summary);
  if (!settings.Report.empty()) {
    const int error = WriteReport(settings.Report, report);
    worstFailure = std::max(worstFailure, error);
  }
  signals.EndAsCaught();
  if (worstFailure != 0) return worstFailure;
  return settings.Strict && warned > 0 ? kExitStrict : kExitDone;
}

}  // namespace glymora
