// The parallel four-step drivers of the two-factor split, the same for every
// build: each thread of a team transforms and twiddles its columns, all meet
// at one barrier, then each transforms, scales and places its rows.  The
// per-build passes are reached through their dispatch points.
//
// Out of place, both modes leave the twiddled columns contiguous in the
// output and transform the rows there at stride n1; the buffered mode keeps
// its own twiddles.  The data then goes through two arrays of N values, not
// three: a smaller working set for the shared cache, and no work matrix to
// write, read back and write back again, which on many threads is what the
// time goes to.  An output overlapping the input takes the work matrix
// instead: its column phase writes nothing the caller sees while other
// threads still read.  The direct mode has no work matrix: there the team
// first copies the input into a temporary and reads the columns from it.
#include <stdint.h>
#include <string.h>

#include <atomic>

#include "dfti/commit_steps.h"
#include "service/overlap.h"
#include "service/service.h"

namespace {

struct Shared {
  dfti_descriptor* d;
  const zeb_dft_big2f_plan_record* p;
  int64_t direction;
  double* src;
  double* dst;
  double* work;
  // Columns contiguous in `work` (c at c n1) and rows at stride n1 in the
  // destination; else the rows of a work matrix, scattered.
  bool columns_layout;
  // The caller's input when `src` is a temporary the team copies it into.
  const double* staged_from;
  // The first line of each phase not yet taken by a thread.
  std::atomic<int64_t> next_column{0}, next_row{0};
};

// Lines (columns in the first phase, rows in the second) go out in runs of
// whole blocks of 8, a multiple of every build's column group, so only the
// run holding the last block meets a partial group.
//
// In the columns layout, a thread takes the next run when it is done with its
// last: the threads of a team do not run at one speed (memory traffic and
// other processes hold some back), and a fixed share per thread left the
// team waiting for the slowest in each phase.  Runs shrink as the lines run
// out, from 1/(2T) of the remaining lines to one block: long runs keep each
// thread's accesses together, short ones at the end even out the finish.
//
// The work matrix keeps one fixed run per thread, B = ceil(L / 8) blocks
// split in thread order, the first B mod T threads one block more: in place
// on a square split, the rows a thread scatters land on the very lines its
// columns came from, still in its own cache, and that is worth more than
// the even finish.
struct Run {
  int64_t first = -1, count = 0;
};
Run share(int64_t lines, int64_t t, int64_t team) {
  const int64_t blocks = (lines + 7) / 8, q = blocks / team, rest = blocks % team;
  const int64_t first = 8 * (t * q + (t < rest ? t : rest));
  int64_t count = 8 * (q + (t < rest ? 1 : 0));
  if (count > lines - first) count = lines - first;
  return {first, count < 0 ? 0 : count};
}
bool take(const Shared& s, std::atomic<int64_t>& next, int64_t lines, int64_t t, int64_t team, Run& run) {
  if (!s.columns_layout) {
    if (run.first >= 0) return false;
    run = share(lines, t, team);
    return run.count > 0;
  }
  constexpr int64_t kBlock = 8;
  int64_t first = next.load(std::memory_order_relaxed), count;
  do {
    if (first >= lines) return false;
    const int64_t left = lines - first;
    count = left / (2 * team) / kBlock * kBlock;
    if (count < kBlock) count = kBlock;
    if (count > left) count = left;
  } while (!next.compare_exchange_weak(first, first + count, std::memory_order_relaxed));
  run = {first, count};
  return true;
}

// Stops at the first failing block and answers its status.
int64_t columns(Shared& s, int64_t t, int64_t team) {
  const zeb_dft_big2f_plan_record* p = s.p;
  dfti_descriptor* sub = p->column_desc;
  void* ws = sub->work_size > 0 ? zeb_serv_thread_buffer_alloc(static_cast<uint64_t>(sub->work_size), 64) : nullptr;
  if (sub->work_size > 0 && !ws) return 1;
  const bool direct = p->transpose_mode == 1;
  const bool in_place = s.d->placement == DFTI_IN_PLACE_MODE;
  const zeb_dft_kernel kernel = s.direction == 1 ? sub->node_forward : sub->node_backward;
  // The buffered mode's twiddles into the columns layout, or the plan's mode.
  const auto pass = !direct && s.columns_layout ? zeb_dft_big2f_columns_out_dispatch : zeb_dft_big2f_column_pass_dispatch;
  int64_t st = 0;
  for (Run run; st == 0 && take(s, s.next_column, p->n2, t, team, run);) {
    const int64_t c0 = run.first;
    const double* src = s.src + 2 * (direct && in_place ? c0 * p->n1 : c0);
    double* work = !s.columns_layout ? s.work + 2 * c0 : (in_place ? nullptr : s.work + 2 * c0 * p->n1);
    st = pass(s.d, p->n1, p->n2, src, work, kernel, run.count, ws, p, c0, s.direction);
  }
  zeb_serv_thread_buffer_free(ws);
  return st;
}

// The strided rows stop at the first failure; the work matrix's rows are
// all finished, and the first failing status is the thread's answer.
int64_t rows(Shared& s, int64_t t, int64_t team) {
  const zeb_dft_big2f_plan_record* p = s.p;
  dfti_descriptor* sub = p->row_desc;
  const zeb_dft_kernel kernel = s.direction == 1 ? sub->node_forward : sub->node_backward;
  const double scale = s.direction == 1 ? s.d->node_forward_scale : s.d->node_backward_scale;
  void* ws = sub->work_size > 0 ? zeb_serv_thread_buffer_alloc(static_cast<uint64_t>(sub->work_size), 64) : nullptr;
  if (sub->work_size > 0 && !ws) return 1;
  const int64_t n1 = p->n1, n2 = p->n2, ld = p->row_ld, unit = 1;
  int64_t status = 0;
  for (Run run; (status == 0 || !s.columns_layout) && take(s, s.next_row, n1, t, team, run);) {
    const int64_t end = run.first + run.count;
    if (s.columns_layout) {
      status = zeb_dft_big2f_strided_batch_dispatch(s.dst + 2 * run.first, n1, n2, ld, kernel, run.count, sub, ws, scale);
      continue;
    }
    // Blocks of 8 rows, each scattered while it is still in cache.
    for (int64_t k0 = run.first; k0 < end; k0 += 8) {
      const int64_t w = end - k0 < 8 ? end - k0 : 8;
      for (int64_t k = k0; k < k0 + w; ++k) {
        double* row = s.work + 2 * k * ld;
        const int st = kernel(row, row, sub, ws);
        if (st != 0 && status == 0) status = st;
        if (scale != 1.0) zeb_dft_scale_z_strided_dispatch(&n2, &scale, row, &unit);
      }
      zeb_dft_block_scatter_dispatch(n2, w, s.work + 2 * k0 * ld, ld, s.dst + 2 * k0, n1, 1);
    }
  }
  zeb_serv_thread_buffer_free(ws);
  return status;
}

// Thread t's equal share of the input into the temporary.
void stage(const Shared& s, int64_t t, int64_t team) {
  const int64_t n = s.p->n1 * s.p->n2, first = n * t / team, end = n * (t + 1) / team;
  memcpy(s.src + 2 * first, s.staged_from + 2 * first, static_cast<size_t>(end - first) * 16);
}

// Every thread reaches each barrier exactly once, also one without columns
// or whose columns failed, so that no thread waits for ever.
int64_t step1234(void*, int64_t t, int64_t team, void* arg) {
  Shared& s = *static_cast<Shared*>(arg);
  if (s.staged_from) {
    stage(s, t, team);
    ttl_barrier(0);
  }
  const int64_t st = columns(s, t, team);
  ttl_barrier(0);
  if (st != 0) return st;
  return rows(s, t, team);
}

int32_t drive(double* in, double* out, dfti_descriptor* d, int64_t direction) {
  const zeb_dft_big2f_plan_record* p = d->hook_data;
  const bool in_place = d->placement == DFTI_IN_PLACE_MODE;
  double* dst = in_place ? in : out;
  const bool overlapping = !in_place && zeb_serv_overlap(in, out, static_cast<uint64_t>(d->length) * 16);
  const bool columns_layout = p->transpose_mode == 1 || (!in_place && !overlapping);
  Shared s{d, p, direction, in, dst, nullptr, columns_layout, nullptr};
  // The work matrix, or the staged input of an overlapping direct call.
  double* temp = nullptr;
  if (!columns_layout || overlapping) {
    const int64_t values = columns_layout ? d->length : p->n1 * p->row_ld;
    temp = static_cast<double*>(zeb_serv_thread_buffer_alloc(static_cast<uint64_t>(values) * 16, 64));
    if (!temp) return 1;
  }
  if (!columns_layout) {
    s.work = temp;
  } else {
    if (in_place) {
      const double one[2] = {1.0, 0.0};
      zeb_trans_zimatcopy_dispatch('C', 'T', static_cast<uint64_t>(p->n2), static_cast<uint64_t>(p->n1), one, in,
                                   static_cast<uint64_t>(p->n2), static_cast<uint64_t>(p->n1), 1);
    }
    if (overlapping) {
      s.src = temp;
      s.staged_from = in;
    }
    s.work = dst;
  }
  // The committed thread count, which the thread cap bounds, sizes the
  // team; the runtime may give fewer threads, never more.
  const int64_t st = ttl_parallel_syncable_dynamic_team(d->thread_count, step1234, &s);
  zeb_serv_thread_buffer_free(temp);
  return static_cast<int32_t>(st);
}

}  // namespace

extern "C" int32_t zeb_dft_step1234_fwd(void* in, void* out, dfti_descriptor* d, void*) {
  return drive(static_cast<double*>(in), static_cast<double*>(out), d, 1);
}

extern "C" int32_t zeb_dft_step1234_bwd(void* in, void* out, dfti_descriptor* d, void*) {
  return drive(static_cast<double*>(in), static_cast<double*>(out), d, -1);
}
