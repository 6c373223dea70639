/* The pass sequence of the quad-split one-call transform of order k, in one
 * place for the kernel that runs it and the planner that lays out its
 * twiddles in the same order.  The first pass is radix-8 for orders 5 to 10
 * (radix-4 otherwise) and reads the input through the bit-reversal table;
 * every later pass combines 4 or 8 sub-transforms with twiddles.  From order
 * 11 on, the first passes after it run block by block over 1024 points so a
 * block stays in the first-level cache; their twiddles serve every block. */
#ifndef ZEB_DFT_POW2_QUAD_PLAN_H
#define ZEB_DFT_POW2_QUAD_PLAN_H

struct zeb_quad_passes {
  int first;      /* radix of the first pass */
  int count;      /* passes after the first, the last pass included */
  int in_block;   /* how many of them run inside 1024-point blocks */
  int radix[12];  /* their radices in the order they run */
};

/* Internal to each object that uses it: a copy the compiler keeps out of
 * line then belongs to no other build. */
static constexpr zeb_quad_passes zeb_quad_pass_plan(int k) {
  zeb_quad_passes p{};
  const bool odd = k % 2 != 0;
  if (k <= 10) {
    p.first = k >= 5 ? 8 : 4;
    int left = k - (p.first == 8 ? 3 : 2);  // bits still to combine
    while (left != 2) {
      if (left == 3) {  // a radix-8 last pass
        p.radix[p.count++] = 8;
        return p;
      }
      const int r = left == 4 ? 4 : 8;
      p.radix[p.count++] = r;
      left -= r == 4 ? 2 : 3;
    }
    p.radix[p.count++] = 4;
    return p;
  }
  p.first = 4;
  int done = 2, in_block_left = 8;  // bits combined; bits left inside a block
  while (in_block_left >= 2) {
    if (odd && (done == 2 || (in_block_left >= 3 && k != 11))) {
      p.radix[p.count++] = 8;
      done += 3;
      in_block_left -= 3;
    } else if (odd && k == 13 && in_block_left == 2) {
      break;
    } else {
      p.radix[p.count++] = 4;
      done += 2;
      in_block_left -= 2;
    }
  }
  p.in_block = p.count;
  while (k - done != 2) {
    const int r = !odd || k - done == 4 ? 4 : 8;
    p.radix[p.count++] = r;
    done += r == 4 ? 2 : 3;
  }
  p.radix[p.count++] = 4;
  return p;
}

#endif
