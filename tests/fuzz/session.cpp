/*
 * Makes random sequences of calls on a small pool of descriptors and checks the answers against a
 * model, the Config kept in each slot. step draws one action; the actions make their calls through
 * traced, which writes them to the slot's trace, and compare the status, and at times the values
 * read back, with the model. Compute results are checked against the reference or by a round trip.
 * A mismatch goes through fail to report_failure, which prints the trace and sets the flag that
 * failed reads under the same lock.
 */
#include "tests/fuzz/session.h"

#include <cinttypes>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <functional>
#include <mutex>
#include <sstream>

#include "dfti/dfti.h"
#include "service/lent_slice.h"
#include "tests/fuzz/arrays.h"
#include "tests/fuzz/compute_call.h"
#include "tests/fuzz/flight.h"
#include "tests/fuzz/generator.h"
#include "tests/fuzz/layout.h"
#include "tests/fuzz/oracle.h"

namespace zeb_fuzz {
namespace {

constexpr size_t kPool = 3;

// Guards g_failed and keeps the lines of one report together when sessions run on several threads.
std::mutex g_report;
bool g_failed = false;

std::string status_text(int64_t s) { return "  /* -> " + int64_text(s) + " */"; }

// Notes the call line, makes the call, then adds its answer to the line.
template <class Call>
int64_t traced(std::vector<std::string>& trace, const std::string& line, Call call) {
  // Noted before the call, so that a call that does not come back is already in the trace.
  note(trace, line + ";");
  const int64_t status = call();
  // The answer goes on the trace's last line, so the call must not add lines to the same trace.
  trace.back() += status_text(status);
  landed();
  return status;
}

// Scales whose results are normal numbers that the error bound applies to.
bool sane(double s) { return s == 0 || (std::isfinite(s) && std::fabs(s) > 1e-200 && std::fabs(s) < 1e200); }

bool status_in_range(int64_t s) { return s >= 0 && s <= 10; }

std::string error_text(int64_t t, double err, double bound, const char* what) {
  std::ostringstream o;
  o << "transform " << t << ": relative error " << err << " " << what << " exceeds " << bound;
  return o.str();
}

}  // namespace

void report_failure(const std::string& where, const std::vector<std::string>& trace, const std::string& what) {
  std::lock_guard<std::mutex> lock(g_report);
  // The first failure wins; later ones from any session are dropped, so the output holds one
  // trace.
  if (g_failed) return;
  g_failed = true;
  std::printf("\nFUZZ FAILURE (%s): %s\nThe calls on this descriptor from its create:\n", where.c_str(), what.c_str());
  for (const std::string& line : trace) std::printf("  %s\n", line.c_str());
  std::fflush(stdout);
}

bool failed() {
  std::lock_guard<std::mutex> lock(g_report);
  return g_failed;
}

Session::Session(const Options& o, uint64_t seed, const std::string& name, Counts& counts)
    : options_(o), counts_(counts), rng_(seed) {
  char where[200];
  // The seed goes into every report, as it is what repeats the session. Adding, removing or
  // reordering a draw from rng_ changes what an old seed does.
  std::snprintf(where, sizeof where, "%s, seed 0x%" PRIx64 "; run again with --seed 0x%" PRIx64, name.c_str(), seed,
                seed);
  where_ = where;
  name_stream(where_);
}

Session::~Session() {
  for (Slot& s : slots_) dfti_free_descriptor(&s.h);
}

// Answers false in every case so that a check can end with it in one statement. Without a slot the
// trace is loose_, the calls of the current step that belong to no descriptor.
bool Session::fail(const Slot* s, const std::string& what) {
  report_failure(where_ + ", step " + std::to_string(steps_), s ? s->trace : loose_, what);
  return false;
}

bool Session::step() {
  ++steps_;
  loose_.clear();
  const uint64_t r = rng_.below(100);
  // An empty pool must create: the draw of a slot below would otherwise take a remainder by 0.
  if (slots_.empty() || (r < 6 && slots_.size() < kPool)) return create();
  Slot& s = slots_[rng_.below(slots_.size())];
  // With a full pool the draws below 6 land here as well, so a free comes up 9 times in 100
  // instead of 3.
  if (r < 9) return free_slot(&s - slots_.data());
  if (r < 33) return set_value(s, generate_set_value(rng_, s.c));
  if (r < 42) {
    // A whole layout, often committed and used at once.
    for (const SetValue& v : generate_layout(rng_, s.c))
      if (!set_value(s, v)) return false;
    if (rng_.chance(0.7) && !commit(s)) return false;
    // The commit above may have been skipped, and compute then checks the refusal of an
    // uncommitted descriptor.
    return rng_.chance(0.7) ? compute(s, rng_.chance(0.5)) : true;
  }
  if (r < 48) return get_value(s);
  if (r < 58) return commit(s);
  if (r < 97) {
    // Mostly on a committed descriptor, where there is something to check.
    if (!s.c.committed && rng_.chance(0.6) && !commit(s)) return false;
    return compute(s, rng_.chance(0.5));
  }
  return bad_handles();
}

bool Session::create() {
  // Makes room first, so the pool never grows past kPool.
  if (slots_.size() >= kPool && !free_slot(rng_.below(slots_.size()))) return false;
  Slot s;
  s.c.domain = generate_domain(rng_);
  s.c.length = generate_length(rng_, options_.big);
  // The entry must overwrite the handle whatever it answers.
  s.h = reinterpret_cast<dfti_descriptor*>(uintptr_t{0x10});
  s.trace.push_back("dfti_descriptor* h = NULL;");
  const int64_t status = traced(s.trace,
                                "dfti_create_descriptor_1d_double(&h, " + domain_name(s.c.domain) + ", (int64_t)" +
                                    int64_text(s.c.length) + ")",
                                [&] { return dfti_create_descriptor_1d_double(&s.h, s.c.domain, s.c.length); });
  ++counts_.calls[kCreate];
  // The generators may give values outside this; such a create must answer 2.
  const bool valid = (s.c.domain == 32 || s.c.domain == 33) && s.c.length >= 1;
  if (status != (valid ? 0 : 2)) return fail(&s, "create answered " + int64_text(status));
  if (status != 0) {
    // The handle started as 0x10, so null here shows that the entry wrote it.
    if (s.h != nullptr) return fail(&s, "a refused create left the handle non-null");
    return true;
  }
  if (s.h == nullptr) return fail(&s, "create answered 0 with a null handle");
  // Growing the vector can move the other slots, so no Slot reference may be kept across this
  // call. From here on s is moved from, and the check uses back().
  slots_.push_back(std::move(s));
  return rng_.chance(0.1) ? check_model(slots_.back()) : true;
}

bool Session::free_slot(size_t i) {
  Slot& s = slots_[i];
  const int64_t status = traced(s.trace, "dfti_free_descriptor(&h)", [&] { return dfti_free_descriptor(&s.h); });
  ++counts_.calls[kFree];
  if (status != 0 || s.h != nullptr) return fail(&s, "free answered " + int64_text(status) + " or left the handle");
  // Later slots move down one place; s no longer names the freed one.
  slots_.erase(slots_.begin() + (ptrdiff_t)i);
  return true;
}

bool Session::check_model(Slot& s, int32_t only) {
  // With only = -1 the whole descriptor is read and compared, otherwise the one parameter.
  const Snapshot now = take_snapshot(s.h, counts_, only);
  const std::string diff = compare_with_model(now, s.c);
  if (!diff.empty()) {
    // The snapshot's reads are not in the trace, so a line stands for them when they find a
    // difference.
    s.trace.push_back("/* get value of every parameter */");
    return fail(&s, "get value disagrees with what was set: " + diff);
  }
  return true;
}

bool Session::set_value(Slot& s, const SetValue& v) {
  // Worked out from the model as it is before the call; apply_set changes it further down, once
  // the status has proved right.
  const int64_t expected = expected_set_status(s.c, v);
  // A refusal must change nothing: compared with the model always, and with
  // the descriptor as read just before the call now and then.
  Snapshot before{};
  // The chance is drawn only for an expected refusal, since an accepted call is meant to change
  // the descriptor.
  const bool watch = expected != 0 && rng_.chance(0.03);
  if (watch) before = take_snapshot(s.h, counts_);
  const int64_t status = traced(s.trace, "dfti_set_value(h, " + param_name(v.param) + ", " + value_text(v) + ")",
                                [&] { return set_value_call(s.h, v); });
  ++counts_.calls[kSetValue];
  if (status != expected) return fail(&s, "set value answered " + int64_text(status) + ", not " + int64_text(expected));
  apply_set(s.c, v, status);
  if (watch) {
    const std::string changed = compare_snapshots(before, take_snapshot(s.h, counts_));
    if (!changed.empty()) return fail(&s, "a refused set value changed the descriptor: " + changed);
  }
  // The parameter set, always; everything, now and then.
  const bool readable = v.param >= 0 && v.param < 28 && v.param != DFTI_LIBRARY_VERSION;
  // A parameter outside 0 to 27, or the library version, cannot be compared by itself, so the
  // whole model is checked instead.
  return check_model(s, rng_.chance(0.01) || !readable ? -1 : v.param);
}

bool Session::get_value(Slot& s) {
  if (rng_.chance(0.1)) return check_model(s);
  static const int32_t kOutside[] = {-1, 28, 100, INT32_MIN};
  const int32_t param = rng_.chance(0.1) ? rng_.pick(kOutside) : (int32_t)rng_.below(28);
  const bool null_destination = rng_.chance(0.05);
  unsigned char buf[256];
  // A known fill, so that the version check below can tell whether byte 198 was written.
  std::memset(buf, 0xa5, sizeof buf);
  const int64_t status = traced(s.trace,
                                "dfti_get_value(h, " + param_name(param) + (null_destination ? ", NULL)" : ", buf)"),
                                [&] { return dfti_get_value(s.h, param, null_destination ? nullptr : buf); });
  ++counts_.calls[kGetValue];
  int64_t expected = 0;
  // The order counts: a bad parameter or a null destination answers 3 even where the parameter
  // alone would answer 6. Parameter 6 with NULL expects 3, with a buffer 6.
  if (param < 0 || param > 27 || null_destination) expected = 3;
  else if (param == 6 || param == 16 || param == 24 || param == 25) expected = 6;
  if (status != expected) return fail(&s, "get value answered " + int64_text(status) + ", not " + int64_text(expected));
  // The terminator must be at byte 197 and byte 198 must keep its fill, so exactly the first 198
  // bytes belong to the string.
  if (param == DFTI_LIBRARY_VERSION && !null_destination && (buf[197] != 0 || buf[198] != 0xa5 || buf[0] == 0))
    return fail(&s, "the version string is empty, unterminated or longer than 198 bytes");
  return true;
}

bool Session::commit(Slot& s) {
  const int64_t status =
      traced(s.trace, "dfti_commit_descriptor(h)", [&] { return dfti_commit_descriptor(s.h); });
  ++counts_.calls[kCommit];
  // The model does not predict which layouts commit, so any status from 0 to 10 is accepted here
  // and the model follows the answer.
  if (!status_in_range(status)) return fail(&s, "commit answered " + int64_text(status));
  // A refused commit also clears the mark of an earlier successful one, and the next compute is
  // then expected to answer 2.
  s.c.committed = status == 0;
  if (status == 0) ++counts_.committed;
  if (status == 0 && !fits_int64(call_layout(s.c, true)) && !fits_int64(call_layout(s.c, false)))
    return fail(&s, "commit accepted a layout whose positions do not fit 64 bits");
  return rng_.chance(0.02) ? check_model(s) : true;
}

bool Session::compute(Slot& s, bool forward) {
  // Read before the compute, because the counter only grows and the difference is what matters.
  // Other streams add to it as well, so a miss found here may come from their threads.
  const uint64_t misses = zeb_serv_lent_misses();
  if (!run_compute(s, forward)) return false;
  const uint64_t more = zeb_serv_lent_misses() - misses;
  if (more != 0)
    return fail(&s, std::to_string(more) + " thread buffer request(s) a lent slice could not hold went to the "
                    "allocator while this compute ran (on this or another stream's thread)");
  return true;
}

bool Session::run_compute(Slot& s, bool forward) {
  if (!s.c.committed) {
    // Nothing to compute with: answer 2 and touch nothing.
    GuardedArray a(1, 0, false), b(1, 0, false), c(1, 0, false), d(1, 0, false);
    // Four arrays are passed whatever the configuration, as many as a split call out of place
    // takes, so a stray write through any of the pointers would damage a guard.
    const int64_t status = traced(
        s.trace, std::string(forward ? "dfti_compute_forward" : "dfti_compute_backward") + "(h, a, b, c, d)", [&] {
          return forward ? dfti_compute_forward(s.h, a.pointer(), b.pointer(), c.pointer(), d.pointer())
                         : dfti_compute_backward(s.h, a.pointer(), b.pointer(), c.pointer(), d.pointer());
        });
    ++counts_.calls[forward ? kForward : kBackward];
    if (status != 2) return fail(&s, "compute on an uncommitted descriptor answered " + int64_text(status));
    for (GuardedArray* x : {&a, &b, &c, &d})
      if (!x->guard_damage().empty()) return fail(&s, "compute on an uncommitted descriptor wrote");
    return true;
  }
  const Config& c = s.c;
  const int64_t n = c.length;
  // The reference is skipped for ordering 49 and for lengths it cannot do cheaply; those results
  // are checked by transforming there and back.
  const bool round_trip = c.ordering == 49 || !reference_affordable(n);
  // A round trip starts forward, so a backward request is turned round before the layout and the
  // scale are chosen.
  if (round_trip) forward = true;
  const CallLayout l = call_layout(c, forward);
  if (too_large(l, options_.max_array_bytes)) {
    ++counts_.too_large;
    return true;
  }
  CallOptions o;
  // Picks which pointer is null among those the call takes: 1 in place, 2 in place and split, 2
  // out of place, 4 out of place and split. -1 leaves them all set.
  o.null_pointer = rng_.chance(0.03) ? (int)rng_.below(l.in_place ? (l.split ? 2 : 1) : (l.split ? 4 : 2)) : -1;
  o.misalign = rng_.chance(0.3);
  o.data_seed = rng_.next();
  const CallOutcome first = compute_call(s.h, l, o, counts_, s.trace);
  if (!first.failure.empty()) return fail(&s, first.failure);
  // With a null pointer there are no results to compare.
  if (o.null_pointer >= 0) return true;

  const double scale = forward ? c.forward_scale : c.backward_scale;
  if (!round_trip) {
    // Rows that overlap overwrite each other, and extreme scales leave the range of the bound, so
    // neither can be compared by value.
    if (first.refused || !first.outputs_distinct || !sane(scale)) {
      ++counts_.unchecked_values;
      return true;
    }
    // The reference for a few transforms: the first, the last and two others.
    const int64_t count = l.in.count, in_d = l.in.row_doubles(), out_d = l.out.row_doubles();
    // Short batches repeat row 0: count 2 gives 0, 1, 0, 0 and count 3 gives 0, 2, 1, 0. The
    // conditions also keep range from being called with an upper end below 1.
    int64_t rows[4] = {0, count - 1, count > 2 ? rng_.range(1, count - 2) : 0, count > 3 ? rng_.range(1, count - 2) : 0};
    for (int64_t t : rows) {
      // Only an empty batch is caught here: its rows would be 0 and -1.
      if (t < 0 || t >= count) continue;
      const ExpectedRow e = expected_row(l, n, scale, &first.in_rows[t * in_d]);
      const double* got = &first.out_rows[t * out_d];
      const double err = relative_error(got, e.values), bound = error_bound(n, false);
      // Written as a negation so that a NaN error fails as well.
      if (!(err <= bound)) return fail(&s, error_text(t, err, bound, "against the reference"));
      // The relative error would let a tiny value through in these places; they must compare equal
      // to 0, which a negative zero does.
      for (size_t i = 0; i < e.exact_zero.size(); ++i)
        if (e.exact_zero[i] && got[i] != 0.0)
          return fail(&s, "transform " + std::to_string(t) + ": an imaginary part of X_0 or X_N/2 is not zero");
    }
    ++counts_.reference_checks;
    return true;
  }
  // Forward, then backward on the forward's result laid out as the backward
  // input: the input again, times both scales and N.
  const CallLayout back = call_layout(c, false);
  // The forward call has been made and checked by now, so this counts as unchecked values and not
  // as too large.
  if (too_large(back, options_.max_array_bytes)) {
    ++counts_.unchecked_values;
    return true;
  }
  CallOptions ob;
  ob.misalign = o.misalign;
  ob.data_seed = rng_.next();
  // Only a pointer is handed over, so first must outlive the second call.
  ob.input_rows = &first.out_rows;
  const CallOutcome second = compute_call(s.h, back, ob, counts_, s.trace);
  if (!second.failure.empty()) return fail(&s, second.failure);
  // Neither direction divides by N, so the pair multiplies by it: N = 8 with scales 1 and 0.125
  // gives the input back unchanged.
  const double product = c.forward_scale * c.backward_scale * (double)n;
  // The product needs its own test: two scales of 1e150 each pass, but their product of 1e300 does
  // not.
  if (first.refused || second.refused || !first.outputs_distinct || !second.outputs_distinct || !second.inputs_placed ||
      !sane(c.forward_scale) || !sane(c.backward_scale) || !sane(product)) {
    ++counts_.unchecked_values;
    return true;
  }
  const int64_t count = l.in.count, in_d = l.in.row_doubles(), out_d = back.out.row_doubles();
  // May be shorter than the row: in place with N = 7 and format 54, 7 of the 8 doubles are
  // compared and the scratch after them is left out.
  const int64_t result = back.out_result_doubles;
  // Every transform is compared here, as the wanted row is only the scaled input and costs no
  // reference DFT.
  for (int64_t t = 0; t < count; ++t) {
    std::vector<long double> want(result);
    for (int64_t i = 0; i < result; ++i) want[i] = (long double)first.in_rows[t * in_d + i] * product;
    const double err = relative_error(&second.out_rows[t * out_d], want), bound = error_bound(n, true);
    if (!(err <= bound)) return fail(&s, error_text(t, err, bound, "after forward and backward"));
  }
  ++counts_.round_trips;
  return true;
}

bool Session::bad_handles() {
  // A descriptor-sized block of zeros: no live descriptor's marker.
  static unsigned char zeros[1 << 16];
  // Stands for a descriptor that was never created: readable memory, so an entry can look at it
  // and must refuse it.
  dfti_descriptor* fake = reinterpret_cast<dfti_descriptor*>(zeros);
  dfti_descriptor* none = nullptr;
  double x[4] = {0, 0, 0, 0};
  char version[260];
  std::memset(version, 0x5a, sizeof version);
  struct Case {
    const char* text;
    Entry entry;
    int64_t expected;
    std::function<int64_t()> call;
  };
  // A null or zeroed descriptor answers 5, and a null pointer to the handle itself answers 3. The
  // library version is the exception: it needs no descriptor and answers 0. The calls run in the
  // order listed.
  const Case cases[] = {
      {"dfti_create_descriptor_1d_double(NULL, DFTI_COMPLEX_DOMAIN, (int64_t)8)", kCreate, 3,
       [] { return dfti_create_descriptor_1d_double(nullptr, DFTI_COMPLEX_DOMAIN, (int64_t)8); }},
      {"dfti_set_value(NULL, DFTI_PLACEMENT, DFTI_NOT_INPLACE)", kSetValue, 5,
       [&] { return dfti_set_value(none, DFTI_PLACEMENT, (int32_t)44); }},
      {"dfti_set_value(zeros, DFTI_TRANSFORM_COUNT, (int64_t)2)", kSetValue, 5,
       [&] { return dfti_set_value(fake, DFTI_TRANSFORM_COUNT, (int64_t)2); }},
      {"dfti_get_value(NULL, DFTI_COMMIT_STATE, buf)", kGetValue, 5,
       [&] { return dfti_get_value(none, DFTI_COMMIT_STATE, x); }},
      {"dfti_get_value(zeros, DFTI_PLACEMENT, buf)", kGetValue, 5,
       [&] { return dfti_get_value(fake, DFTI_PLACEMENT, x); }},
      {"dfti_get_value(NULL, DFTI_LIBRARY_VERSION, version)", kGetValue, 0,
       [&] { return dfti_get_value(none, DFTI_LIBRARY_VERSION, version); }},
      {"dfti_commit_descriptor(NULL)", kCommit, 5, [&] { return dfti_commit_descriptor(none); }},
      {"dfti_commit_descriptor(zeros)", kCommit, 5, [&] { return dfti_commit_descriptor(fake); }},
      {"dfti_compute_forward(NULL, x, x)", kForward, 5, [&] { return dfti_compute_forward(none, x, x); }},
      {"dfti_compute_backward(zeros, x, x)", kBackward, 5, [&] { return dfti_compute_backward(fake, x, x); }},
      {"dfti_free_descriptor(NULL)", kFree, 3, [] { return dfti_free_descriptor(nullptr); }},
      {"dfti_free_descriptor(&none)", kFree, 5, [&] { return dfti_free_descriptor(&none); }},
      {"dfti_free_descriptor(&zeros)", kFree, 5, [&] { return dfti_free_descriptor(&fake); }},
  };
  for (const Case& c : cases) {
    // No slot owns these calls, so they go to loose_, which fail prints when it is given no slot.
    const int64_t status = traced(loose_, c.text, c.call);
    ++counts_.calls[c.entry];
    if (status != c.expected) return fail(nullptr, std::string(c.text) + " answered " + int64_text(status));
  }
  for (unsigned char z : zeros)
    if (z != 0) return fail(nullptr, "a call on a corrupt descriptor wrote into it");
  // The refused free must leave the caller's handle as it was, and the refused computes and reads
  // must not touch x.
  if (fake != reinterpret_cast<dfti_descriptor*>(zeros) || x[0] != 0 || x[1] != 0)
    return fail(nullptr, "a call on a bad descriptor wrote through its arguments");
  // Checks the one read that succeeds, with the same limits as get_value but a different fill
  // byte.
  if (version[197] != 0 || version[198] != 0x5a) return fail(nullptr, "the version string is not 198 bytes");
  return true;
}

}  // namespace zeb_fuzz
