/* A program that loads the library with dlopen (by the path ZEB_LIBRARY_PATH),
 * computes on a team in a thread of its own and on the main thread, unloads
 * it and lets the thread end, 1,000 times over.  No thread end and no helper
 * may then run in code that is gone, the process's threads must not pile up
 * from load to load, and the system's thread keys must stay for the program.
 * Where the process may use fewer processors than the team, the loaded copy
 * is shown that many (below).  Exit 0 when all holds, 77 where no problem
 * plans a team here or the forced processor class cannot run, 1 otherwise. */
#define _GNU_SOURCE
#include <dirent.h>
#include <dlfcn.h>
#include <elf.h>
#include <fcntl.h>
#include <link.h>
#include <math.h>
#include <pthread.h>
#include <sched.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include "dfti/dfti.h"
#include "service/thread_platform.h"

enum { kLoads = 1000, kTeamCap = 3 };

typedef struct {
  void* handle;
  int64_t (*create)(dfti_descriptor**, int32_t, ...);
  int64_t (*set)(dfti_descriptor*, int32_t, ...);
  int64_t (*get)(dfti_descriptor*, int32_t, ...);
  int64_t (*commit)(dfti_descriptor*);
  int64_t (*forward)(dfti_descriptor*, void*, ...);
  int64_t (*release)(dfti_descriptor**);
} Library;

/* A problem that plans a team: one complex power of two, in or out of place. */
typedef struct {
  int64_t n;
  int in_place;
} Problem;
static const Problem kProblems[] = {{262144, 1}, {262144, 0}};
static Problem problem;

static void fail(const char* what, int load) {
  printf("FAILED at load %d: %s\n", load, what);
  exit(1);
}

static int load(Library* lib) {
  lib->handle = dlopen(ZEB_LIBRARY_PATH, RTLD_NOW | RTLD_LOCAL);
  if (!lib->handle) return printf("%s\n", dlerror()), 0;
  *(void**)&lib->create = dlsym(lib->handle, "dfti_create_descriptor_1d_double");
  *(void**)&lib->set = dlsym(lib->handle, "dfti_set_value");
  *(void**)&lib->get = dlsym(lib->handle, "dfti_get_value");
  *(void**)&lib->commit = dlsym(lib->handle, "dfti_commit_descriptor");
  *(void**)&lib->forward = dlsym(lib->handle, "dfti_compute_forward");
  *(void**)&lib->release = dlsym(lib->handle, "dfti_free_descriptor");
  return lib->create && lib->set && lib->get && lib->commit && lib->forward && lib->release;
}

/* Commits `p` with a cap of kTeamCap threads: the team it planned, 0 where
 * the commit failed. */
static int64_t commit(const Library* lib, Problem p, dfti_descriptor** d) {
  int64_t threads = 0;
  if (lib->create(d, DFTI_COMPLEX_DOMAIN, p.n) != 0) return 0;
  if (lib->set(*d, DFTI_THREAD_CAP, (int64_t)kTeamCap) != 0 ||
      (!p.in_place && lib->set(*d, DFTI_PLACEMENT, (int32_t)DFTI_NOT_INPLACE) != 0) || lib->commit(*d) != 0 ||
      lib->get(*d, DFTI_THREAD_CAP, &threads) != 0)
    threads = 0;
  if (threads == 0) lib->release(d);
  return threads;
}

/* exp(-2 pi i k/n) for k = 0 .. n - 1, what the impulse at 1 transforms to. */
static double* expected;

static int make_expected(int64_t n) {
  expected = malloc((size_t)(2 * n) * sizeof *expected);
  for (int64_t k = 0; expected && k < n; ++k) {
    const double angle = -2.0 * M_PI * (double)k / (double)n;
    expected[2 * k] = cos(angle);
    expected[2 * k + 1] = sin(angle);
  }
  return expected != NULL;
}

/* One forward compute of the impulse at 1: 1 where it answered 0 and every
 * value is within the bound of `expected`. */
static int compute(const Library* lib, dfti_descriptor* d, Problem p) {
  double* x = calloc((size_t)(4 * p.n), sizeof *x);
  double* y = p.in_place ? x : x + 2 * p.n;
  int right = x != NULL;
  if (right) {
    x[2] = 1.0;
    right = (p.in_place ? lib->forward(d, x) : lib->forward(d, x, y)) == 0;
  }
  const double bound = 64.0 * log2((double)p.n) * 0x1p-52;
  for (int64_t k = 0; right && k < 2 * p.n; ++k) right = fabs(y[k] - expected[k]) <= bound;
  free(x);
  return right;
}

/* The program's own thread: it computes, then waits until the library is
 * unloaded before it ends. */
typedef struct {
  const Library* lib;
  pthread_mutex_t lock;
  pthread_cond_t changed;
  int computed, unloaded;
  int64_t threads;
  int right;
} Worker;

static void* worker_main(void* arg) {
  Worker* w = arg;
  dfti_descriptor* d = NULL;
  w->threads = commit(w->lib, problem, &d);
  w->right = w->threads > 1 && compute(w->lib, d, problem);
  if (d) w->lib->release(&d);
  pthread_mutex_lock(&w->lock);
  w->computed = 1;
  pthread_cond_broadcast(&w->changed);
  while (!w->unloaded) pthread_cond_wait(&w->changed, &w->lock);
  pthread_mutex_unlock(&w->lock);
  return NULL;
}

static int process_threads(void) {
  int n = 0;
  DIR* dir = opendir("/proc/self/task");
  if (!dir) return -1;
  for (struct dirent* e; (e = readdir(dir)) != NULL;) n += e->d_name[0] != '.';
  closedir(dir);
  return n;
}

/* The process's threads, given a second to come down to `expected`. */
static int settled_threads(int expected) {
  int n = process_threads();
  const struct timespec pause = {0, 5000000};
  for (int i = 0; i < 200 && n > expected; ++i) {
    nanosleep(&pause, NULL);
    n = process_threads();
  }
  return n;
}

/* How many thread keys the system still gives the program. */
static int keys_left(void) {
  static pthread_key_t keys[4096];
  int n = 0;
  while (n < 4096 && pthread_key_create(&keys[n], NULL) == 0) ++n;
  for (int k = 0; k < n; ++k) pthread_key_delete(keys[k]);
  return n;
}

/* kTeamCap processors behind the operations the library's topology probe
 * asks of the system (the seam the other tests' fake machine replaces).
 * The probing thread stays where it is, so they count as one core, which
 * cuts no team with dynamic adjustment off (the suite's setting). */
static void fake_masks(uint64_t* process, uint64_t* system, int32_t* usable) {
  *process = *system = ((uint64_t)1 << kTeamCap) - 1;
  *usable = kTeamCap;
}
static int32_t fake_num_procs(void) { return kTeamCap; }
static int32_t fake_pin(int32_t cpu) { return cpu < kTeamCap ? 0 : -1; }
static void fake_restore(void) {}
static void fake_yield(void) {}

/* The address of the object `name` in the loaded copy: a local name, read
 * from the symbol table of its file; null where the file has none. */
static void* local_object(void* handle, const char* name) {
  struct link_map* map = NULL;
  if (dlinfo(handle, RTLD_DI_LINKMAP, &map) != 0) return NULL;
  const int fd = open(ZEB_LIBRARY_PATH, O_RDONLY);
  if (fd < 0) return NULL;
  struct stat st;
  const char* file = fstat(fd, &st) == 0 ? mmap(NULL, (size_t)st.st_size, PROT_READ, MAP_PRIVATE, fd, 0) : MAP_FAILED;
  close(fd);
  if (file == MAP_FAILED) return NULL;
  const Elf64_Ehdr* header = (const Elf64_Ehdr*)file;
  const Elf64_Shdr* sections = (const Elf64_Shdr*)(file + header->e_shoff);
  void* found = NULL;
  for (int i = 0; i < header->e_shnum && !found; ++i) {
    if (sections[i].sh_type != SHT_SYMTAB) continue;
    const Elf64_Sym* symbols = (const Elf64_Sym*)(file + sections[i].sh_offset);
    const char* names = file + sections[sections[i].sh_link].sh_offset;
    for (size_t k = 0; k < sections[i].sh_size / sizeof *symbols && !found; ++k)
      if (ELF64_ST_TYPE(symbols[k].st_info) == STT_OBJECT && strcmp(names + symbols[k].st_name, name) == 0)
        found = (void*)(map->l_addr + symbols[k].st_value);
  }
  munmap((void*)file, (size_t)st.st_size);
  return found;
}

/* Before the loaded copy's first call: where the process may use fewer
 * processors than kTeamCap, its probe is shown kTeamCap, so that a commit
 * plans the team a machine of that many would (the processor budget has
 * the callers run the members it holds back).  0 where the copy's table
 * cannot be found. */
static int show_team_processors(void* handle) {
  cpu_set_t mask;
  if (sched_getaffinity(0, sizeof mask, &mask) == 0 && CPU_COUNT(&mask) >= kTeamCap) return 1;
  zeb_serv_affinity_ops_t* ops = local_object(handle, "zeb_serv_affinity_ops");
  if (!ops) return 0;
  const zeb_serv_affinity_ops_t fake = {fake_masks, fake_num_procs, fake_pin, fake_restore, fake_yield};
  *ops = fake;
  printf("shown %d processors\n", kTeamCap);
  return 1;
}

static int forced_class_runs(void) {
  const char* v = getenv("ZEB_DEBUG_CPU_TYPE");
  __builtin_cpu_init();
  switch (v && *v ? atoi(v) : -1) {
    case 1: return __builtin_cpu_supports("sse3");
    case 2: return __builtin_cpu_supports("ssse3");
    case 3: return __builtin_cpu_supports("sse4.2");
    case 4: return __builtin_cpu_supports("avx");
    case 5:
      return __builtin_cpu_supports("avx2") && __builtin_cpu_supports("fma") && __builtin_cpu_supports("bmi") &&
             __builtin_cpu_supports("bmi2");
    default: return 1;
  }
}

int main(void) {
  setvbuf(stdout, NULL, _IOLBF, 0); /* what was said stays said if the process dies */
  if (!forced_class_runs()) return printf("processor class not supported on this machine: skipped\n"), 77;
  const int keys_before = keys_left();

  /* The first problem that plans a team here. */
  Library lib;
  if (!load(&lib)) fail("dlopen or dlsym", 0);
  if (!show_team_processors(lib.handle))
    return printf("fewer processors than a team, and no symbol table to show it more: skipped\n"), 77;
  int64_t team = 0;
  for (size_t i = 0; i < sizeof kProblems / sizeof kProblems[0] && team < 2; ++i) {
    dfti_descriptor* d = NULL;
    team = commit(&lib, kProblems[i], &d);
    if (d) lib.release(&d);
    problem = kProblems[i];
  }
  if (dlclose(lib.handle) != 0) fail("dlclose", 0);
  if (team < 2) return printf("no problem plans a team on this machine's processors: skipped\n"), 77;
  if (!make_expected(problem.n)) fail("no memory", 0);
  printf("%s%lld: %lld threads\n", problem.in_place ? "icf" : "ocf", (long long)problem.n, (long long)team);

  /* The main thread keeps the helpers of its own team for its life. */
  const int most_threads = 1 + (int)(team - 1);
  for (int i = 1; i <= kLoads; ++i) {
    if (!load(&lib)) fail("dlopen or dlsym", i);
    Worker w = {&lib, PTHREAD_MUTEX_INITIALIZER, PTHREAD_COND_INITIALIZER, 0, 0, 0, 0};
    pthread_t thread;
    if (pthread_create(&thread, NULL, worker_main, &w) != 0) fail("pthread_create", i);
    dfti_descriptor* d = NULL;
    const int64_t threads = commit(&lib, problem, &d);
    const int right = threads > 1 && compute(&lib, d, problem);
    if (d) lib.release(&d);
    pthread_mutex_lock(&w.lock);
    while (!w.computed) pthread_cond_wait(&w.changed, &w.lock);
    pthread_mutex_unlock(&w.lock);
    if (threads < 2 || w.threads < 2) fail("a commit planned no team", i);
    if (!right || !w.right) fail("a team compute gave a wrong result or a status", i);

    if (dlclose(lib.handle) != 0) fail("dlclose", i);
    pthread_mutex_lock(&w.lock);
    w.unloaded = 1;
    pthread_cond_broadcast(&w.changed);
    pthread_mutex_unlock(&w.lock);
    pthread_join(thread, NULL);
    if (i % 100 == 0 && settled_threads(most_threads) > most_threads) fail("threads pile up", i);
  }
  const int threads = settled_threads(most_threads);
  const int keys_after = keys_left();
  printf("%d loads: %d threads, %d of %d thread keys left\n", kLoads, threads, keys_after, keys_before);
  if (keys_after < keys_before - 8) fail("the loads took thread keys", kLoads);
  return 0;
}
