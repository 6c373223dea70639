/*
 * Forks, sends the child's standard output through a pipe and collects it in the parent until end
 * of file, a read error or the deadline; only then is the child reaped, so one that writes more
 * than the pipe holds does not block forever.
 */
#include "tests/service/child.h"

#include <poll.h>
#include <signal.h>
#include <stdio.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

namespace zeb_test {

namespace {

double now_seconds() {
  timespec t;
  clock_gettime(CLOCK_MONOTONIC, &t);
  return t.tv_sec + t.tv_nsec * 1e-9;
}

}  // namespace

ChildResult run_in_child(const std::function<int()>& body, double seconds) {
  int pipe_fds[2];
  if (pipe(pipe_fds) != 0) return {-1, ""};
  // Anything still buffered here would be copied by the fork and written a second time, into the
  // child's pipe.
  fflush(nullptr);
  const pid_t pid = fork();
  if (pid == 0) {
    close(pipe_fds[0]);
    dup2(pipe_fds[1], STDOUT_FILENO);
    const int code = body();
    fflush(nullptr);
    _exit(code);
  }
  // Without this close the parent's own write end would keep read from ever reporting end of file.
  close(pipe_fds[1]);
  ChildResult result{-1, ""};
  const double deadline = now_seconds() + seconds;
  char chunk[4096];
  for (;;) {
    if (seconds > 0) {
      const double left = deadline - now_seconds();
      pollfd p{pipe_fds[0], POLLIN, 0};
      if (left <= 0 || poll(&p, 1, static_cast<int>(left * 1000) + 1) == 0) {
        // Killed: the exit code stays -1.
        if (pid > 0) kill(pid, SIGKILL);
        break;
      }
    }
    const ssize_t n = read(pipe_fds[0], chunk, sizeof chunk);
    if (n <= 0) break;
    result.output.append(chunk, (size_t)n);
  }
  close(pipe_fds[0]);
  int status = 0;
  if (pid > 0 && waitpid(pid, &status, 0) == pid && WIFEXITED(status))
    result.exit_code = WEXITSTATUS(status);
  return result;
}

}  // namespace zeb_test
