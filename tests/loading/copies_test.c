/* A program that loads 20 distinct copies of the library in turn, each from a
 * path of its own (as a process that loads several plugins built on it
 * would), computes a transform with each against the long-double DFT, and
 * unloads it before the next.  A copy is never unmapped, so every one stays
 * for the process's life: none may take the loader's small static thread
 * storage, or the later ones fail to load.  It finds the library to copy by
 * the path ZEB_LIBRARY_PATH.  Exit 0 when all copies load and compute right,
 * 1 otherwise. */
#define _GNU_SOURCE
#include <dlfcn.h>
#include <math.h>
#include <stdio.h>
#include <stdlib.h>
#include <unistd.h>

#include "dfti/dfti.h"

enum { kCopies = 20, kPoints = 64 };

static int copy_file(const char* from, const char* to) {
  FILE* in = fopen(from, "rb");
  FILE* out = fopen(to, "wb");
  char buffer[1 << 16];
  size_t got;
  int right = in && out;
  while (right && (got = fread(buffer, 1, sizeof buffer, in)) > 0) right = fwrite(buffer, 1, got, out) == got;
  right = right && !ferror(in);
  if (in) fclose(in);
  if (out && fclose(out) != 0) right = 0;
  return right;
}

/* One forward transform of kPoints points with the copy loaded as `handle`:
 * 1 where every call answered 0 and the result is within the bound of the
 * long-double DFT.  `entry` gets the copy's create routine, which tells the
 * copies apart. */
static int compute(void* handle, void** entry) {
  int64_t (*create)(dfti_descriptor**, int32_t, ...);
  int64_t (*commit)(dfti_descriptor*);
  int64_t (*forward)(dfti_descriptor*, void*, ...);
  int64_t (*release)(dfti_descriptor**);
  *(void**)&create = dlsym(handle, "dfti_create_descriptor_1d_double");
  *(void**)&commit = dlsym(handle, "dfti_commit_descriptor");
  *(void**)&forward = dlsym(handle, "dfti_compute_forward");
  *(void**)&release = dlsym(handle, "dfti_free_descriptor");
  *entry = *(void**)&create;
  if (!create || !commit || !forward || !release) return 0;

  double x[2 * kPoints], y[2 * kPoints];
  double energy = 0.0;
  for (int k = 0; k < 2 * kPoints; ++k) {
    x[k] = y[k] = (double)((k * 37 + 11) % 101) / 50.0 - 1.0;
    energy += x[k] * x[k];
  }
  dfti_descriptor* d = NULL;
  int right = create(&d, DFTI_COMPLEX_DOMAIN, (int64_t)kPoints) == 0 && commit(d) == 0 && forward(d, y) == 0;
  if (d) release(&d);
  const double bound = 8.0 * log2((double)kPoints) * 0x1p-52 * sqrt(energy);
  for (int j = 0; right && j < kPoints; ++j) {
    long double re = 0.0L, im = 0.0L;
    for (int k = 0; k < kPoints; ++k) {
      const long double angle = -2.0L * 3.14159265358979323846264338327950288L * (long double)((j * k) % kPoints) /
                                (long double)kPoints;
      re += x[2 * k] * cosl(angle) - x[2 * k + 1] * sinl(angle);
      im += x[2 * k] * sinl(angle) + x[2 * k + 1] * cosl(angle);
    }
    right = fabsl(y[2 * j] - re) <= bound && fabsl(y[2 * j + 1] - im) <= bound;
  }
  return right;
}

int main(void) {
  setvbuf(stdout, NULL, _IOLBF, 0);
  const char* tmp = getenv("TMPDIR");
  char dir[4096];
  snprintf(dir, sizeof dir, "%s/zeb_copies_XXXXXX", tmp && *tmp ? tmp : "/tmp");
  if (!mkdtemp(dir)) return printf("FAILED: no temporary directory\n"), 1;
  /* Each copy stays mapped, so a copy of its own has entry points of its own:
   * one the loader took for a copy loaded before would test nothing. */
  void* entries[kCopies + 1] = {NULL};
  int failed = 0;
  for (int i = 1; i <= kCopies && !failed; ++i) {
    char path[4200];
    snprintf(path, sizeof path, "%s/libzeb_copy_%d.so", dir, i);
    if (!copy_file(ZEB_LIBRARY_PATH, path)) {
      printf("FAILED: cannot copy the library to %s\n", path);
      failed = 1;
      break;
    }
    void* handle = dlopen(path, RTLD_NOW | RTLD_LOCAL);
    if (!handle)
      printf("FAILED at copy %d: %s\n", i, dlerror()), failed = 1;
    else if (!compute(handle, &entries[i]))
      printf("FAILED at copy %d: a wrong result or a status\n", i), failed = 1;
    for (int j = 1; j < i && !failed; ++j)
      if (entries[j] == entries[i]) printf("FAILED at copy %d: the loader gave copy %d again\n", i, j), failed = 1;
    if (handle && dlclose(handle) != 0) printf("FAILED at copy %d: dlclose\n", i), failed = 1;
    unlink(path);
  }
  rmdir(dir);
  if (!failed) printf("%d copies loaded, computed and unloaded in turn\n", kCopies);
  return failed;
}
