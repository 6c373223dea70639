#include "tests/service/child.h"

#include <stdio.h>
#include <sys/wait.h>
#include <unistd.h>

namespace zeb_test {

ChildResult run_in_child(const std::function<int()>& body) {
  int pipe_fds[2];
  if (pipe(pipe_fds) != 0) return {-1, ""};
  fflush(nullptr);
  const pid_t pid = fork();
  if (pid == 0) {
    close(pipe_fds[0]);
    dup2(pipe_fds[1], STDOUT_FILENO);
    const int code = body();
    fflush(nullptr);
    _exit(code);
  }
  close(pipe_fds[1]);
  ChildResult result{-1, ""};
  char chunk[4096];
  ssize_t n;
  while ((n = read(pipe_fds[0], chunk, sizeof chunk)) > 0) result.output.append(chunk, (size_t)n);
  close(pipe_fds[0]);
  int status = 0;
  if (pid > 0 && waitpid(pid, &status, 0) == pid && WIFEXITED(status))
    result.exit_code = WEXITSTATUS(status);
  return result;
}

}  // namespace zeb_test
