#include "tests/fuzz/compute_call.h"

#include <algorithm>
#include <cstring>
#include <memory>

#include "dfti/dfti.h"
#include "tests/fuzz/arrays.h"
#include "tests/fuzz/flight.h"
#include "tests/fuzz/rng.h"

namespace zeb_fuzz {
namespace {

constexpr int64_t kMaxValues = int64_t{1} << 24;

using Arrays = std::vector<std::unique_ptr<GuardedArray>>;

constexpr double kGap = 0.125;  // what every double that is no input holds

Arrays make_arrays(const Span& s, int n, bool misalign) {
  Arrays a;
  for (int i = 0; i < n; ++i) a.emplace_back(new GuardedArray((int64_t)s.doubles(), (int64_t)-s.lo, misalign));
  return a;
}

// How often each double of the arrays is a position of the side (counting
// stops at 2: "more than once").
struct Marks {
  std::vector<std::vector<uint8_t>> hits;
  explicit Marks(const Arrays& a) {
    for (const auto& x : a) hits.emplace_back(x->size(), 0);
  }
  // True when the position had been marked before.
  bool mark(int a, int64_t p) {
    uint8_t& h = hits[a][p];
    if (h) {
      h = 2;
      return true;
    }
    h = 1;
    return false;
  }
};

// Visits double i of row t of a side at its index in the arrays.
template <class Visit>
void for_each_position(const Side& s, int64_t row_doubles, const Arrays& arrays, Visit visit) {
  for (int64_t t = 0; t < s.count; ++t)
    for (int64_t i = 0; i < row_doubles; ++i) {
      int array;
      int64_t pos;
      s.locate(t, i, array, pos);
      visit(t, i, array, pos + arrays[array]->base());
    }
}

std::string pointer_text(const char* name, const GuardedArray* a, bool null) {
  if (null) return "NULL";
  return std::string(name) + " + " + std::to_string(a->base());
}

}  // namespace

bool too_large(const CallLayout& l, int64_t max_bytes) {
  const Span in = span_of(l.in), out = span_of(l.out);
  const __int128 arrays = l.in_place ? (in.hi > out.hi ? in.hi : out.hi) - (in.lo < out.lo ? in.lo : out.lo) + 1
                                     : in.doubles() + out.doubles();
  if (arrays * (l.split ? 2 : 1) * 8 > max_bytes) return true;
  for (const Side* s : {&l.in, &l.out})
    if (s->count > 0 && (__int128)s->count * s->row_doubles() > kMaxValues) return true;
  return false;
}

CallOutcome compute_call(dfti_descriptor* h, const CallLayout& l, const CallOptions& o, Counts& counts,
                         std::vector<std::string>& trace) {
  CallOutcome r;
  const int per_side = l.split ? 2 : 1;
  Span in_span = span_of(l.in), out_span = span_of(l.out);
  if (l.in_place) {
    in_span.lo = out_span.lo = in_span.lo < out_span.lo ? in_span.lo : out_span.lo;
    in_span.hi = out_span.hi = in_span.hi > out_span.hi ? in_span.hi : out_span.hi;
  }
  Arrays in = make_arrays(in_span, per_side, o.misalign);
  Arrays out_own = l.in_place ? Arrays() : make_arrays(out_span, per_side, o.misalign);
  Arrays& out = l.in_place ? in : out_own;
  std::vector<GuardedArray*> all;
  for (auto& a : in) all.push_back(a.get());
  for (auto& a : out_own) all.push_back(a.get());

  // Gaps hold one value, the input positions random data (or the rows given).
  for (GuardedArray* a : all) std::fill(a->data(), a->data() + a->size(), kGap);
  Rng data(o.data_seed);
  const int64_t in_doubles = l.in.row_doubles(), out_doubles = l.out.row_doubles();
  Marks placed(in);
  for_each_position(l.in, in_doubles, in, [&](int64_t t, int64_t i, int a, int64_t p) {
    if (placed.mark(a, p)) r.inputs_placed = false;
    in[a]->data()[p] = o.input_rows ? (*o.input_rows)[t * in_doubles + i] : data.unit();
  });
  r.in_rows.resize(l.in.count > 0 ? l.in.count * in_doubles : 0);
  for_each_position(l.in, in_doubles, in, [&](int64_t t, int64_t i, int a, int64_t p) {
    r.in_rows[t * in_doubles + i] = in[a]->data()[p];
  });

  // The positions the call may write, and whether two outputs share one.
  Marks writes(out);
  r.outputs_distinct = true;
  for_each_position(l.out, out_doubles, out, [&](int64_t, int64_t, int a, int64_t p) {
    if (writes.mark(a, p)) r.outputs_distinct = false;
  });

  void* p[4] = {nullptr, nullptr, nullptr, nullptr};
  int np = 0;
  for (auto& a : in) p[np++] = a->pointer();
  for (auto& a : out_own) p[np++] = a->pointer();
  if (o.null_pointer >= 0 && o.null_pointer < np) p[o.null_pointer] = nullptr;

  // The call as a caller would write it, with its arrays.
  std::string decl = "/* input: " + side_text(l.in) + "; output: " + side_text(l.out) + "; arrays:";
  std::string args;
  const char* const kNames[2][4] = {{"in", "out", "", ""}, {"in_re", "in_im", "out_re", "out_im"}};
  const char* const kInPlace[2][2] = {{"data", ""}, {"re", "im"}};
  for (int i = 0; i < np; ++i) {
    const char* name = l.in_place ? kInPlace[l.split][i] : kNames[l.split][i];
    decl += std::string(" double ") + name + "[" + std::to_string(all[i]->size()) + "]";
    args += ", " + pointer_text(name, all[i], p[i] == nullptr);
  }
  trace.push_back(decl + (o.misalign ? ", 8 bytes off 16-byte alignment */" : " */"));
  note(trace, std::string(l.forward ? "dfti_compute_forward" : "dfti_compute_backward") + "(h" + args + ");");

  // A direction whose outputs share a position, or whose positions leave
  // the arrays, is refused by compute (a real layout may serve the other
  // direction and commit), and nothing is written.
  r.refused = !r.outputs_distinct || beyond_arrays(l);
  std::vector<std::vector<double>> before;
  if (r.refused)
    for (GuardedArray* a : all) before.emplace_back(a->data(), a->data() + a->size());

  for (GuardedArray* a : all) a->poison();
  const bool fwd = l.forward;
  if (np == 1) r.status = fwd ? dfti_compute_forward(h, p[0]) : dfti_compute_backward(h, p[0]);
  else if (np == 2) r.status = fwd ? dfti_compute_forward(h, p[0], p[1]) : dfti_compute_backward(h, p[0], p[1]);
  else r.status = fwd ? dfti_compute_forward(h, p[0], p[1], p[2], p[3]) : dfti_compute_backward(h, p[0], p[1], p[2], p[3]);
  for (GuardedArray* a : all) a->unpoison();
  ++counts.calls[fwd ? kForward : kBackward];
  trace.back() += "  /* -> " + std::to_string(r.status) + " */";
  landed();

  auto fail = [&](const std::string& what) {
    if (r.failure.empty()) r.failure = what;
  };
  if (r.status < 0 || r.status > 10) fail("status " + std::to_string(r.status) + " is not a status code");
  for (size_t i = 0; i < all.size(); ++i) {
    const std::string g = all[i]->guard_damage();
    if (!g.empty()) fail("array " + std::to_string(i) + ": " + g);
  }
  const bool has_work = l.in.count > 0 && l.in.elements > 0;
  if (o.null_pointer >= 0) {
    if (r.status == 0 && has_work) fail("a null data pointer was accepted");
    return r;
  }
  if (r.status == 8 && o.slot_may_lack) return r;
  if (r.refused) {
    if (r.status != 3) fail("compute answered " + std::to_string(r.status) + ", not 3, on a layout it cannot compute");
    for (size_t i = 0; i < all.size(); ++i)
      if (std::memcmp(all[i]->data(), before[i].data(), 8 * before[i].size()) != 0)
        fail("a refused call wrote array " + std::to_string(i));
  } else if (r.status != 0) {
    fail("compute answered " + std::to_string(r.status) + " on a committed descriptor");
  }
  // Out of place the input arrays stay as they were.  In place the input is
  // consumed (its positions may serve as scratch); every double that is
  // neither input nor output keeps the gap value.
  if (!l.in_place)
    for_each_position(l.in, in_doubles, in, [&](int64_t t, int64_t i, int a, int64_t p) {
      if (std::memcmp(&in[a]->data()[p], &r.in_rows[t * in_doubles + i], 8) != 0)
        fail("an out-of-place call changed input double " + std::to_string(p - in[a]->base()) +
             " (from the pointer) of input array " + std::to_string(a));
    });
  auto check_gaps = [&](const Arrays& arrays, const Marks& m1, const Marks* m2, const char* what) {
    for (size_t k = 0; k < arrays.size(); ++k) {
      const double* now = arrays[k]->data();
      for (int64_t j = 0; j < arrays[k]->size(); ++j) {
        if (m1.hits[k][j] || (m2 && m2->hits[k][j])) continue;
        if (std::memcmp(&now[j], &kGap, 8) != 0) {
          fail("wrote double " + std::to_string(j - arrays[k]->base()) + " (from the pointer) of " + what +
               " array " + std::to_string(k) + ", which is no output position");
          break;
        }
      }
    }
  };
  if (l.in_place) {
    check_gaps(in, placed, &writes, "the");
  } else {
    check_gaps(in, placed, nullptr, "input");
    check_gaps(out, writes, nullptr, "output");
  }
  r.out_rows.resize(l.out.count > 0 ? l.out.count * out_doubles : 0);
  for_each_position(l.out, out_doubles, out, [&](int64_t t, int64_t i, int a, int64_t q) {
    r.out_rows[t * out_doubles + i] = out[a]->data()[q];
  });
  return r;
}

}  // namespace zeb_fuzz
