// Glymora - ChiWriter to LaTeX converter. GPL-2.0-or-later.
#pragma once

#include <sys/types.h>

#include <csignal>
#include <string>

namespace glymora {

// SIGINT, SIGTERM and SIGHUP to a batch: while this lives they are held and
// arrive only in the batch's wait (ppoll with WaitMask), so that the batch
// can pass them on to its conversions, wait for them and say what was done.
// A signal the program was started with ignored stays ignored.
class BatchSignals {
 public:
  BatchSignals();
  ~BatchSignals();
  BatchSignals(const BatchSignals&) = delete;
  BatchSignals& operator=(const BatchSignals&) = delete;

  // The mask to wait with: the one the batch began with.
  const sigset_t* WaitMask() const { return &outer_; }
  // The signal that asked the batch to stop, 0 for none yet.
  int Caught() const;
  // In a child just forked: the signals as the program began with them.
  void ForChild() const;
  // Ends the process as the caught signal would have; returns only when it
  // does not end it.
  void EndAsCaught();

 private:
  sigset_t outer_;
  struct sigaction previous_[3];
  bool handled_[3] = {};
};

// Removes what a conversion killed outright (SIGKILL) left of its output:
// the temporaries .NAME.PID.N beside the file the output's name leads to.
void RemoveTemporariesOf(const std::string& output, pid_t pid);

}  // namespace glymora
