// Glymora - ChiWriter to LaTeX converter. GPL-2.0-or-later.
// Runs the real binary as another user, which only root can do: the user id
// needs no account.
#pragma once

#include <fcntl.h>
#include <grp.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "e2e/run_glymora.h"

namespace glymora::testing {

constexpr uid_t kOtherUser = 4242;

// Runs glymora with args in the folder as kOtherUser, standard input and
// output the null device and standard error into errFile; processes > 0
// limits the processes that user may have. Gives the exit code.
inline int RunAsOtherUser(const std::filesystem::path& where, const std::vector<std::string>& args,
                          const std::string& errFile = "/dev/null", rlim_t processes = 0) {
  const pid_t pid = fork();
  if (pid == 0) {
    const rlimit limit{processes, processes};
    if (chdir(where.c_str()) != 0 || (processes > 0 && setrlimit(RLIMIT_NPROC, &limit) != 0) ||
        setgroups(0, nullptr) != 0 || setresgid(kOtherUser, kOtherUser, kOtherUser) != 0 ||
        setresuid(kOtherUser, kOtherUser, kOtherUser) != 0)
      _exit(126);
    const int null = open("/dev/null", O_RDWR);
    dup2(null, 0);
    dup2(null, 1);
    dup2(open(errFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0666), 2);
    ExecGlymora(args);
  }
  int status = 0;
  waitpid(pid, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

}  // namespace glymora::testing
