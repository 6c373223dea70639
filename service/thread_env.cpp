/* Reading the thread variables of the environment, once per process (the
 * caller holds the service lock).  Malformed values never fail: they count
 * as one thread or are ignored. */
#include "service/thread_env.h"
#include "service/platform.h"

#include <string.h>

#include <initializer_list>

extern "C" {
zeb_serv_thread_env_t zeb_serv_thread_env = {1, -1, {-1, -1, -1, -1}, -1, -1, -1, -1, -1, -1, -1, -1, -1, 0};
}

namespace {

constexpr uint32_t kBufferSize = 256;

// The variable's value, or null when it is absent, empty or does not fit.
const char* read_var(const char* name, char* buffer) {
  const uint32_t n = zeb_serv_platform_getenv(name, buffer, kBufferSize);
  return (n == 0 || n >= kBufferSize) ? nullptr : buffer;
}

bool all_digits(const char* s, size_t n) {
  for (size_t i = 0; i < n; ++i)
    if (s[i] < '0' || s[i] > '9') return false;
  return true;
}

// Decimal value of a run of digits; values beyond int32 saturate.
int32_t digits_value(const char* s, size_t n) {
  int64_t v = 0;
  for (size_t i = 0; i < n && v <= INT32_MAX; ++i) v = v * 10 + (s[i] - '0');
  return v > INT32_MAX ? INT32_MAX : (int32_t)v;
}

void set_once(int32_t& field, int32_t value) {
  if (__atomic_load_n(&field, __ATOMIC_RELAXED) == -1) __atomic_store_n(&field, value, __ATOMIC_RELAXED);
}

// A count variable: all digits gives its value (0 is handed on as 0), any
// other character one thread.
int32_t count_value(const char* v) {
  const size_t n = strlen(v);
  return all_digits(v, n) ? digits_value(v, n) : 1;
}

int32_t* domain_field(zeb_serv_thread_env_t& env, const char* name, size_t n) {
  struct Row { const char* name; int32_t* field; };
  const Row rows[] = {{"ALL", &env.global}, {"BLAS", &env.domain[0]}, {"FFT", &env.domain[1]},
                      {"VML", &env.domain[2]}, {"TRAVINO", &env.domain[3]}};
  for (const char* prefix : {"ZEB_", "ZEB_DOMAIN_"}) {
    const size_t p = strlen(prefix);
    if (n <= p || strncmp(name, prefix, p) != 0) continue;
    for (const Row& r : rows)
      if (strlen(r.name) == n - p && strncmp(name + p, r.name, n - p) == 0) return r.field;
  }
  return nullptr;
}

bool is_one_of(char c, const char* set) { return c != '\0' && strchr(set, c) != nullptr; }

// NAME=value items separated by blanks, commas, semicolons, colons or quotes.
void read_domain_list(zeb_serv_thread_env_t& env, const char* s) {
  size_t p = 0;
  for (;;) {
    while (is_one_of(s[p], " ,;:\"'")) ++p;
    const size_t name = p;
    while (s[p] && !is_one_of(s[p], "=\"' ")) ++p;
    const size_t name_len = p - name;
    if (name_len == 0) return;
    while (is_one_of(s[p], " =")) ++p;
    const size_t value = p;
    while (s[p] && !is_one_of(s[p], " ,;:\"'")) ++p;
    const size_t value_len = p - value;
    const int32_t number =
        (value_len == 0 || !all_digits(s + value, value_len)) ? 1 : digits_value(s + value, value_len);
    if (int32_t* field = domain_field(env, s + name, name_len))
      if (number >= 1) set_once(*field, number);
    if (s[p]) ++p;
  }
}

int32_t dynamic_value(const char* v) {
  if (!v) return 1;
  while (is_one_of(*v, " \"'")) ++v;
  size_t n = 0;
  while (v[n] && !is_one_of(v[n], " \"'")) ++n;
  const bool off = (n == 5 && (strncmp(v, "FALSE", 5) == 0 || strncmp(v, "false", 5) == 0));
  return off ? 0 : 1;
}

}  // namespace

extern "C" void zeb_serv_read_thread_env(void) {
  zeb_serv_thread_env_t& env = zeb_serv_thread_env;
  char buffer[kBufferSize];

  if (const char* v = read_var("ZEB_NUM_THREADS", buffer)) {
    const int32_t n = count_value(v);
    if (n >= 1) set_once(env.global, n);
  }
  if (const char* v = read_var("ZEB_DOMAIN_NUM_THREADS", buffer)) read_domain_list(env, v);
  if (__atomic_load_n(&env.dynamic, __ATOMIC_RELAXED) == -1)
    set_once(env.dynamic, dynamic_value(read_var("ZEB_DYNAMIC", buffer)));
  if (const char* v = read_var("OMP_NUM_THREADS", buffer)) {
    const int32_t n = count_value(v);
    if (n >= 1) set_once(env.omp, n);
  }
  if (const char* v = read_var("HX_MPI_NUMBER_OF_MPI_PROCESSES_PER_NODE", buffer)) {
    const size_t n = strlen(v);
    if (all_digits(v, n) && digits_value(v, n) >= 1) set_once(env.mpi_per_node, digits_value(v, n));
  }
  if (const char* v = read_var("HX_MPI_THREAD_LEVEL", buffer)) {
    const size_t n = strlen(v);
    const int32_t level = all_digits(v, n) ? digits_value(v, n) : -1;
    __atomic_store_n(&env.mpi_level, (level >= 0 && level <= 3) ? level : 0, __ATOMIC_RELAXED);
  }
}
