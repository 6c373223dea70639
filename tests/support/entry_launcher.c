/* Runs one entry of the test suite and measures its memory: the largest
 * resident set of the entry's process and of every process it waited for
 * (the kernel's maxrss of the child).  The peak, in MiB, goes to the record
 * file with the run it belongs to, so that tools/test_peaks.py lists the
 * last run alone; a record that cannot be written is reported and leaves the
 * entry's status as it is.  An entry that peaks at the limit or above
 * without the suite's resource lock for large memory (--large) fails, so that
 * ctest -j never runs two such processes side by side; its own status is
 * kept where it failed already.  Otherwise the entry's status is the
 * launcher's, and an entry ended by a signal ends the launcher by the same
 * signal.
 * With --mark-run it runs nothing and writes the run alone: ctest runs that
 * before any entry of a command (tests/CMakeLists.txt), so that the lister
 * can tell a command that ran no entry from the one before it.
 * Usage: entry_launcher [--record FILE] [--limit-mib M] [--large] -- command [args...]
 *        entry_launcher --mark-run FILE
 * (M a whole number of MiB; 0: measure only). */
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
  fprintf(stderr, "usage: entry_launcher [--record FILE] [--limit-mib M] [--large] -- command [args...]\n"
                  "       entry_launcher --mark-run FILE\n");
  return 2;
}

/* A whole number of MiB, or -1: a limit that cannot be read must not turn
 * into 0, which measures only. */
static long read_limit(const char* text) {
  if (*text < '0' || *text > '9') return -1;
  char* end = NULL;
  errno = 0;
  const long value = strtol(text, &end, 10);
  return *end == '\0' && errno == 0 ? value : -1;
}

/* The run of the test suite this entry belongs to: the process that started
 * the launcher (ctest, for every entry of one ctest command, however many
 * jobs) and its start time, which tells it apart from an earlier process of
 * the same number.  The parent's number alone where /proc cannot say. */
static void name_run(char* run, size_t size) {
  const pid_t parent = getppid();
  unsigned long long start = 0;
  char path[64], line[1024];
  snprintf(path, sizeof path, "/proc/%d/stat", (int)parent);
  FILE* f = fopen(path, "r");
  if (f) {
    /* The start time is the 22nd field, the 20th after the name, which ends
     * at the line's last ')' and may hold spaces itself. */
    const char* p = fgets(line, sizeof line, f) ? strrchr(line, ')') : NULL;
    for (int field = 0; p && field < 20; ++field) p = strchr(p + 1, ' ');
    if (p) start = strtoull(p + 1, NULL, 10);
    fclose(f);
  }
  snprintf(run, size, "%d.%llu", (int)parent, start);
}

/* Writes the line to the file, or says on stderr what is lost. */
static void write_line(const char* path, const char* line, const char* lost) {
  FILE* f = fopen(path, "w");
  int failed = f == NULL;
  if (f) {
    failed = fputs(line, f) < 0;
    failed = fclose(f) != 0 || failed;
  }
  if (failed) fprintf(stderr, "entry_launcher: %s: %s: %s\n", path, strerror(errno), lost);
}

static void write_record(const char* record, double peak_mib) {
  char run[64], line[128];
  name_run(run, sizeof run);
  snprintf(line, sizeof line, "%.0f %s\n", peak_mib, run);
  write_line(record, line, "the entry's peak is not recorded");
}

/* Always succeeds: a failing pre-test command would stop ctest before its
 * entries, for the sake of a listing. */
static int mark_run(const char* mark) {
  char run[64], line[80];
  name_run(run, sizeof run);
  snprintf(line, sizeof line, "%s\n", run);
  write_line(mark, line, "the run is not marked, and tools/test_peaks.py may list an earlier one");
  return 0;
}

int main(int argc, char** argv) {
  const char* record = NULL;
  long limit_mib = 0;
  int large = 0, first = 0;
  for (int i = 1; i < argc && !first; ++i) {
    if (strcmp(argv[i], "--mark-run") == 0 && i == 1 && argc == 3) return mark_run(argv[2]);
    else if (strcmp(argv[i], "--") == 0) first = i + 1;
    else if (strcmp(argv[i], "--large") == 0) large = 1;
    else if (strcmp(argv[i], "--record") == 0 && i + 1 < argc) record = argv[++i];
    else if (strcmp(argv[i], "--limit-mib") == 0 && i + 1 < argc) {
      limit_mib = read_limit(argv[++i]);
      if (limit_mib < 0) {
        fprintf(stderr, "entry_launcher: --limit-mib %s: not a whole number of MiB\n", argv[i]);
        return usage();
      }
    } else return usage();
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
  if (record) write_record(record, peak_mib);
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
