/* The complex register forms of the vocabulary, written once for both
 * widths: included inside namespace vec (vec128.h) and inside namespace
 * vec4 (vec256.h), after that namespace's pd, add, sub, flip and dup, so
 * that each width gets its own types and operations.  No include guard:
 * each vocabulary header includes it once.
 *   cx:    interleaved complex values in one register (one value in vec,
 *          two in vec4);
 *   parts: the values' real parts in one register and their imaginary
 *          parts in another (two values in vec, four in vec4). */
struct cx {
  pd v;
};
struct parts {
  pd re, im;
};
inline cx operator+(cx a, cx b) { return {add(a.v, b.v)}; }
inline cx operator-(cx a, cx b) { return {sub(a.v, b.v)}; }
inline parts operator+(parts a, parts b) { return {add(a.re, b.re), add(a.im, b.im)}; }
inline parts operator-(parts a, parts b) { return {sub(a.re, b.re), sub(a.im, b.im)}; }

/* rot(b) = -i b forward, +i b backward, and a + rot(b), a - rot(b) in the
 * parts form, where the rotation costs no instruction of its own in the
 * sums: x + (-y) and x - y have the same bits. */
template <bool fwd>
inline parts rot(parts b) {
  const pd m = dup(-0.0);
  if (fwd) return {b.im, flip(b.re, m)};
  return {flip(b.im, m), b.re};
}
template <bool fwd>
inline parts add_rot(parts a, parts b) {
  if (fwd) return {add(a.re, b.im), sub(a.im, b.re)};
  return {sub(a.re, b.im), add(a.im, b.re)};
}
template <bool fwd>
inline parts sub_rot(parts a, parts b) {
  if (fwd) return {sub(a.re, b.im), add(a.im, b.re)};
  return {add(a.re, b.im), sub(a.im, b.re)};
}
