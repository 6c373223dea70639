// One stream of calls: a seeded generator that keeps a few descriptors
// alive and applies create, set value, get value, commit, compute and free
// to them (and to null and corrupt handles), checking every answer.  A
// failure prints the seed and the calls made on the descriptor since its
// create, as C lines.
#ifndef ZEB_TESTS_FUZZ_SESSION_H
#define ZEB_TESTS_FUZZ_SESSION_H

#include <cstdint>
#include <string>
#include <vector>

#include "tests/fuzz/config.h"
#include "tests/fuzz/counts.h"
#include "tests/fuzz/rng.h"

struct dfti_descriptor;

namespace zeb_fuzz {

struct Options {
  uint64_t seed = 0x5eed2024u;
  uint64_t calls = 20000;
  double seconds = 0;  // 0: no time limit
  int threads = 0;     // 0: one stream on the calling thread
  bool big = false;
  int64_t max_array_bytes = int64_t{16} << 20;  // larger layouts are not computed
};

// Prints a failure once per process; later ones are dropped.
void report_failure(const std::string& where, const std::vector<std::string>& trace, const std::string& what);
bool failed();

class Session {
 public:
  Session(const Options& o, uint64_t seed, const std::string& name, Counts& counts);
  ~Session();
  Session(const Session&) = delete;
  Session& operator=(const Session&) = delete;
  // One step: false once a check has failed.
  bool step();

 private:
  struct Slot {
    dfti_descriptor* h = nullptr;
    Config c;
    std::vector<std::string> trace;
  };
  bool create();
  bool free_slot(size_t i);
  bool set_value(Slot& s, const SetValue& v);
  bool get_value(Slot& s);
  bool commit(Slot& s);
  // A compute and its checks; compute also fails when a team member's
  // thread buffer request went past its lent slice meanwhile.
  bool compute(Slot& s, bool forward);
  bool run_compute(Slot& s, bool forward);
  bool bad_handles();
  // Compares what get value reads (every parameter, or only `only`) with
  // the model.
  bool check_model(Slot& s, int32_t only = -1);
  bool fail(const Slot* s, const std::string& what);

  const Options& options_;
  std::string where_;  // the stream's name and seed, for the reports
  Counts& counts_;
  Rng rng_;
  uint64_t steps_ = 0;
  std::vector<Slot> slots_;
  std::vector<std::string> loose_;  // calls on no descriptor of the pool
};

}  // namespace zeb_fuzz

#endif
