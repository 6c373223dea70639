// A thread's cached buffers go back as it ends, whatever index the
// program's keys of the system's thread data leave to the library: two keys
// made before the library's initialisers ran and deleted before its first
// compute leave free indices below the library's own key, and a key the
// program then makes takes one of them.  Its destructor runs before the
// library's exit work, which the test sees; a compute from it runs on the
// thread's own record, and the exit work then gives that record and its
// buffers back.
#include <gtest/gtest.h>
#include <pthread.h>

#include <atomic>
#include <thread>
#include <vector>

#include "dfti/dfti.h"
#include "service/service.h"
#include "service/thread_platform.h"
#include "service/thread_team.h"
#include "tests/service/fake_machine.h"
#include "tests/support/buffers_held.h"
#include "tests/support/reference_dft.h"

namespace {

using zeb_test::cd;
using zeb_test::cld;
using zeb_test::Held;
using zeb_test::held;

constexpr int64_t kN = 262144;
constexpr int64_t kTeam = 3;

// Made before any shared object's initialisers run, the library's among
// them, so their indices lie below the library's key.
pthread_key_t g_early[2];
void make_early_keys(int, char**, char**) {
  for (pthread_key_t& k : g_early) pthread_key_create(&k, nullptr);
}
__attribute__((section(".preinit_array"), used)) void (*const g_make_early)(int, char**, char**) = make_early_keys;

const bool g_team_shown = zeb_test::ensure_processors(kTeam);
std::atomic<int> g_team_members{0};

struct Job {
  dfti_descriptor* d;
  const std::vector<cd>* x;
  const std::vector<cld>* ref;
  bool right = false;
  int64_t records = -1;  // what the cache held as the compute ended
};

bool compute(Job& j) {
  std::vector<cd> y = *j.x;
  const bool right = dfti_compute_forward(j.d, y.data()) == 0 &&
                     zeb_test::rel_rms_error(y.data(), *j.ref) <= zeb_test::log2_bound(kN, 4);
  j.records = held().records;
  return right;
}

// Registered among the thread's exit calls, which the library's exit key
// runs all at once: set, they ran before the program's key destructor, whose
// key then did not take an index below the exit key's.
thread_local bool t_exit_calls_ran = false;
void note_exit_calls() { t_exit_calls_ran = true; }

pthread_key_t g_between;
bool g_between_after_exit_calls = true;
void compute_at_end(void* arg) {
  g_between_after_exit_calls = t_exit_calls_ran;
  Job& j = *static_cast<Job*>(arg);
  j.right = compute(j);
}

TEST(KeyOrder, AThreadGivesItsBuffersBackWhenAProgramKeyComesFirst) {
  for (pthread_key_t k : g_early) ASSERT_EQ(pthread_key_delete(k), 0);
  // The process's first buffer, where a cache that kept its slot in a key
  // would take a free index below the library's, then the program's key,
  // which takes the lowest.
  zeb_serv_thread_buffer_free(zeb_serv_thread_buffer_alloc(4096, 64));
  ASSERT_EQ(pthread_key_create(&g_between, compute_at_end), 0);

  const std::vector<cd> x = zeb_test::random_complex(kN, 5);
  const std::vector<cld> ref = zeb_test::ref_dft(x, -1);
  dfti_descriptor* d = nullptr;
  ASSERT_EQ(dfti_create_descriptor_1d_double(&d, DFTI_COMPLEX_DOMAIN, kN), 0);
  ASSERT_EQ(dfti_set_value(d, DFTI_THREAD_CAP, kTeam), 0);
  ASSERT_EQ(dfti_commit_descriptor(d), 0);
  zeb_serv_team_watch = [](int64_t, int64_t nthr) {
    if (nthr == kTeam) ++g_team_members;
  };

  const Held before = held();
  Job first{d, &x, &ref}, at_end{d, &x, &ref};
  bool first_right = false, noted = false;
  std::thread([&] {
    first_right = compute(first);
    noted = zeb_serv_plat_at_thread_exit(note_exit_calls) == 0;
    pthread_setspecific(g_between, &at_end);
  }).join();
  const Held after = held();
  zeb_serv_team_watch = nullptr;
  pthread_key_delete(g_between);
  dfti_free_descriptor(&d);

  ASSERT_TRUE(noted);
  EXPECT_FALSE(g_between_after_exit_calls) << "the program's key took an index above the library's exit key";
  EXPECT_TRUE(first_right);
  EXPECT_TRUE(at_end.right);
  EXPECT_EQ(g_team_members.load(), 2 * kTeam) << "the computes did not run on teams of " << kTeam;
  EXPECT_EQ(at_end.records, first.records) << "the compute from the key destructor took a second record";
  EXPECT_EQ(after.records, before.records);
  EXPECT_EQ(after.bytes, before.bytes) << "the ended thread's buffers stayed in the cache";
}

}  // namespace
