/* Runs one entry of the test suite and measures its memory: the largest
 * resident set of the entry's process and of every process it waited for
 * (the kernel's maxrss of the child).  The peak, in MiB, goes to the record
 * file.  An entry that peaks at the limit or above without the suite's
 * resource lock for large memory (--large) fails, so that ctest -j never
 * runs two such processes side by side; its own status is kept where it
 * failed already.  Otherwise the entry's status is the launcher's, and an
 * entry ended by a signal ends the launcher by the same signal.
 * Usage: entry_launcher [--record FILE] [--limit-mib M] [--large] -- command [args...]
 * (--limit-mib 0: measure only). */
#define _GNU_SOURCE
#include <errno.h>
#include <signal.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

static int usage(void) {
  fprintf(stderr, "usage: entry_launcher [--record FILE] [--limit-mib M] [--large] -- command [args...]\n");
  return 2;
}

int main(int argc, char** argv) {
  const char* record = NULL;
  long limit_mib = 0;
  int large = 0, first = 0;
  for (int i = 1; i < argc && !first; ++i) {
    if (strcmp(argv[i], "--") == 0) first = i + 1;
    else if (strcmp(argv[i], "--large") == 0) large = 1;
    else if (strcmp(argv[i], "--record") == 0 && i + 1 < argc) record = argv[++i];
    else if (strcmp(argv[i], "--limit-mib") == 0 && i + 1 < argc) limit_mib = strtol(argv[++i], NULL, 10);
    else return usage();
  }
  if (first == 0 || first >= argc) return usage();

  const pid_t pid = fork();
  if (pid < 0) {
    perror("entry_launcher: fork");
    return 1;
  }
  if (pid == 0) {
    execvp(argv[first], argv + first);
    fprintf(stderr, "entry_launcher: %s: %s\n", argv[first], strerror(errno));
    _exit(127);
  }
  int status = 0;
  struct rusage usage_of_child;
  while (wait4(pid, &status, 0, &usage_of_child) < 0) {
    if (errno != EINTR) {
      perror("entry_launcher: wait4");
      return 1;
    }
  }
  const double peak_mib = (double)usage_of_child.ru_maxrss / 1024.0; /* ru_maxrss is in KiB */
  if (record) {
    FILE* f = fopen(record, "w");
    if (f) {
      fprintf(f, "%.0f\n", peak_mib);
      fclose(f);
    }
  }
  if (WIFSIGNALED(status)) {
    signal(WTERMSIG(status), SIG_DFL);
    raise(WTERMSIG(status));
    return 128 + WTERMSIG(status);
  }
  const int code = WIFEXITED(status) ? WEXITSTATUS(status) : 1;
  if (limit_mib > 0 && !large && peak_mib >= (double)limit_mib) {
    fprintf(stderr,
            "entry_launcher: the entry peaked at %.0f MiB, at or above %ld MiB, without the resource lock for "
            "large memory: register it with LARGE_MEMORY\n",
            peak_mib, limit_mib);
    return code != 0 && code != 77 ? code : 1;
  }
  return code;
}
