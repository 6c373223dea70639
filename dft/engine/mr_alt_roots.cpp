// The other tops of a plan tree: the out-of-place root (the in-place root's
// strategies and parts over separate input and output arrays) and the two
// single-call nodes, which run a whole batch in one call through one child
// for aligned data and one for the rest.  Both directions share the selects
// and executes; the classes, constructors and commits pick the children of
// their own direction.  A child of kind 0 or 1 is a direct-kernel node run
// through its kernel field, of kind 2 a decomposed node of instance b;
// unaligned data always runs through a decomposed node of instance a.
#include "dft/engine/mr_direct.h"
#include "dft/engine/mr_nodes.h"

namespace {

using DirectConstruct = zeb_dft_mr_direct_node* (*)(void*, zeb_dft_arena*, int64_t, int64_t, int64_t, int64_t,
                                                    int64_t);
// [direction][kind]: kind 0 strided, 1 contiguous.
constexpr DirectConstruct kDirect[2][2] = {
    {zeb_dft_mr_direct_strided_construct_fwd, zeb_dft_mr_direct_contig_construct_fwd},
    {zeb_dft_mr_direct_strided_construct_bwd, zeb_dft_mr_direct_contig_construct_bwd}};

// Both indexes go into the table unchecked: kind must be 0 or 1 and backward 0 or 1. A null from
// the constructor is passed on for add_child to test.
void* make_direct(int kind, int backward, void* memory, zeb_dft_arena* arena, int64_t n, int64_t in_extent,
                  int64_t in_step, int64_t out_extent, int64_t out_step) {
  return kDirect[backward][kind](memory, arena, n, in_extent, in_step, out_extent, out_step);
}

// The layout of one array as the child constructors take it: its extent, the step between the
// elements of a transform and the step between transforms.
struct Side {
  int64_t extent, stride, distance;
};

// What every child of one node is built from.
struct Shape {
  // 0 for forward, 1 for backward; used directly as the first index of the constructor tables.
  int backward;
  int64_t n;
  Side in, out;
  bool oop;  // out-of-place decomposed children (else in place, from `in`)
};

// Asks for the shape of the whole batch as a single part, so the two part counts are of no use
// here and only the extent is kept.
Side side(int64_t n, int64_t distance, int64_t stride, int64_t count) {
  int64_t q = 0, last = 0, extent = 0;
  zeb_dft_mr_root_shape(n, distance, stride, count, 1, &q, &last, &extent);
  return {extent, stride, distance};
}

using OopConstruct = zeb_dft_mr_oop_node* (*)(void*, zeb_dft_arena*, int64_t, int64_t, int64_t, int64_t, int64_t,
                                              int64_t, int64_t, int64_t);
using IpConstruct = zeb_dft_mr_ip_node* (*)(void*, zeb_dft_arena*, int64_t, int64_t, int64_t, int64_t, int64_t);
// Indexed [direction][instance], instance a at 0 and b at 1. add_child forms the second index as
// kind == 2, so kind 2 picks b and kind 3 picks a.
constexpr OopConstruct kOop[2][2] = {{zeb_dft_mr_oop_a_construct_fwd, zeb_dft_mr_oop_b_construct_fwd},
                                     {zeb_dft_mr_oop_a_construct_bwd, zeb_dft_mr_oop_b_construct_bwd}};
constexpr IpConstruct kIp[2][2] = {{zeb_dft_mr_ip_a_construct_fwd, zeb_dft_mr_ip_b_construct_fwd},
                                   {zeb_dft_mr_ip_a_construct_bwd, zeb_dft_mr_ip_b_construct_bwd}};

// One child into its list: reserve the entry, take a piece, construct (kind
// 0 or 1 direct, 2 decomposed b, 3 decomposed a), join the chain, store,
// select, commit.  0 or 7; what was built stays for the destroy.
int64_t add_child(zeb_dft_arena* arena, zeb_dft_arena_chain* chain, zeb_dft_arena_table* list, const Shape& s,
                  int kind, int64_t count) {
  if (zeb_dft_arena_table_take(list, 1) != 0) return 7;
  void* memory = zeb_dft_mr_take_piece(arena);
  void* child = nullptr;
  if (kind < 2) {
    // The direct constructors take one step for each side, the one their admission rule leaves
    // open. first_kind admits the strided kernel with distance 1, so it needs the stride; it
    // admits the contiguous kernel with stride 1, so it needs the distance.
    const int64_t in_step = kind == 0 ? s.in.stride : s.in.distance, out_step = kind == 0 ? s.out.stride : s.out.distance;
    child = make_direct(kind, s.backward, memory, arena, s.n, s.in.extent, in_step, s.out.extent, out_step);
  } else if (s.oop) {
    // Unlike a direct node, a decomposed one is told how many transforms it will run, so the
    // regular and the last part of a root need children of their own.
    child = kOop[s.backward][kind == 2](memory, arena, s.n, s.in.extent, s.in.stride, s.in.distance, count,
                                        s.out.extent, s.out.stride, s.out.distance);
  } else {
    child = kIp[s.backward][kind == 2](memory, arena, s.n, s.in.extent, s.in.stride, s.in.distance, count);
  }
  // The child joins the chain before its select and commit run, so a failure in either still
  // leaves it where the destroy finds it.
  if (!child || zeb_dft_mr_adopt(arena, chain, child) != 0) return 7;
  // A list holds a single child, and the executes read entry 0 without looking at a length.
  list->entries[0] = child;
  // The class record pointer is the first word of a child whatever its type, so select and commit
  // can be reached without knowing which constructor made it.
  const auto* cls = *static_cast<const zeb_dft_mr_class_record* const*>(child);
  // Select has to come first: it makes the choice that commit builds from. Commit is skipped when
  // select fails, and any non-zero status of either becomes 7.
  return cls->select(child) != 0 || cls->commit(child) != 0 ? 7 : 0;
}

// Tests for a 16-byte boundary, the alignment that aligned SSE loads and stores need.
bool aligned(const void* p) { return (reinterpret_cast<uintptr_t>(p) & 15) == 0; }

// A child of the out-of-place classes in the kernel form or the execute
// form; both take the same arguments.
int64_t run_oop(const void* child, bool kernel_form, double* out, const double* in, zeb_dft_arena* work,
                int64_t in_first, int64_t count, int64_t out_first) {
  // The flag decides which type the pointer is cast to and nothing checks it, so a caller may set
  // it only for a child built with kind 0 or 1.
  if (kernel_form) {
    const auto* d = static_cast<const zeb_dft_mr_direct_node*>(child);
    return d->kernel(d, out, in, work, in_first, count, out_first);
  }
  const auto* node = static_cast<const zeb_dft_mr_oop_node*>(child);
  return node->execute(node, out, in, work, in_first, count, out_first);
}

// The two flags say whether the aligned regular child and the aligned last child are direct nodes.
// They must agree with the strategy the children were committed under, which is why the select
// sets the execute pointer together with the strategy.
template <bool RegularKernel, bool LastKernel>
int64_t oop_root_execute(const zeb_dft_mr_oop_root_node* root, double* out, const double* in, int64_t parts,
                         int64_t part_index, zeb_dft_arena* work) {
  const bool both = aligned(out) && aligned(in);
  // Lists 0 and 1 hold the regular and the last child for aligned data, lists 2 and 3 the same
  // pair for the rest. One unaligned array is enough to move the whole call to the second pair.
  const zeb_dft_arena_table* const* lists = root->lists + (both ? 0 : 2);
  const void* regular = lists[0]->entries[0];
  const void* last = lists[1]->entries[0];
  // The last part takes the remainder. With count 10 and parts 4, q is 2 and rest is 2: parts 0 to
  // 2 run two transforms each, and part 3 starts at transform 6 and runs four. parts must not be
  // zero.
  const int64_t q = root->count / parts, rest = root->count % parts;
  // For a part_index from 0 to parts - 1 this runs at most once, as the next c is already past
  // parts - 2. The last part fails the test at once, and so does part 0 when parts is 1.
  for (int64_t c = part_index; c <= parts - 2; c += parts)
    if (int64_t st = run_oop(regular, both && RegularKernel, out, in, work, c * q * root->in_distance, q,
                             c * q * root->out_distance))
      return st;
  // With parts equal to 1 this is the whole batch: the offsets are 0 and q + rest is count.
  if (part_index == parts - 1)
    if (int64_t st = run_oop(last, both && LastKernel, out, in, work, (parts - 1) * q * root->in_distance, q + rest,
                             (parts - 1) * q * root->out_distance))
      return st;
  return 0;
}

// The in-place root's admission rules with every condition asked of both
// sides: kind 0 strided direct, 1 contiguous direct, 2 decomposed.
int64_t first_kind(int64_t n, int64_t in_distance, int64_t in_stride, int64_t out_distance, int64_t out_stride) {
  // A length without a direct kernel fails both tests below and ends as kind 2, whatever the
  // layout.
  const bool direct = zeb_dft_mr_length_is_direct(n) != 0;
  // Tested before the contiguous rule because a layout can meet both: with stride 1 and distance 1
  // on both sides, a direct length above 16 becomes kind 0, while length 16 falls through to kind
  // 1.
  if (direct && n > 16 && in_stride <= 32 && out_stride <= 32 && in_distance == 1 && out_distance == 1) return 0;
  if (direct && in_stride == 1 && out_stride == 1) return 1;
  return 2;
}

// Builds the four children in list order. A failure leaves those already built in the chain and
// returns 7.
int64_t oop_root_commit(zeb_dft_mr_oop_root_node* root, int backward) {
  // The constructor leaves the strategy at 0, so a commit without a select before it stops here.
  if (root->strategy < 1 || root->strategy > 9) return 7;
  int64_t q = 0, last = 0, in_extent = 0, out_extent = 0;
  // Called once for each side because the extents differ. Count and parts are the same in both
  // calls, so the second writing of q and last serves both sides.
  zeb_dft_mr_root_shape(root->n, root->in_distance, root->in_stride, root->count, root->parts, &q, &last, &in_extent);
  zeb_dft_mr_root_shape(root->n, root->out_distance, root->out_stride, root->count, root->parts, &q, &last,
                        &out_extent);
  const Shape s = {backward, root->n, {in_extent, root->in_stride, root->in_distance},
                   {out_extent, root->out_stride, root->out_distance}, true};
  // The strategy packs two kinds in base 3, regular part first: strategy 6 gives 5 / 3 = 1 and 5 %
  // 3 = 2, a contiguous direct regular child and a decomposed last one. The two children for
  // unaligned data are of kind 3 under every strategy.
  const int kinds[4] = {static_cast<int>((root->strategy - 1) / 3), static_cast<int>((root->strategy - 1) % 3), 3, 3};
  // Same order as the lists: regular and last for aligned data, then regular and last for the
  // rest.
  const int64_t counts[4] = {q, last, q, last};
  for (int i = 0; i < 4; ++i)
    if (add_child(root->arena, root->chain, root->lists[i], s, kinds[i], counts[i]) != 0) return 7;
  return 0;
}

// A single-call node's two children for its whole count: the aligned one
// of kind mode - 1 first, then the unaligned decomposed one.
template <class Node>
int64_t single_commit(Node* node, const Shape& s) {
  // Mode is 0 until select has run, so this also catches a commit that comes too early.
  if (node->mode < 1 || node->mode > 3) return 7;
  // Mode is the kind plus one, so modes 1 and 2 build a direct child and mode 3 a decomposed child
  // of instance b.
  if (add_child(node->arena, node->chain, node->aligned, s, static_cast<int>(node->mode - 1), node->count) != 0)
    return 7;
  return add_child(node->arena, node->chain, node->unaligned, s, 3, node->count);
}

// One array serves as input and output, so the same side is given twice. A direct child reads both
// copies; the in-place decomposed ones are built from the input side alone.
int64_t single_ip_commit(void* p, int backward) {
  auto* node = static_cast<zeb_dft_mr_single_ip_node*>(p);
  const Side one = side(node->n, node->distance, node->stride, node->count);
  return single_commit(node, {backward, node->n, one, one, false});
}

// Here the two sides have strides and distances of their own, and the decomposed children are of
// the out-of-place classes.
int64_t single_oop_commit(void* p, int backward) {
  auto* node = static_cast<zeb_dft_mr_single_oop_node*>(p);
  return single_commit(node, {backward, node->n, side(node->n, node->in_distance, node->in_stride, node->count),
                              side(node->n, node->out_distance, node->out_stride, node->count), true});
}

// A node's containers, each in a piece of its own and in field order.
template <class Node>
Node* with_containers(Node* node, zeb_dft_arena_table** lists, int count) {
  // Stops at the first table that cannot be had. The caller then gets null, so a node that comes
  // back from its constructor has all its tables and its chain.
  for (int i = 0; i < count; ++i)
    if (!(lists[i] = zeb_dft_mr_new_table(node->arena))) return nullptr;
  return (node->chain = zeb_dft_mr_new_chain(node->arena)) ? node : nullptr;
}

// Fills the node with strategy 0 and no execute pointer, so it cannot run before select and
// commit. The direction is not stored in the node; it is known from the class record alone.
zeb_dft_mr_oop_root_node* oop_root(const zeb_dft_mr_class_record* cls, void* memory, zeb_dft_arena* arena, int64_t n,
                                   int64_t in_distance, int64_t in_stride, int64_t out_distance, int64_t out_stride,
                                   int64_t count, int64_t parts) {
  // A null piece gives a null node, so a caller can pass on the result of taking a piece without
  // testing it.
  if (!memory) return nullptr;
  auto* root = static_cast<zeb_dft_mr_oop_root_node*>(memory);
  *root = {cls, arena, {}, nullptr, nullptr, 0, out_distance, out_stride, n, count, parts, in_distance, in_stride};
  return with_containers(root, root->lists, 4);
}

zeb_dft_mr_single_ip_node* single_ip(const zeb_dft_mr_class_record* cls, void* memory, zeb_dft_arena* arena,
                                     int64_t n, int64_t distance, int64_t stride, int64_t count) {
  if (!memory) return nullptr;
  auto* node = static_cast<zeb_dft_mr_single_ip_node*>(memory);
  *node = {cls, arena, nullptr, nullptr, nullptr, nullptr, 0, distance, n, count, stride};
  // Fills two tables starting at the unaligned field, so the aligned field must stay directly
  // behind it in the struct.
  return with_containers(node, &node->unaligned, 2);
}

zeb_dft_mr_single_oop_node* single_oop(const zeb_dft_mr_class_record* cls, void* memory, zeb_dft_arena* arena,
                                       int64_t n, int64_t in_distance, int64_t in_stride, int64_t out_distance,
                                       int64_t out_stride, int64_t count) {
  if (!memory) return nullptr;
  auto* node = static_cast<zeb_dft_mr_single_oop_node*>(memory);
  *node = {cls, arena, nullptr, nullptr, nullptr, nullptr, 0, out_distance, out_stride, n, count, in_distance,
           in_stride};
  // Relies on the same field order as the in-place node: unaligned, then aligned.
  return with_containers(node, &node->unaligned, 2);
}

int64_t oop_root_commit_fwd_slot(void* root) { return zeb_dft_mr_oop_root_commit_fwd(root); }
int64_t oop_root_commit_bwd_slot(void* root) { return zeb_dft_mr_oop_root_commit_bwd(root); }

}  // namespace

// In each pair of records below only the commit differs, since the select looks at the layout and
// not at the direction.
extern "C" const zeb_dft_mr_class_record zeb_dft_mr_oop_root_class_fwd = {
    {128, zeb_dft_mr_root_destroy}, zeb_dft_mr_oop_root_select_strategy, oop_root_commit_fwd_slot};
extern "C" const zeb_dft_mr_class_record zeb_dft_mr_oop_root_class_bwd = {
    {128, zeb_dft_mr_root_destroy}, zeb_dft_mr_oop_root_select_strategy, oop_root_commit_bwd_slot};
extern "C" const zeb_dft_mr_class_record zeb_dft_mr_single_ip_class_fwd = {
    {88, zeb_dft_mr_node_destroy}, zeb_dft_mr_single_ip_select, zeb_dft_mr_single_ip_commit_fwd};
extern "C" const zeb_dft_mr_class_record zeb_dft_mr_single_ip_class_bwd = {
    {88, zeb_dft_mr_node_destroy}, zeb_dft_mr_single_ip_select, zeb_dft_mr_single_ip_commit_bwd};
extern "C" const zeb_dft_mr_class_record zeb_dft_mr_single_oop_class_fwd = {
    {104, zeb_dft_mr_node_destroy}, zeb_dft_mr_single_oop_select, zeb_dft_mr_single_oop_commit_fwd};
extern "C" const zeb_dft_mr_class_record zeb_dft_mr_single_oop_class_bwd = {
    {104, zeb_dft_mr_node_destroy}, zeb_dft_mr_single_oop_select, zeb_dft_mr_single_oop_commit_bwd};

// The constructors of a direction differ from those of the other only in the class record they
// hand over, and through it in the commit that will build the children.
#define ZEB_MR_ALT_CONSTRUCTORS(dir)                                                                                 \
  extern "C" zeb_dft_mr_oop_root_node* zeb_dft_mr_oop_root_construct_##dir(                                         \
      void* memory, zeb_dft_arena* arena, int64_t n, int64_t in_distance, int64_t in_stride, int64_t out_distance,  \
      int64_t out_stride, int64_t count, int64_t parts) {                                                            \
    return oop_root(&zeb_dft_mr_oop_root_class_##dir, memory, arena, n, in_distance, in_stride, out_distance,       \
                    out_stride, count, parts);                                                                       \
  }                                                                                                                  \
  extern "C" zeb_dft_mr_single_ip_node* zeb_dft_mr_single_ip_construct_##dir(                                       \
      void* memory, zeb_dft_arena* arena, int64_t n, int64_t distance, int64_t stride, int64_t count) {             \
    return single_ip(&zeb_dft_mr_single_ip_class_##dir, memory, arena, n, distance, stride, count);                 \
  }                                                                                                                  \
  extern "C" zeb_dft_mr_single_oop_node* zeb_dft_mr_single_oop_construct_##dir(                                     \
      void* memory, zeb_dft_arena* arena, int64_t n, int64_t in_distance, int64_t in_stride, int64_t out_distance,  \
      int64_t out_stride, int64_t count) {                                                                           \
    return single_oop(&zeb_dft_mr_single_oop_class_##dir, memory, arena, n, in_distance, in_stride, out_distance,   \
                      out_stride, count);                                                                            \
  }
ZEB_MR_ALT_CONSTRUCTORS(fwd)
ZEB_MR_ALT_CONSTRUCTORS(bwd)
#undef ZEB_MR_ALT_CONSTRUCTORS

extern "C" int64_t zeb_dft_mr_oop_root_select_strategy(void* p) {
  auto* root = static_cast<zeb_dft_mr_oop_root_node*>(p);
  const int64_t kind = first_kind(root->n, root->in_distance, root->in_stride, root->out_distance, root->out_stride);
  // 4 * kind + 1 is the packed form of the same kind twice: kind 1 gives 5, which the commit
  // unpacks as 4 / 3 = 1 and 4 % 3 = 1.
  root->strategy = 4 * kind + 1;  // 1, 5 or 9: the regular and the last part admit the same kind
  // Kinds 0 and 1 share an execute because both children are direct nodes called through their
  // kernel field, and the strided or contiguous choice is already inside that kernel.
  static constexpr zeb_dft_mr_oop_root_execute kExecute[3] = {zeb_dft_mr_oop_root_execute_s1245,
                                                              zeb_dft_mr_oop_root_execute_s1245,
                                                              zeb_dft_mr_oop_root_execute_s9};
  root->execute = kExecute[kind];
  return 0;
}

extern "C" int64_t zeb_dft_mr_oop_root_commit_fwd(void* root) {
  return oop_root_commit(static_cast<zeb_dft_mr_oop_root_node*>(root), 0);
}
extern "C" int64_t zeb_dft_mr_oop_root_commit_bwd(void* root) {
  return oop_root_commit(static_cast<zeb_dft_mr_oop_root_node*>(root), 1);
}

// The digits in these four names are the strategies each one fits. Strategy 9 unpacks to kinds 2
// and 2, so both aligned children go through their execute field.
extern "C" int64_t zeb_dft_mr_oop_root_execute_s9(const zeb_dft_mr_oop_root_node* root, double* out, const double* in,
                                                  int64_t parts, int64_t part_index, zeb_dft_arena* work) {
  return oop_root_execute<false, false>(root, out, in, parts, part_index, work);
}
// Strategies 3 and 6 pair a direct regular child with a decomposed last one.
extern "C" int64_t zeb_dft_mr_oop_root_execute_s36(const zeb_dft_mr_oop_root_node* root, double* out,
                                                   const double* in, int64_t parts, int64_t part_index,
                                                   zeb_dft_arena* work) {
  return oop_root_execute<true, false>(root, out, in, parts, part_index, work);
}
// Strategies 7 and 8 are the reverse: a decomposed regular child and a direct last one.
extern "C" int64_t zeb_dft_mr_oop_root_execute_s78(const zeb_dft_mr_oop_root_node* root, double* out,
                                                   const double* in, int64_t parts, int64_t part_index,
                                                   zeb_dft_arena* work) {
  return oop_root_execute<false, true>(root, out, in, parts, part_index, work);
}
// Strategies 1, 2, 4 and 5 are the pairs in which both kinds are below 2, so both aligned children
// are run by their kernels.
extern "C" int64_t zeb_dft_mr_oop_root_execute_s1245(const zeb_dft_mr_oop_root_node* root, double* out,
                                                     const double* in, int64_t parts, int64_t part_index,
                                                     zeb_dft_arena* work) {
  return oop_root_execute<true, true>(root, out, in, parts, part_index, work);
}

extern "C" int64_t zeb_dft_mr_single_ip_select(void* p) {
  auto* node = static_cast<zeb_dft_mr_single_ip_node*>(p);
  // The one array is asked about as both input and output. Adding 1 keeps mode 0 free to mean that
  // no select has run.
  node->mode = first_kind(node->n, node->distance, node->stride, node->distance, node->stride) + 1;
  node->execute = node->mode < 3 ? zeb_dft_mr_single_ip_execute_a : zeb_dft_mr_single_ip_execute_b;
  return 0;
}

extern "C" int64_t zeb_dft_mr_single_oop_select(void* p) {
  auto* node = static_cast<zeb_dft_mr_single_oop_node*>(p);
  node->mode = first_kind(node->n, node->in_distance, node->in_stride, node->out_distance, node->out_stride) + 1;
  // The letters are the other way round from the in-place node: here execute_b is the one that
  // calls a direct kernel and execute_a the one for two decomposed children.
  node->execute = node->mode < 3 ? zeb_dft_mr_single_oop_execute_b : zeb_dft_mr_single_oop_execute_a;
  return 0;
}

extern "C" int64_t zeb_dft_mr_single_ip_commit_fwd(void* node) { return single_ip_commit(node, 0); }
extern "C" int64_t zeb_dft_mr_single_ip_commit_bwd(void* node) { return single_ip_commit(node, 1); }
extern "C" int64_t zeb_dft_mr_single_oop_commit_fwd(void* node) { return single_oop_commit(node, 0); }
extern "C" int64_t zeb_dft_mr_single_oop_commit_bwd(void* node) { return single_oop_commit(node, 1); }

extern "C" int64_t zeb_dft_mr_single_ip_execute_a(const zeb_dft_mr_single_ip_node* node, double* data,
                                                  zeb_dft_arena* work) {
  // Modes 1 and 2 have a direct child for aligned data only, so the two branches cast to different
  // node types and must not be merged.
  if (aligned(data)) {
    const auto* d = static_cast<const zeb_dft_mr_direct_node*>(node->aligned->entries[0]);
    // The kernel takes separate output and input pointers; passing data for both makes it work in
    // place, from transform 0 over the whole count.
    return d->kernel(d, data, data, work, 0, node->count, 0);
  }
  const auto* child = static_cast<const zeb_dft_mr_ip_node*>(node->unaligned->entries[0]);
  return child->execute(child, data, work, 0, node->count);
}

extern "C" int64_t zeb_dft_mr_single_ip_execute_b(const zeb_dft_mr_single_ip_node* node, double* data,
                                                  zeb_dft_arena* work) {
  // In mode 3 both children are in-place decomposed nodes, so one cast fits either and alignment
  // only picks the instance.
  const auto* child = static_cast<const zeb_dft_mr_ip_node*>((aligned(data) ? node->aligned : node->unaligned)->entries[0]);
  return child->execute(child, data, work, 0, node->count);
}

extern "C" int64_t zeb_dft_mr_single_oop_execute_b(const zeb_dft_mr_single_oop_node* node, double* out,
                                                   const double* in, zeb_dft_arena* work) {
  const bool both = aligned(out) && aligned(in);
  // The flag that picks the child also picks the form of the call: the aligned child is a direct
  // node, the unaligned one is decomposed and has to go through its execute field.
  return run_oop((both ? node->aligned : node->unaligned)->entries[0], both, out, in, work, 0, node->count, 0);
}

extern "C" int64_t zeb_dft_mr_single_oop_execute_a(const zeb_dft_mr_single_oop_node* node, double* out,
                                                   const double* in, zeb_dft_arena* work) {
  const bool both = aligned(out) && aligned(in);
  // The form is fixed to execute because in mode 3 the aligned child is decomposed too; asking for
  // its kernel would read it as the wrong node type.
  return run_oop((both ? node->aligned : node->unaligned)->entries[0], false, out, in, work, 0, node->count, 0);
}
