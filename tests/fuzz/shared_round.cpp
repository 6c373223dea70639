/*
 * Sets up one descriptor from random settings, computes each direction on it alone, then has
 * several threads repeat those computes on the same handle and compares the output bits with the
 * lone results. The config beside the handle follows each set call, so that expected statuses and
 * array layouts can be derived from it. Each call goes into the trace before it is made and gets
 * its status afterwards.
 */
#include "tests/fuzz/shared_round.h"

#include <atomic>
#include <cstring>
#include <thread>
#include <vector>

#include "dfti/dfti.h"
#include "tests/fuzz/compute_call.h"
#include "tests/fuzz/flight.h"
#include "tests/fuzz/config.h"
#include "tests/fuzz/generator.h"
#include "tests/fuzz/layout.h"
#include "tests/fuzz/session.h"

namespace zeb_fuzz {
namespace {

// `alone` is the reference for the threads' results. `usable` stays false for a layout that is too
// large, a refused lone call or outputs that are not distinct.
struct Direction {
  bool usable = false;
  CallLayout layout;
  CallOptions options;
  CallOutcome alone;
};

}  // namespace

bool shared_round(Rng& rng, int callers, Counts& counts) {
  static const int64_t kLengths[] = {8, 12, 16, 30, 64, 97, 128, 256, 1000, 1024, 4096};
  Config c;
  c.domain = rng.chance(0.5) ? 32 : 33;
  c.length = rng.pick(kLengths);
  std::vector<std::string> trace{"dfti_descriptor* h = NULL;"};
  dfti_descriptor* h = nullptr;
  note(trace, "dfti_create_descriptor_1d_double(&h, " + domain_name(c.domain) + ", (int64_t)" +
                  int64_text(c.length) + ");");
  int64_t status = dfti_create_descriptor_1d_double(&h, c.domain, c.length);
  ++counts.calls[kCreate];
  trace.back() += "  /* -> " + int64_text(status) + " */";
  if (status != 0) {
    report_failure("shared descriptor", trace, "create answered " + int64_text(status));
    return false;
  }
  std::vector<SetValue> sets = generate_layout(rng, c);
  sets.push_back(make_int_value(DFTI_NUMBER_OF_USER_THREADS, rng.range(2, callers + 1)));
  for (const SetValue& v : sets) {
    note(trace, "dfti_set_value(h, " + param_name(v.param) + ", " + value_text(v) + ");");
    status = set_value_call(h, v);
    ++counts.calls[kSetValue];
    trace.back() += "  /* -> " + int64_text(status) + " */";
    // The expected status is worked out from the config as it stood before this call, so
    // `apply_set` must come after it.
    if (status != expected_set_status(c, v)) {
      report_failure("shared descriptor", trace, "set value answered " + int64_text(status));
      dfti_free_descriptor(&h);
      return false;
    }
    apply_set(c, v, status);
  }
  bool ok = true;
  note(trace, "dfti_commit_descriptor(h);");
  status = dfti_commit_descriptor(h);
  ++counts.calls[kCommit];
  trace.back() += "  /* -> " + int64_text(status) + " */";
  landed();
  if (status == 0) {
    ++counts.committed;
    Direction dirs[2];
    for (int d = 0; d < 2; ++d) {
      Direction& dir = dirs[d];
      dir.layout = call_layout(c, d == 0);
      if (too_large(dir.layout, int64_t{16} << 20)) continue;
      dir.options.misalign = rng.chance(0.3);
      dir.options.data_seed = rng.next();
      dir.alone = compute_call(h, dir.layout, dir.options, counts, trace);
      if (!dir.alone.failure.empty()) {
        report_failure("shared descriptor, one caller", trace, dir.alone.failure);
        dfti_free_descriptor(&h);
        return false;
      }
      dir.usable = dir.alone.outputs_distinct && !dir.alone.refused;
      // Set after the lone call, so only the team's calls carry it: 2 user threads and 4 callers
      // give true.
      dir.options.slot_may_lack = c.user_threads < callers;
    }
    std::vector<const Direction*> usable;
    for (const Direction& dir : dirs)
      if (dir.usable) usable.push_back(&dir);
    if (!usable.empty()) {
      // One Counts for each thread, merged after the joins, so counting needs no lock.
      std::vector<Counts> their(callers);
      std::atomic<bool> bad{false};
      std::vector<std::thread> team;
      for (int k = 0; k < callers; ++k)
        team.emplace_back([&, k, choice = rng.next()] {
          name_stream("shared descriptor, caller " + std::to_string(k));
          std::vector<std::string> mine = trace;
          for (int r = 0; r < 8 && !bad; ++r) {
            // With two usable directions, bit r of `choice` picks: 5 gives indices 1, 0, 1, then
            // 0.
            const Direction& dir = *usable[(choice >> r) % usable.size()];
            const CallOutcome o = compute_call(h, dir.layout, dir.options, their[k], mine);
            std::string what = o.failure;
            // Bytes are compared, so even 0.0 against -0.0 counts as a difference.
            if (what.empty() && o.status == 0 && o.out_rows.size() == dir.alone.out_rows.size() &&
                std::memcmp(o.out_rows.data(), dir.alone.out_rows.data(), 8 * o.out_rows.size()) != 0)
              what = "a result computed next to other callers differs from the one computed alone";
            if (!what.empty()) {
              bad = true;
              report_failure("shared descriptor, caller " + std::to_string(k), mine, what);
            }
          }
        });
      for (std::thread& t : team) t.join();
      for (const Counts& n : their) counts.add(n);
      ok = !bad;
    }
  }
  note(trace, "dfti_free_descriptor(&h);");
  dfti_free_descriptor(&h);
  ++counts.calls[kFree];
  landed();
  return ok;
}

}  // namespace zeb_fuzz
