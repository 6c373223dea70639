// Compiled once per processor class: every operation of the build's vec4
// form (one 256-bit register in the AVX builds, two 128-bit registers in
// the others) against the same lanes computed one double at a time.
#include <cmath>
#include <cstdint>
#include <cstring>

#include "service/build/build.h"
#include "service/build/vec256.h"

// Loads the first four elements of three constant arrays into registers, applies each vector
// operation and compares the stored result with lanes built from plain double arithmetic. A table
// pairs the two computations for most operations, while the multiply-adds go through a template so
// that the plain and fused forms share one set of rows. The exported function at the end runs the
// table first and the multiply-adds second, adds up the mismatches and hands back one operation
// name for the failure message. The arrays are constant and the cases keep their scratch storage
// local, so no case depends on another having run.
ZEB_BUILD_NS_BEGIN
namespace {

using vec4::pd;

// Holds a register's contents in memory order: v[0] is the lane stored at the lowest address.
struct Lanes {
  double v[4];
};
// The unaligned store works for any address, so reading lanes back does not depend on the aligned
// store, which has a case of its own.
Lanes lanes(pd a) {
  alignas(32) Lanes l;
  vec4::stu(l.v, a);
  return l;
}
// Compares bits rather than values, because 0.0 == -0.0 is true and would hide a wrong sign. The
// struct is four doubles without padding, so memcmp sees nothing but the lanes.
bool same_bits(const Lanes& x, const Lanes& y) { return std::memcmp(x.v, y.v, sizeof x.v) == 0; }

// Inputs with rounding in every product and sum, a negative zero and a
// zero imaginary part, so that a lane computed another way shows.
alignas(32) const double kA[8] = {1.0 / 3.0, 0.0, -2.0 / 7.0, 5.0 / 11.0, 1e-300, -0.0, 3.0, 7.0 / 13.0};
// Set against kA this makes signed zeros in products: lane 1 is 0.0 * (-1/17) = -0.0 and lane 2 is
// (-2/7) * 0.0 = -0.0. Elements 4 to 7 are there for the load cases, which read past the first
// register.
alignas(32) const double kB[8] = {2.0 / 9.0, -1.0 / 17.0, 0.0, 4.0 / 3.0, -6.0 / 5.0, 1.0 / 19.0, -0.0, 9.0 / 7.0};
// Four elements are enough, since no case reads beyond c[3]; a load case at an offset into this
// array would need it lengthened.
alignas(32) const double kC[4] = {-1.0 / 23.0, 8.0 / 29.0, 1.0 / 31.0, -0.0};

// Takes lane 0 first, the same order as vec4::set, which the "set" case confirms.
Lanes of(double a, double b, double c, double d) { return Lanes{{a, b, c, d}}; }

// The table's lambdas must stay without captures, or they would not convert to these function
// pointers.
struct Case {
  const char* name;
  Lanes (*got)(pd a, pd b, pd c);
  // Receives whole arrays rather than registers, so an expected value can name elements past the
  // first four, as "ld" does with a[4] to a[7].
  Lanes (*want)(const double* a, const double* b, const double* c);
};

template <bool F>
double madd(double a, double b, double c) {
  // std::fma rounds once, after the sum; the other branch writes the product and the sum as
  // separate operations. The last bits can differ, so each form needs its own expected value.
  return F ? std::fma(a, b, c) : a * b + c;
}
template <bool F>
double msub(double a, double b, double c) {
  // Negating c is exact, so the fused form still rounds only once.
  return F ? std::fma(a, b, -c) : a * b - c;
}
template <bool F>
double nmadd(double a, double b, double c) {
  // Negating a gives c - a * b with a single rounding.
  return F ? std::fma(-a, b, c) : c - a * b;
}

// The multiply-adds of mul_add<F>, F fused: each lane against its double.
template <bool F>
int mul_add_faults(const double* a, const double* b, const double* c, const char** failed) {
  using M = vec4::mul_add<F>;
  const pd x = vec4::ldu(a), y = vec4::ldu(b), z = vec4::ldu(c);
  // The register result is computed while the table is built; the two function pointers give the
  // expected value for lanes 0 and 2 and for lanes 1 and 3.
  struct Row {
    const char* name;
    pd got;
    double (*even)(double, double, double);
    double (*odd)(double, double, double);
  };
  // The alternating forms differ by lane: maddsub subtracts c in even lanes and adds it in odd
  // ones. Here lane 0 is 1/3 * 2/9 + 1/23, as c[0] is negative, and lane 1 is 0.0 * (-1/17) +
  // 8/29. msubadd swaps the two functions.
  const Row rows[] = {{"madd", M::madd(x, y, z), madd<F>, madd<F>},
                      {"msub", M::msub(x, y, z), msub<F>, msub<F>},
                      {"nmadd", M::nmadd(x, y, z), nmadd<F>, nmadd<F>},
                      {"maddsub", M::maddsub(x, y, z), msub<F>, madd<F>},
                      {"msubadd", M::msubadd(x, y, z), madd<F>, msub<F>}};
  int faults = 0;
  for (const Row& r : rows) {
    const Lanes want = of(r.even(a[0], b[0], c[0]), r.odd(a[1], b[1], c[1]), r.even(a[2], b[2], c[2]),
                          r.odd(a[3], b[3], c[3]));
    // The increment sits behind &&, so it happens only on a mismatch, and the name is stored only
    // while the count is still zero.
    if (!same_bits(lanes(r.got), want) && faults++ == 0) *failed = r.name;
  }
  return faults;
}

// Expected values must be written with the operation's own arithmetic, as the sign of zero counts.
// In "conj_sub" lane 1 is 0.0 - 0.0 = 0.0, where -a[1] would give -0.0 and fail the comparison.
const Case kCases[] = {
    {"set", [](pd, pd, pd) { return lanes(vec4::set(1.5, -0.0, 2.5, 3.5)); },
     [](const double*, const double*, const double*) { return of(1.5, -0.0, 2.5, 3.5); }},
    {"dup", [](pd, pd, pd) { return lanes(vec4::dup(-0.25)); },
     [](const double*, const double*, const double*) { return of(-0.25, -0.25, -0.25, -0.25); }},
    {"zero", [](pd, pd, pd) { return lanes(vec4::zero()); },
     [](const double*, const double*, const double*) { return of(0.0, 0.0, 0.0, 0.0); }},
    {"add", [](pd a, pd b, pd) { return lanes(vec4::add(a, b)); },
     [](const double* a, const double* b, const double*) { return of(a[0] + b[0], a[1] + b[1], a[2] + b[2], a[3] + b[3]); }},
    {"sub", [](pd a, pd b, pd) { return lanes(vec4::sub(a, b)); },
     [](const double* a, const double* b, const double*) { return of(a[0] - b[0], a[1] - b[1], a[2] - b[2], a[3] - b[3]); }},
    {"mul", [](pd a, pd b, pd) { return lanes(vec4::mul(a, b)); },
     [](const double* a, const double* b, const double*) { return of(a[0] * b[0], a[1] * b[1], a[2] * b[2], a[3] * b[3]); }},
    {"addsub", [](pd a, pd b, pd) { return lanes(vec4::addsub(a, b)); },
     [](const double* a, const double* b, const double*) { return of(a[0] - b[0], a[1] + b[1], a[2] - b[2], a[3] + b[3]); }},
    {"swap", [](pd a, pd, pd) { return lanes(vec4::swap(a)); },
     [](const double* a, const double*, const double*) { return of(a[1], a[0], a[3], a[2]); }},
    {"flip", [](pd a, pd, pd) { return lanes(vec4::flip(a, vec4::set(-0.0, 0.0, 0.0, -0.0))); },
     [](const double* a, const double*, const double*) { return of(-a[0], a[1], a[2], -a[3]); }},
    {"dup_lo", [](pd a, pd, pd) { return lanes(vec4::dup_lo(a)); },
     [](const double* a, const double*, const double*) { return of(a[0], a[0], a[2], a[2]); }},
    {"dup_hi", [](pd a, pd, pd) { return lanes(vec4::dup_hi(a)); },
     [](const double* a, const double*, const double*) { return of(a[1], a[1], a[3], a[3]); }},
    {"conj_sub", [](pd a, pd, pd) { return lanes(vec4::conj_sub(a)); },
     [](const double* a, const double*, const double*) { return of(a[0], 0.0 - a[1], a[2], 0.0 - a[3]); }},
    {"mul_mi", [](pd a, pd, pd) { return lanes(vec4::mul_mi(a)); },
     [](const double* a, const double*, const double*) { return of(a[1], -a[0], a[3], -a[2]); }},
    {"mul_pi", [](pd a, pd, pd) { return lanes(vec4::mul_pi(a)); },
     [](const double* a, const double*, const double*) { return of(-a[1], a[0], -a[3], a[2]); }},
    {"lows", [](pd a, pd b, pd) { return lanes(vec4::lows(a, b)); },
     [](const double* a, const double* b, const double*) { return of(a[0], a[1], b[0], b[1]); }},
    {"highs", [](pd a, pd b, pd) { return lanes(vec4::highs(a, b)); },
     [](const double* a, const double* b, const double*) { return of(a[2], a[3], b[2], b[3]); }},
    {"lows_permuted", [](pd a, pd b, pd) { return lanes(vec4::lows_permuted(a, b)); },
     [](const double* a, const double* b, const double*) { return of(a[0], a[1], b[0], b[1]); }},
    {"highs_permuted", [](pd a, pd b, pd) { return lanes(vec4::highs_permuted(a, b)); },
     [](const double* a, const double* b, const double*) { return of(a[2], a[3], b[2], b[3]); }},
    {"evens", [](pd a, pd b, pd) { return lanes(vec4::evens(a, b)); },
     [](const double* a, const double* b, const double*) { return of(a[0], b[0], a[2], b[2]); }},
    {"odds", [](pd a, pd b, pd) { return lanes(vec4::odds(a, b)); },
     [](const double* a, const double* b, const double*) { return of(a[1], b[1], a[3], b[3]); }},
    {"halves", [](pd a, pd b, pd) { return lanes(vec4::join(vec4::hi_half(b), vec4::lo_half(a))); },
     [](const double* a, const double* b, const double*) { return of(b[2], b[3], a[0], a[1]); }},
    {"blend_low", [](pd a, pd b, pd) { return lanes(vec4::blend_low(a, b)); },
     [](const double* a, const double* b, const double*) { return of(b[0], b[1], a[2], a[3]); }},
    {"swap_halves", [](pd a, pd, pd) { return lanes(vec4::swap_halves(a)); },
     [](const double* a, const double*, const double*) { return of(a[2], a[3], a[0], a[1]); }},
    {"reverse", [](pd a, pd, pd) { return lanes(vec4::reverse(a)); },
     [](const double* a, const double*, const double*) { return of(a[3], a[2], a[1], a[0]); }},
    {"mirror", [](pd a, pd b, pd) { return lanes(vec4::mirror(a, b)); },
     [](const double* a, const double* b, const double*) { return of(b[0], a[3], a[2], a[1]); }},
    {"join<0,0>", [](pd a, pd b, pd) { return lanes(vec4::join<0, 0>(a, b)); },
     [](const double* a, const double* b, const double*) { return of(a[0], a[1], b[0], b[1]); }},
    {"join<0,1>", [](pd a, pd b, pd) { return lanes(vec4::join<0, 1>(a, b)); },
     [](const double* a, const double* b, const double*) { return of(a[0], a[1], b[2], b[3]); }},
    {"join<1,0>", [](pd a, pd b, pd) { return lanes(vec4::join<1, 0>(a, b)); },
     [](const double* a, const double* b, const double*) { return of(a[2], a[3], b[0], b[1]); }},
    {"join<1,1>", [](pd a, pd b, pd) { return lanes(vec4::join<1, 1>(a, b)); },
     [](const double* a, const double* b, const double*) { return of(a[2], a[3], b[2], b[3]); }},
    {"in_register", [](pd a, pd, pd) { return lanes(vec4::in_register(a)); },
     [](const double* a, const double*, const double*) { return of(a[0], a[1], a[2], a[3]); }},
    {"load_dup_each", [](pd, pd, pd) { return lanes(vec4::load_dup_each(kB + 1)); },
     [](const double*, const double* b, const double*) { return of(b[1], b[1], b[2], b[2]); }},
    {"ld", [](pd, pd, pd) { return lanes(vec4::ld(kA + 4)); },
     [](const double* a, const double*, const double*) { return of(a[4], a[5], a[6], a[7]); }},
    {"ldu", [](pd, pd, pd) { return lanes(vec4::ldu(kA + 1)); },
     [](const double* a, const double*, const double*) { return of(a[1], a[2], a[3], a[4]); }},
    {"AlignedQuads", [](pd, pd, pd) {
       // Both addresses are 32-byte aligned: t by its declaration, and kB + 4 because it lies 32
       // bytes into an aligned array.
       alignas(32) double t[4];
       vec4::AlignedQuads::st(t, vec4::AlignedQuads::ld(kB + 4));
       return Lanes{{t[0], t[1], t[2], t[3]}};
     },
     [](const double*, const double* b, const double*) { return of(b[4], b[5], b[6], b[7]); }},
    {"HalfQuads", [](pd, pd, pd) {
       // kB + 3 lies 24 bytes past a 32-byte boundary, so this load crosses the middle of the
       // array. Only t[1] to t[4] are read back.
       double t[6];
       vec4::HalfQuads::st(t + 1, vec4::HalfQuads::ld(kB + 3));
       return Lanes{{t[1], t[2], t[3], t[4]}};
     },
     [](const double*, const double* b, const double*) { return of(b[3], b[4], b[5], b[6]); }},
    {"st stu stream", [](pd a, pd b, pd) {
       // The stores overlap on purpose of the expected value: stu fills t[5] to t[8], then stream
       // replaces t[8] to t[11]. So t[8] ends as a[0], not b[3], and the order must stay. t + 8 is
       // 64 bytes in, which keeps the streaming store aligned.
       alignas(32) double t[12];
       vec4::st(t, a);
       vec4::stu(t + 5, b);
       vec4::stream(t + 8, a);
       return Lanes{{t[1], t[6], t[9], t[3] + t[8]}};
     },
     [](const double* a, const double* b, const double*) { return of(a[1], b[1], a[1], a[3] + a[0]); }},
    {"aligned32", [](pd, pd, pd) {
       alignas(32) double t[8];
       // The second pointers are 32 and 16 bytes into t and the last case starts 8 bytes in, so
       // only the first pair is aligned throughout, giving 1, 0, 0.
       return of(vec4::aligned32(t, t + 4), vec4::aligned32(t, t + 2), vec4::aligned32(t + 1, t), 0.0);
     },
     [](const double*, const double*, const double*) { return of(1.0, 0.0, 0.0, 0.0); }},
    {"transpose", [](pd a, pd b, pd c) {
       pd r0, r1, r2, r3;
       vec4::transpose(a, b, c, vec4::set(1.0, 2.0, 3.0, 4.0), r0, r1, r2, r3);
       const Lanes l1 = lanes(r1), l2 = lanes(r2), l3 = lanes(r3);
       // Takes one lane from each output, chosen so that each input row appears once: output i
       // holds column i, so r0 lane 2 is c[0], r1 lane 1 is b[1], r2 lane 3 is 3.0 from the
       // literal row and r3 lane 0 is a[3].
       return of(lanes(r0).v[2], l1.v[1], l2.v[3], l3.v[0]);
     },
     [](const double* a, const double* b, const double* c) { return of(c[0], b[1], 3.0, a[3]); }},
};

}  // namespace
// The entry point stays outside the namespace, since C linkage ignores namespaces when matching
// names; the suffix macro is what keeps the builds' functions apart.
ZEB_BUILD_NS_END

// The number of operations whose lanes differ from the doubles' (0 when all
// agree); the first one's name in *failed.
extern "C" int ZEB_SFX(zeb_test_vec4_faults)(const char** failed) {
  using namespace ZEB_BUILD_NS;
  // These registers hold elements 0 to 3, while the expected side gets the full arrays.
  const pd a = vec4::ldu(kA), b = vec4::ldu(kB), c = vec4::ldu(kC);
  int faults = 0;
  auto check = [&](const Case& k) {
    if (same_bits(k.got(a, b, c), k.want(kA, kB, kC))) return;
    if (faults++ == 0) *failed = k.name;
  };
  for (const Case& k : kCases) check(k);
  const char* mul_add_failed = "";
  int mul_add = mul_add_faults<false>(kA, kB, kC, &mul_add_failed);
  // The fused forms exist in the FMA build only (kFma there).
  if constexpr (vec::kFma) mul_add += mul_add_faults<vec::kFma>(kA, kB, kC, &mul_add_failed);
  // A name already stored by the table cases takes precedence over a multiply-add's.
  if (mul_add > 0 && faults == 0) *failed = mul_add_failed;
  // With no faults *failed is left unwritten, so a caller that prints it must set it beforehand.
  return faults + mul_add;
}
