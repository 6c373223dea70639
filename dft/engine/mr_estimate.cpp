// Plan-size and work-size estimates: the same walk down the tree that the
// commits build, so that a plan needs one block and execution none.  Every
// estimator answers 0 with the bytes written, or 7 with nothing written.
#include "dft/engine/mr_nodes.h"

namespace {

constexpr int64_t kPiece = ZEB_MR_PIECE;
constexpr int64_t kLimit = int64_t{1} << 31;

// Rounds a non-negative byte count up to a whole number of 256-byte pieces: 1 gives 256, 256 stays
// 256, 257 gives 512, and 0 stays 0.
int64_t round_piece(int64_t b) { return (b + kPiece - 1) / kPiece * kPiece; }

// Takes a radix index, not a radix: by the table in zeb_dft_mr_table_bytes the indices listed
// stand for radices 6, 9, 13, 15, 25, 32 and 64.
bool two_copies(int64_t radix_index) {
  switch (radix_index) {
    case 5: case 8: case 12: case 14: case 17: case 18: case 19: return true;
    default: return false;
  }
}

// The values a decomposed node of kernel index k and radix r gives its
// out-of-place sub-node: {n, in extent, in stride, in distance, count, out
// extent, out stride, out distance}.
struct Sub {
  // The order is that of zeb_dft_mr_classify_oop's parameters; oop_walk passes the values on by
  // position, so reordering them would change the node being sized.
  int64_t v[8];
};

// Kernel 20 turns one transform into a batch of its own: the r interleaved subsequences become r
// transforms of length m, written one after another. With n = 60, r = 4 and both strides 1, the
// sub-node has length 15, in stride 4, in distance 1, count 4 and out distance 15. Kernel 21 keeps
// the caller's batch and distances and only shortens the length and widens the in stride.
Sub sub_of(int64_t k, int64_t r, int64_t n, int64_t in_extent, int64_t in_stride, int64_t in_distance, int64_t count,
           int64_t out_extent, int64_t out_stride, int64_t out_distance) {
  const int64_t m = n / r;
  if (k == 20) return {{m, in_extent, r * in_stride, in_stride, r, out_extent, out_stride, m * out_stride}};
  return {{m, in_extent, r * in_stride, in_distance, count, out_extent, out_stride, out_distance}};
}

// Plan bytes (work = false) or work bytes (work = true) of an out-of-place
// node; in-place nodes are the same walk with a temporary and another
// classifier.
int64_t oop_walk(bool work, int64_t* bytes, const Sub& s) {
  // Kernels 1 to 19 are leaves and end the walk; 20 and 21 split off a radix and go one level
  // down; any other answer means the node cannot be planned.
  const int64_t k = zeb_dft_mr_classify_oop(s.v[0], s.v[1], s.v[2], s.v[3], s.v[4], s.v[5], s.v[6], s.v[7]);
  if (k >= 1 && k <= 19) {
    *bytes = work ? 0 : 1024;
    return 0;
  }
  if (k != 20 && k != 21) return 7;
  int64_t r = 0, t = 0, p = 0;
  if (zeb_dft_mr_first_radix(&r, s.v[0]) != 0) return 7;
  if (zeb_dft_mr_twiddle_bytes(&t, r, s.v[0] / r) != 0) return 7;
  const Sub below = sub_of(k, r, s.v[0], s.v[1], s.v[2], s.v[3], s.v[4], s.v[5], s.v[6], s.v[7]);
  // A failure anywhere below comes back as 7 before this level writes its bytes. In work mode the
  // result is 0 at each level, yet the walk still has to run to find out whether the whole subtree
  // can be planned.
  if (oop_walk(work, &p, below) != 0) return 7;
  *bytes = work ? 0 : 2560 + t + p;
  return 0;
}

int64_t ip_walk(bool work, int64_t* bytes, int64_t n, int64_t extent, int64_t stride, int64_t distance,
                int64_t count) {
  const int64_t k = zeb_dft_mr_classify_ip(n, extent, stride, distance, count);
  if (k >= 1 && k <= 19) {
    *bytes = work ? 0 : 1024;
    return 0;
  }
  if (k != 20 && k != 21) return 7;
  // The temporary mirrors the data from its lowest index: a layout wider
  // than its extent is refused rather than written past.
  if (!zeb_dft_mr_layout_fits(n, extent, stride, distance, count)) return 7;
  int64_t r = 0, t = 0, p = 0;
  if (zeb_dft_mr_first_radix(&r, n) != 0) return 7;
  if (zeb_dft_mr_twiddle_bytes(&t, r, n / r) != 0) return 7;
  // The sub-node gets the data's own extent, stride and distance on its output side, so its output
  // needs a temporary of the full extent: an extent of 100 elements is 1600 bytes, rounded up to
  // 1792.
  const Sub below = sub_of(k, r, n, extent, stride, distance, count, extent, stride, distance);
  if (oop_walk(work, &p, below) != 0) return 7;
  *bytes = work ? round_piece(16 * extent) + p : 2560 + t + p;
  return 0;
}

// The four children of a root in its order, as the commit builds them;
// each answers its bytes through child(kind, count).
template <class Child>
int64_t walk_children(int64_t n, int64_t distance, int64_t stride, int64_t count, int64_t parts, Child child) {
  // These checks must precede zeb_dft_mr_root_shape, which divides by parts and multiplies two of
  // these values; with each below 2^31 in magnitude the products fit in 64 bits.
  if (parts < 1 || n < 0 || n >= kLimit || count < 0 || count >= kLimit || stride <= -kLimit || stride >= kLimit ||
      distance <= -kLimit || distance >= kLimit)
    return 7;
  int64_t q = 0, last = 0, extent = 0;
  zeb_dft_mr_root_shape(n, distance, stride, count, parts, &q, &last, &extent);
  const int64_t s = zeb_dft_mr_estimate_strategy(n, distance, stride);
  // The strategy less one is read as two base-3 digits, one per aligned child: 1 gives (0, 0), 5
  // gives (1, 1), 9 gives (2, 2). Kind 2 is a decomposed node, the others are direct; the two
  // unaligned children are decomposed under any strategy.
  const int64_t kinds[4] = {(s - 1) / 3, (s - 1) % 3, 2, 2};
  const int64_t counts[4] = {q, last, q, last};
  for (int i = 0; i < 4; ++i)
    if (child(kinds[i], extent, counts[i]) != 0) return 7;
  return 0;
}

}  // namespace

// The last part takes the remainder: count 10 in 4 parts gives 2 and 4. The extent is the larger
// step times the number of steps along it, over the whole batch: n 16, stride 1, distance 20,
// count 10 gives 200. Parts must not be zero.
extern "C" void zeb_dft_mr_root_shape(int64_t n, int64_t distance, int64_t stride, int64_t count, int64_t parts,
                                      int64_t* regular, int64_t* last, int64_t* extent) {
  const int64_t s = stride < 0 ? -stride : stride, d = distance < 0 ? -distance : distance;
  *regular = count / parts;
  *last = count / parts + count % parts;
  *extent = s < d ? d * count : s * n;
}

extern "C" int64_t zeb_dft_mr_estimate_strategy(int64_t n, int64_t distance, int64_t stride) {
  // The order of the tests matters: a direct length above 16 with stride and distance both 1 meets
  // both conditions and gets 1, not 5.
  const bool direct = zeb_dft_mr_length_is_direct(n) != 0;
  if (direct && n > 16 && stride <= 32 && distance == 1) return 1;
  if (direct && stride == 1) return 5;
  return 9;
}

extern "C" int64_t zeb_dft_mr_table_bytes(int64_t radix_index, int64_t rows) {
  if (radix_index < 1 || radix_index > 19 || rows <= 0) return 0;
  static constexpr int64_t kRadix[20] = {0, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 20, 25, 32, 64};
  // Each copy is rounded before doubling, so both take whole pieces. For index 5 (radix 6) and 10
  // rows, 32 * 5 * 10 = 1600 becomes 1792, and the two copies 3584.
  const int64_t copy = round_piece(32 * (kRadix[radix_index] - 1) * rows);
  return two_copies(radix_index) ? 2 * copy : copy;
}

// An unsupported radix is refused here, whereas the table size alone would answer 0 for it.
extern "C" int64_t zeb_dft_mr_twiddle_bytes(int64_t* bytes, int64_t radix, int64_t rows) {
  const int64_t index = zeb_dft_mr_radix_index(radix);
  if (index == 0) return 7;
  *bytes = 512 + zeb_dft_mr_table_bytes(index, rows);
  return 0;
}

extern "C" int64_t zeb_dft_mr_direct_plan_bytes(int64_t* bytes, int64_t n) {
  if (!zeb_dft_mr_length_is_direct(n)) return 7;
  *bytes = 512;
  return 0;
}

// Zero bytes is a valid answer, so only the status tells a direct length from one that is refused.
extern "C" int64_t zeb_dft_mr_direct_work_bytes(int64_t* bytes, int64_t n) {
  if (!zeb_dft_mr_length_is_direct(n)) return 7;
  *bytes = 0;
  return 0;
}

extern "C" int64_t zeb_dft_mr_ip_node_plan_bytes(int64_t* bytes, int64_t n, int64_t extent, int64_t stride,
                                                 int64_t distance, int64_t count) {
  return ip_walk(false, bytes, n, extent, stride, distance, count);
}

extern "C" int64_t zeb_dft_mr_ip_node_work_bytes(int64_t* bytes, int64_t n, int64_t extent, int64_t stride,
                                                 int64_t distance, int64_t count) {
  return ip_walk(true, bytes, n, extent, stride, distance, count);
}

extern "C" int64_t zeb_dft_mr_oop_node_plan_bytes(int64_t* bytes, int64_t n, int64_t in_extent, int64_t in_stride,
                                                  int64_t in_distance, int64_t count, int64_t out_extent,
                                                  int64_t out_stride, int64_t out_distance) {
  return oop_walk(false, bytes, {{n, in_extent, in_stride, in_distance, count, out_extent, out_stride, out_distance}});
}

extern "C" int64_t zeb_dft_mr_oop_node_work_bytes(int64_t* bytes, int64_t n, int64_t in_extent, int64_t in_stride,
                                                  int64_t in_distance, int64_t count, int64_t out_extent,
                                                  int64_t out_stride, int64_t out_distance) {
  return oop_walk(true, bytes, {{n, in_extent, in_stride, in_distance, count, out_extent, out_stride, out_distance}});
}

extern "C" int64_t zeb_dft_mr_plan_size_estimate(int64_t* bytes, int64_t n, int64_t distance, int64_t stride,
                                                 int64_t count, int64_t parts) {
  // The fixed share for the root itself; the four children are added to it because they all live
  // in the plan's block together.
  int64_t sum = 3584;
  const int64_t st = walk_children(n, distance, stride, count, parts, [&](int64_t kind, int64_t extent, int64_t c) {
    int64_t b = 0;
    const int64_t s = kind == 2 ? zeb_dft_mr_ip_node_plan_bytes(&b, n, extent, stride, distance, c)
                                : zeb_dft_mr_direct_plan_bytes(&b, n);
    sum += b;
    return s;
  });
  if (st != 0) return st;
  *bytes = sum;
  return 0;
}

extern "C" int64_t zeb_dft_mr_work_size_estimate(int64_t* bytes, int64_t n, int64_t distance, int64_t stride,
                                                 int64_t count, int64_t parts) {
  int64_t most = 0;
  const int64_t st = walk_children(n, distance, stride, count, parts, [&](int64_t kind, int64_t extent, int64_t c) {
    int64_t b = 0;
    const int64_t s = kind == 2 ? zeb_dft_mr_ip_node_work_bytes(&b, n, extent, stride, distance, c)
                                : zeb_dft_mr_direct_work_bytes(&b, n);
    // The greatest need is kept, not the sum: needs of 0, 0, 1792 and 1792 give 1792. Execution
    // bounds its work arena by this figure.
    if (b > most) most = b;
    return s;
  });
  if (st != 0) return st;
  *bytes = most;
  return 0;
}
