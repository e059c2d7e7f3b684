// Glymora - ChiWriter to LaTeX converter. GPL-2.0-or-later.
#include "driver/batch.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <filesystem>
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

namespace glymora {

namespace {

// A child ends with this code when it converted its document with warnings.
constexpr int kWarned = kExitStrict;
// A document left as it is: its output is newer than it (no exit code).
constexpr int kUpToDate = -1;

struct Child {
  size_t Index = 0;
  pid_t Pid = -1;
  int Pipe = -1;  // the read end of its standard output and error
  std::string Messages;
};

struct Outcome {
  int Code = 0;
  std::string Messages;
};

// In the child: nobody can answer a question or press a key, and what it
// prints goes to the parent.
[[noreturn]] void RunChild(const DocumentRun& run, int pipeEnd) {
  const int devNull = ::open("/dev/null", O_RDONLY);
  if (devNull >= 0) ::dup2(devNull, STDIN_FILENO);
  if (devNull > STDERR_FILENO) ::close(devNull);
  if (pipeEnd != STDOUT_FILENO) ::dup2(pipeEnd, STDOUT_FILENO);
  if (pipeEnd != STDERR_FILENO) ::dup2(pipeEnd, STDERR_FILENO);
  // The count came along from the parent, which may have warned already.
  const int before = WarningCount();
  int code = ConvertDocument(run);
  if (code == 0 && WarningCount() > before) code = kWarned;
  std::fflush(stdout);
  std::fflush(stderr);
  ::_exit(code);
}

// A child that could not be started has no process; errno says why.
Child Start(const DocumentRun& run, size_t index, const BatchSignals& signals) {
  int ends[2];
  if (::pipe2(ends, O_CLOEXEC) != 0) return Child{index, -1, -1, ""};
  std::fflush(stdout);
  std::fflush(stderr);
  const pid_t pid = ::fork();
  if (pid == 0) {
    signals.ForChild();
    ::dup2(ends[1], STDOUT_FILENO);
    ::dup2(ends[1], STDERR_FILENO);
    // The pipes of the other children stay theirs: a child that held one
    // would keep its reader from ever seeing the end.
    ::close_range(3, ~0U, 0);
    RunChild(run, STDOUT_FILENO);
  }
  const int error = errno;
  ::close(ends[1]);
  if (pid < 0) {
    ::close(ends[0]);
    errno = error;
    return Child{index, -1, -1, ""};
  }
  return Child{index, pid, ends[0], ""};
}

// A refusal that passes once a running conversion has ended.
bool NotNow(int error) {
  return error == EAGAIN || error == EMFILE || error == ENFILE || error == ENOMEM;
}

// Reads what the child printed; false once it has closed its end.
bool Drain(Child& child) {
  char buffer[4096];
  const ssize_t got = ::read(child.Pipe, buffer, sizeof buffer);
  if (got > 0) {
    child.Messages.append(buffer, static_cast<size_t>(got));
    return true;
  }
  return got < 0 && errno == EINTR;
}

int Reap(pid_t pid, const DocumentRun& run) {
  int status = 0;
  while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  if (WIFEXITED(status)) return WEXITSTATUS(status);
  // A child killed outright could not remove its temporary: the batch does.
  if (WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) RemoveTemporariesOf(OutputOf(run), pid);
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
  std::vector<Child> active;
  size_t next = 0;
  size_t done = 0;
  std::set<std::string> said;
  const size_t jobs = static_cast<size_t>(std::max(1, settings.Jobs));
  BatchSignals signals;
  int passedOn = 0;
  while (!active.empty() || (signals.Caught() == 0 && done < runs.size())) {
    // Asked to stop: every running conversion is told, and none starts.
    if (signals.Caught() != passedOn) {
      passedOn = signals.Caught();
      for (const Child& child : active) ::kill(child.Pid, passedOn);
    }
    while (passedOn == 0 && active.size() < jobs && next < runs.size()) {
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
      Child child = Start(runs[next], next, signals);
      if (child.Pid < 0) {
        const int error = errno;
        // Out of processes or descriptors: wait for a running one to end.
        if (NotNow(error) && !active.empty()) break;
        outcomes[next] = {error, std::string("glymora: cannot start its conversion: ") +
                                     std::strerror(error) + "\n"};
        ++done;
      } else {
        active.push_back(child);
      }
      ++next;
    }
    if (active.empty()) continue;
    std::vector<pollfd> watched;
    for (const Child& child : active) watched.push_back({child.Pipe, POLLIN, 0});
    if (::ppoll(watched.data(), watched.size(), nullptr, signals.WaitMask()) < 0 && errno != EINTR)
      break;
    for (size_t i = active.size(); i-- > 0;) {
      if (watched[i].revents == 0 || Drain(active[i])) continue;
      Child& child = active[i];
      ::close(child.Pipe);
      Outcome& outcome = outcomes[child.Index];
      outcome = {Reap(child.Pid, runs[child.Index]), std::move(child.Messages)};
      ++done;
      if (settings.Progress) WriteStandardError("\r\033[K");
      WriteStandardError(FoldPrinted(outcome.Messages));
      if (settings.Progress) {
        WriteStandardError(FitTerminal(std::to_string(done) + "/" + std::to_string(runs.size()) +
                                       " " + EscapeControls(FilePart(runs[child.Index].Document))));
      }
      active.erase(active.begin() + static_cast<std::ptrdiff_t>(i));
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
