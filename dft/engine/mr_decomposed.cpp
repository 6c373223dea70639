// The decomposed nodes: in place (the root's children) and out of place
// (every decomposed node's sub-transform child).  A node of a codelet length
// runs the codelet; any other length takes one decimation-in-time step
// n = r m: m-point sub-transforms, then a radix-r twiddle stage.  The four
// classes of a shape share one select, one commit and the executes; the
// instance and direction pick the codelet tables and twiddle classes.
#include <string.h>

#include "dft/engine/mr_nodes.h"

namespace {

// Nodes, angle helpers, tables and chains each take one block of this size from the arena, so a
// release can give back kPiece without knowing what the block held. The temporary of an in-place
// step is rounded up to a multiple of it as well.
constexpr uint64_t kPiece = ZEB_MR_PIECE;

// Ties the two classes of one instance and direction to what they run. The codelet arrays are
// indexed by kernel index 1 to 19; instance and backward pick the twiddle class in build_step.
struct Family {
  const zeb_dft_mr_class_record* ip;
  const zeb_dft_mr_class_record* oop;
  const zeb_dft_mr_ip_execute* ip_codelets;
  const zeb_dft_mr_oop_execute* oop_codelets;
  int instance;  // 0 a, 1 b
  int backward;
};

// Indexed [instance][direction]. Both shapes share a row because an in-place node builds an
// out-of-place child of the same instance and direction.
const Family kFamilies[2][2] = {
    {{&zeb_dft_mr_ip_a_class_fwd, &zeb_dft_mr_oop_a_class_fwd, zeb_dft_mr_notw_ip_a_table[0],
      zeb_dft_mr_notw_oop_a_table[0], 0, 0},
     {&zeb_dft_mr_ip_a_class_bwd, &zeb_dft_mr_oop_a_class_bwd, zeb_dft_mr_notw_ip_a_table[1],
      zeb_dft_mr_notw_oop_a_table[1], 0, 1}},
    {{&zeb_dft_mr_ip_b_class_fwd, &zeb_dft_mr_oop_b_class_fwd, zeb_dft_mr_notw_ip_b_table[0],
      zeb_dft_mr_notw_oop_b_table[0], 1, 0},
     {&zeb_dft_mr_ip_b_class_bwd, &zeb_dft_mr_oop_b_class_bwd, zeb_dft_mr_notw_ip_b_table[1],
      zeb_dft_mr_notw_oop_b_table[1], 1, 1}},
};

// Recovers instance and direction from the address of the class record, since a node stores
// neither. A copied record would therefore not be recognised.
const Family& family_of(const zeb_dft_mr_class_record* cls) {
  for (const auto& inst : kFamilies)
    for (const Family& f : inst)
      if (f.ip == cls || f.oop == cls) return f;
  return kFamilies[0][0];  // not reached: every decomposed node has one of these records
}

// Stops at the first container it cannot take. The later pointers keep the null that begin wrote,
// which is how the destroy slot tells what there is to release.
template <class Node>
bool make_containers(Node* node, zeb_dft_arena* arena) {
  if (!(node->twiddle_children = zeb_dft_mr_new_table(arena))) return false;
  if (!(node->sub_children = zeb_dft_mr_new_table(arena))) return false;
  return (node->chain = zeb_dft_mr_new_chain(arena)) != nullptr;
}

// A node's first state: zeroed, its class and arena set.
template <class Node>
Node* begin(void* memory, const zeb_dft_mr_class_record* cls, zeb_dft_arena* arena) {
  auto* node = static_cast<Node*>(memory);
  memset(node, 0, sizeof *node);
  node->cls = cls;
  node->arena = arena;
  return node;
}

// A constructor that cannot take its containers gives back what it took and
// answers null.
template <class Node>
Node* finish_construct(Node* node, zeb_dft_arena* arena) {
  if (make_containers(node, arena)) return node;
  zeb_dft_mr_node_destroy(node);
  return nullptr;
}

// Records the layout only: kernel, execute and the radices stay zero until select. Null memory is
// answered with null, so a caller may pass the result of an arena take unchecked. When the
// containers fail, the block itself is still the caller's.
zeb_dft_mr_ip_node* ip_construct(const zeb_dft_mr_class_record* cls, void* memory, zeb_dft_arena* arena, int64_t n,
                                 int64_t extent, int64_t stride, int64_t distance, int64_t count) {
  if (!memory) return nullptr;
  auto* node = begin<zeb_dft_mr_ip_node>(memory, cls, arena);
  node->n = n;
  node->extent = extent;
  node->stride = stride;
  node->distance = distance;
  node->count = count;
  return finish_construct(node, arena);
}

// The out-of-place twin of ip_construct, with separate input and output layouts and one shared
// count. build_step calls it with the eight numbers of Step::sub in this parameter order.
zeb_dft_mr_oop_node* oop_construct(const zeb_dft_mr_class_record* cls, void* memory, zeb_dft_arena* arena,
                                   int64_t n, int64_t in_extent, int64_t in_stride, int64_t in_distance, int64_t count,
                                   int64_t out_extent, int64_t out_stride, int64_t out_distance) {
  if (!memory) return nullptr;
  auto* node = begin<zeb_dft_mr_oop_node>(memory, cls, arena);
  node->n = n;
  node->in_extent = in_extent;
  node->in_stride = in_stride;
  node->in_distance = in_distance;
  node->count = count;
  node->out_extent = out_extent;
  node->out_stride = out_stride;
  node->out_distance = out_distance;
  return finish_construct(node, arena);
}

// Stores the index and the execute entry; 7 when the length has no plan.
template <class Node, class Execute>
int64_t select_kernel(Node* node, int64_t k, const Execute* codelets, Execute single, Execute batch) {
  // The index is stored even when the length is refused. Index 0 falls through to the final 7.
  node->kernel = k;
  if (k >= 1 && k <= 19) {
    node->execute = codelets[k];
    return 0;
  }
  // Each form has its own radix field, and commit and execute read the one that matches the
  // kernel. For n = 100 both forms get radix 10: larger candidates have squares above 100, and 10
  // * 10 <= 100 with 100 % 10 == 0.
  if (k == 20) {
    node->execute = single;
    return zeb_dft_mr_first_radix(&node->radix_single, node->n) == 0 ? 0 : 7;
  }
  if (k == 21) {
    node->execute = batch;
    return zeb_dft_mr_first_radix(&node->radix_batch, node->n) == 0 ? 0 : 7;
  }
  return 7;
}

int64_t ip_select(void* p) {
  auto* node = static_cast<zeb_dft_mr_ip_node*>(p);
  const Family& f = family_of(node->cls);
  const int64_t k = zeb_dft_mr_classify_ip(node->n, node->extent, node->stride, node->distance, node->count);
  // Only the decomposed forms need this check, because they copy through a temporary sized by
  // extent. With n = 100, stride 1, distance 100 and count 8 the span is 7 * 100 + 99 + 1 = 800
  // elements, so an extent of 799 is refused.
  if (k >= 20 && !zeb_dft_mr_layout_fits(node->n, node->extent, node->stride, node->distance, node->count)) {
    node->kernel = k;
    return 7;
  }
  return select_kernel(node, k, f.ip_codelets, &zeb_dft_mr_ip_execute_single, &zeb_dft_mr_ip_execute_batch);
}

// There is no layout check here: an out-of-place step puts its sub-transforms straight into the
// output and twiddles them there, so no temporary has to cover the span.
int64_t oop_select(void* p) {
  auto* node = static_cast<zeb_dft_mr_oop_node*>(p);
  const Family& f = family_of(node->cls);
  const int64_t k = zeb_dft_mr_classify_oop(node->n, node->in_extent, node->in_stride, node->in_distance,
                                            node->count, node->out_extent, node->out_stride, node->out_distance);
  return select_kernel(node, k, f.oop_codelets, &zeb_dft_mr_oop_execute_single, &zeb_dft_mr_oop_execute_batch);
}

// What a step builds, whichever shape owns it.
struct Step {
  // The kernel index (20 or 21), the radix and the full length of the step.
  int64_t k, r, n;
  int placement_oop;  // the twiddle node's placement: out of place under an in-place node
  // Layout of the twiddle stage in complex elements. element_stride separates the r inputs of one
  // butterfly; step separates neighbouring butterflies in the loop form and neighbouring
  // transforms in the row form. The out_ fields are read only when placement_oop is set.
  int64_t extent, element_stride, step, out_extent, out_element_stride, out_step;
  // Arguments for oop_construct from n onwards: length, input extent, stride and distance, count,
  // then output extent, stride and distance.
  int64_t sub[8];
};

// The angle helper, the twiddle node with its table and the committed
// sub-node, in this order, each joining the node's chain before anything
// can fail below it.
template <class Node>
int64_t build_step(Node* node, const Family& f, const Step& s) {
  zeb_dft_arena* arena = node->arena;
  if (zeb_dft_arena_table_take(node->twiddle_children, 1) != 0) return 7;
  auto* tw = static_cast<zeb_dft_mr_tw_node*>(zeb_dft_mr_take_piece(arena));
  auto* helper = static_cast<zeb_dft_mr_angle_helper*>(zeb_dft_mr_take_piece(arena));
  if (!tw || !helper) return 7;
  // Kernel 21 takes the row form, which applies one twiddle index to a whole row of transforms.
  // Kernel 20 takes the loop form, which walks all butterflies of one transform.
  const int row = s.k == 21;
  *helper = {row ? &zeb_dft_mr_angle_row_class : &zeb_dft_mr_angle_loop_class, arena, s.r, s.n};
  if (!zeb_dft_arena_chain_append(node->chain, helper)) return 7;
  const zeb_dft_mr_class_record* tw_classes = f.backward ? &zeb_dft_mr_tw_classes_bwd[0][0][0] : &zeb_dft_mr_tw_classes_fwd[0][0][0];
  // Flattens [placement][form][instance]. An out-of-place loop of instance b gives (1 * 2 + 0) * 2
  // + 1 = 5, and mr_describe.cpp names the families in this same order.
  tw->cls = &tw_classes[(s.placement_oop * 2 + row) * 2 + f.instance];
  tw->arena = arena;
  tw->radix = s.r;
  tw->extent = s.extent;
  tw->element_stride = s.element_stride;
  tw->step = s.step;
  // The number of butterflies, m = n / r; the division is exact because the first radix divides n.
  tw->rows = s.n / s.r;
  if (s.placement_oop) {
    tw->out_extent = s.out_extent;
    tw->out_element_stride = s.out_element_stride;
    tw->out_step = s.out_step;
    tw->oop_helper = helper;
  } else {
    tw->ip_helper = helper;
  }
  if (!(tw->chain = zeb_dft_mr_new_chain(arena))) return 7;
  if (!zeb_dft_arena_chain_append(node->chain, tw)) return 7;
  node->twiddle_children->entries[0] = tw;
  // Select has to come before commit, for the twiddle node as for the sub-node below.
  if (tw->cls->select(tw) != 0) return 7;
  if (tw->cls->commit(tw) != 0) return 7;

  if (zeb_dft_arena_table_take(node->sub_children, 1) != 0) return 7;
  // The child is out of place under both shapes, so the in-place class occurs only at the top of a
  // tree.
  zeb_dft_mr_oop_node* sub = oop_construct(f.oop, zeb_dft_mr_take_piece(arena), arena, s.sub[0], s.sub[1], s.sub[2],
                                           s.sub[3], s.sub[4], s.sub[5], s.sub[6], s.sub[7]);
  // A failed adopt has already destroyed the child and given back its block, so nothing is left to
  // undo here.
  if (!sub || zeb_dft_mr_adopt(arena, node->chain, sub) != 0) return 7;
  node->sub_children->entries[0] = sub;
  // A length can pass its own select and still fail here. 34 splits into 2 x 17, but 17 has
  // neither a codelet nor a usable factor, so the child's select answers 7 and the whole commit
  // fails.
  if (oop_select(sub) != 0) return 7;
  // The commit slot leads back to oop_commit, so the tree is built by recursion until a codelet
  // length is reached: 10000 becomes 25 x 400, then 400 becomes 20 x 20, and 20 is a codelet.
  return sub->cls->commit(sub) != 0 ? 7 : 0;
}

// Builds the children of an in-place step; a codelet node has none. It must follow a successful
// select, because it divides by the radix that select stored.
int64_t ip_commit(void* p) {
  auto* node = static_cast<zeb_dft_mr_ip_node*>(p);
  const int64_t k = node->kernel;
  if (k >= 1 && k <= 19) return 0;
  if (k != 20 && k != 21) return 7;
  const int64_t r = k == 20 ? node->radix_single : node->radix_batch, n = node->n, s = node->stride;
  // Here e is the distance between the r inputs of a butterfly after the sub-transforms have run.
  // For n = 100, r = 10 and s = 1, both m and e are 10.
  const int64_t m = n / r, e = s * n / r, step = k == 20 ? s : node->distance;
  // Placement 1: the sub-transforms go from data to the temporary and the twiddle stage brings
  // them back. Both sides use the same strides because the temporary mirrors the data.
  Step st = {k, r, n, 1, node->extent, e, step, node->extent, e, step, {}};
  // One transform at a time: the child's batch is the r interleaved subsequences. With n = 100, r
  // = 10 and s = 1 it reads every 10th element, starts its inputs 1 apart and writes its outputs
  // contiguously, 10 apart.
  const int64_t sub20[8] = {m, node->extent, r * s, s, r, node->extent, s, n * s / r};
  // All transforms together: the child's batch is the caller's batch, and the execute calls it
  // once per subsequence. With n = 100, r = 10, stride 16, distance 1 and count 16 it reads at
  // stride 160, writes at stride 16 and keeps distance 1.
  const int64_t sub21[8] = {m, node->extent, r * s, node->distance, node->count, node->extent, s, node->distance};
  memcpy(st.sub, k == 20 ? sub20 : sub21, sizeof st.sub);
  return build_step(node, family_of(node->cls), st);
}

// Same split as ip_commit, with reads following the input layout and everything after them the
// output layout. It also relies on the radix that select stored.
int64_t oop_commit(void* p) {
  auto* node = static_cast<zeb_dft_mr_oop_node*>(p);
  const int64_t k = node->kernel;
  if (k >= 1 && k <= 19) return 0;
  if (k != 20 && k != 21) return 7;
  const int64_t r = k == 20 ? node->radix_single : node->radix_batch, n = node->n;
  const int64_t m = n / r, so = node->out_stride, e = so * n / r, step = k == 20 ? so : node->out_distance;
  // Placement 0: the twiddle stage works inside the output, so the three out_ fields stay zero and
  // build_step does not copy them.
  Step st = {k, r, n, 0, node->out_extent, e, step, 0, 0, 0, {}};
  const int64_t sub20[8] = {m, node->in_extent, r * node->in_stride, node->in_stride, r, node->out_extent, so, m * so};
  const int64_t sub21[8] = {m,           node->in_extent,  r * node->in_stride, node->in_distance,
                            node->count, node->out_extent, so,                  node->out_distance};
  memcpy(st.sub, k == 20 ? sub20 : sub21, sizeof st.sub);
  return build_step(node, family_of(node->cls), st);
}

// Valid only for a committed step, since entry 0 is filled by build_step.
const zeb_dft_mr_tw_node* twiddle_child(const zeb_dft_arena_table* t) {
  return static_cast<const zeb_dft_mr_tw_node*>(t->entries[0]);
}
const zeb_dft_mr_oop_node* sub_child(const zeb_dft_arena_table* t) {
  return static_cast<const zeb_dft_mr_oop_node*>(t->entries[0]);
}

// The temporary of an in-place step: it mirrors the data, element i of the
// data at element i of the temporary, from the lowest index the call
// touches, so negative strides and distances stay inside it.  Null when the
// call's span is wider than the extent the work area was sized for.
double* take_mirror(const zeb_dft_mr_ip_node* node, zeb_dft_arena* work, int64_t first, int64_t count,
                    uint64_t* bytes) {
  *bytes = (uint64_t)(16 * node->extent + kPiece - 1) / kPiece * kPiece;
  // count is the number of transforms in this call, not the node's own, so a call that runs more
  // than the plan was made for is caught here, before anything is taken.
  if (!zeb_dft_mr_layout_fits(node->n, node->extent, node->stride, node->distance, count)) return nullptr;
  double* t = static_cast<double*>(zeb_dft_arena_take(work, *bytes));
  if (!t) return nullptr;
  // The lowest index touched. A negative distance reaches it in the last transform and a negative
  // stride in the last element, so each adds its full reach; positive ones add nothing.
  const int64_t low = first + (node->distance < 0 && count > 1 ? (count - 1) * node->distance : 0) +
                      (node->stride < 0 ? (node->n - 1) * node->stride : 0);
  // Shifts the base so that callers use the data's own indices. With first = 0, one transform, n =
  // 100 and stride -1, low is -99 and the result is t + 198, which puts element -99 at the start
  // of the block.
  return t - 2 * low;
}

}  // namespace

// Generates the two class records, the constructors and the named select and commit entries for
// one instance and direction. All of them forward to the shared functions above; only the record's
// address tells the variants apart, and family_of reads it back.
#define ZEB_MR_MEMBERS(inst, dir)                                                                                 \
  extern "C" const zeb_dft_mr_class_record zeb_dft_mr_ip_##inst##_class_##dir = {                                 \
      {112, zeb_dft_mr_node_destroy}, ip_select, ip_commit};                                                      \
  extern "C" const zeb_dft_mr_class_record zeb_dft_mr_oop_##inst##_class_##dir = {                                \
      {136, zeb_dft_mr_node_destroy}, oop_select, oop_commit};                                                    \
  extern "C" zeb_dft_mr_ip_node* zeb_dft_mr_ip_##inst##_construct_##dir(                                          \
      void* memory, zeb_dft_arena* arena, int64_t n, int64_t extent, int64_t stride, int64_t distance,            \
      int64_t count) {                                                                                            \
    return ip_construct(&zeb_dft_mr_ip_##inst##_class_##dir, memory, arena, n, extent, stride, distance, count);  \
  }                                                                                                               \
  extern "C" zeb_dft_mr_oop_node* zeb_dft_mr_oop_##inst##_construct_##dir(                                        \
      void* memory, zeb_dft_arena* arena, int64_t n, int64_t in_extent, int64_t in_stride, int64_t in_distance,  \
      int64_t count, int64_t out_extent, int64_t out_stride, int64_t out_distance) {                              \
    return oop_construct(&zeb_dft_mr_oop_##inst##_class_##dir, memory, arena, n, in_extent, in_stride,            \
                         in_distance, count, out_extent, out_stride, out_distance);                               \
  }                                                                                                               \
  extern "C" int64_t zeb_dft_mr_ip_##inst##_select_##dir(void* node) { return ip_select(node); }                 \
  extern "C" int64_t zeb_dft_mr_ip_##inst##_commit_##dir(void* node) { return ip_commit(node); }                 \
  extern "C" int64_t zeb_dft_mr_oop_##inst##_select_##dir(void* node) { return oop_select(node); }               \
  extern "C" int64_t zeb_dft_mr_oop_##inst##_commit_##dir(void* node) { return oop_commit(node); }
// Two instances by two directions, matching the four rows of kFamilies. A further variant needs a
// row there too, or family_of would answer with the first row.
ZEB_MR_MEMBERS(a, fwd)
ZEB_MR_MEMBERS(a, bwd)
ZEB_MR_MEMBERS(b, fwd)
ZEB_MR_MEMBERS(b, bwd)
#undef ZEB_MR_MEMBERS

extern "C" void* zeb_dft_mr_take_piece(zeb_dft_arena* arena) {
  // Zeroed so that a node or helper starts with null pointers; null is passed on when the arena
  // has no room.
  void* p = zeb_dft_arena_take(arena, kPiece);
  if (p) memset(p, 0, kPiece);
  return p;
}

// The table's record lives in its own block, so the caller gets either an initialised table or
// null.
extern "C" zeb_dft_arena_table* zeb_dft_mr_new_table(zeb_dft_arena* arena) {
  void* p = zeb_dft_arena_take(arena, kPiece);
  return p ? zeb_dft_arena_table_init(static_cast<zeb_dft_arena_table*>(p), arena, kPiece) : nullptr;
}

extern "C" zeb_dft_arena_chain* zeb_dft_mr_new_chain(zeb_dft_arena* arena) {
  void* p = zeb_dft_arena_take(arena, kPiece);
  return p ? zeb_dft_arena_chain_init(static_cast<zeb_dft_arena_chain*>(p), arena, kPiece) : nullptr;
}

// Accepts null because a half-built node has missing containers. The block goes back last, since
// the table's record lies inside it.
extern "C" void zeb_dft_mr_release_table(zeb_dft_arena* arena, zeb_dft_arena_table* table) {
  if (!table) return;
  zeb_dft_arena_table_release(table);
  zeb_dft_arena_give(arena, table, kPiece);
}

// The chain's contents go first, then its headers, and the block that holds the chain record last.
extern "C" void zeb_dft_mr_release_chain(zeb_dft_arena* arena, zeb_dft_arena_chain* chain) {
  if (!chain) return;
  zeb_dft_arena_chain_release_all(chain);
  zeb_dft_arena_chain_release_headers(chain);
  zeb_dft_arena_give(arena, chain, kPiece);
}

// Hands the child to the chain or disposes of it: on 7 it is already destroyed and its block
// returned, so the caller must not touch it. The child must be a decomposed node in a block of
// kPiece bytes.
extern "C" int64_t zeb_dft_mr_adopt(zeb_dft_arena* arena, zeb_dft_arena_chain* chain, void* child) {
  if (zeb_dft_arena_chain_append(chain, child)) return 0;
  zeb_dft_mr_node_destroy(child);
  zeb_dft_arena_give(arena, child, kPiece);
  return 7;
}

// Releases what the node holds but not the node's own block, which adopt gives back separately. It
// works on a partly built node because begin zeroed the container pointers. The pointers are not
// cleared afterwards, so it must run once per node.
extern "C" void zeb_dft_mr_node_destroy(void* p) {
  if (!p) return;
  // Both shapes begin with the same five fields.
  auto* node = static_cast<zeb_dft_mr_ip_node*>(p);
  zeb_dft_mr_release_table(node->arena, node->twiddle_children);
  zeb_dft_mr_release_table(node->arena, node->sub_children);
  zeb_dft_mr_release_chain(node->arena, node->chain);
}

// Finishes each transform before starting the next: r sub-transforms from data to the temporary,
// then the twiddle loop back into data. Nonzero status from either child ends the call at once.
extern "C" int64_t zeb_dft_mr_ip_execute_single(const zeb_dft_mr_ip_node* node, double* data, zeb_dft_arena* work,
                                                int64_t first, int64_t count) {
  uint64_t bytes = 0;
  double* t = take_mirror(node, work, first, count, &bytes);
  if (!t) return 7;
  const zeb_dft_mr_oop_node* sub = sub_child(node->sub_children);
  const zeb_dft_mr_tw_node* tw = twiddle_child(node->twiddle_children);
  const int64_t r = node->radix_single;
  for (int64_t j = 0; j < count; ++j) {
    const int64_t i = first + j * node->distance;
    // The index i serves for both input and output because the temporary is addressed with the
    // data's indices.
    if (int64_t st = sub->execute(sub, t, data, work, i, r, i)) return st;
    if (int64_t st = tw->codelet.oop_loop(tw, data, t, work, i, i)) return st;
  }
  zeb_dft_arena_give(work, t, bytes);
  return 0;
}

// Runs each stage over the whole batch before the next one starts. Data is only read in the first
// loop and only overwritten in the second.
extern "C" int64_t zeb_dft_mr_ip_execute_batch(const zeb_dft_mr_ip_node* node, double* data, zeb_dft_arena* work,
                                               int64_t first, int64_t count) {
  uint64_t bytes = 0;
  double* t = take_mirror(node, work, first, count, &bytes);
  if (!t) return 7;
  const zeb_dft_mr_oop_node* sub = sub_child(node->sub_children);
  const zeb_dft_mr_tw_node* tw = twiddle_child(node->twiddle_children);
  const int64_t r = node->radix_batch, n = node->n, s = node->stride;
  // Subsequence q starts q strides in and lands as a block of n / r elements. With n = 100, r = 10
  // and stride 16, q = 3 reads from first + 48 and writes from first + 480.
  for (int64_t q = 0; q < r; ++q)
    if (int64_t st = sub->execute(sub, t, data, work, first + q * s, count, first + q * n * s / r)) return st;
  // Butterfly j takes element j of every block, so all r sub-transforms must be complete. j also
  // goes to the codelet as the twiddle index.
  for (int64_t j = 0; j < n / r; ++j)
    if (int64_t st = tw->codelet.oop_row(tw, data, t, work, first + j * s, count, first + j * s, j)) return st;
  zeb_dft_arena_give(work, t, bytes);
  return 0;
}

// Needs no temporary of its own: the sub-transforms write to the output and the twiddle loop
// reworks it in place, leaving the input unwritten. work is just passed down to the children.
extern "C" int64_t zeb_dft_mr_oop_execute_single(const zeb_dft_mr_oop_node* node, double* out, const double* in,
                                                 zeb_dft_arena* work, int64_t in_first, int64_t count,
                                                 int64_t out_first) {
  const zeb_dft_mr_oop_node* sub = sub_child(node->sub_children);
  const zeb_dft_mr_tw_node* tw = twiddle_child(node->twiddle_children);
  for (int64_t t = 0; t < count; ++t) {
    const int64_t o = out_first + t * node->out_distance;
    if (int64_t st = sub->execute(sub, out, in, work, in_first + t * node->in_distance, node->radix_single, o))
      return st;
    if (int64_t st = tw->codelet.ip_loop(tw, out, work, o)) return st;
  }
  return 0;
}

// The batched order of the in-place version, with the output in the role of the temporary. A
// failing child leaves the output partly written.
extern "C" int64_t zeb_dft_mr_oop_execute_batch(const zeb_dft_mr_oop_node* node, double* out, const double* in,
                                                zeb_dft_arena* work, int64_t in_first, int64_t count,
                                                int64_t out_first) {
  const zeb_dft_mr_oop_node* sub = sub_child(node->sub_children);
  const zeb_dft_mr_tw_node* tw = twiddle_child(node->twiddle_children);
  const int64_t r = node->radix_batch, m = node->n / r;
  for (int64_t q = 0; q < r; ++q)
    if (int64_t st = sub->execute(sub, out, in, work, in_first + q * node->in_stride, count,
                                  out_first + q * m * node->out_stride))
      return st;
  // Starts only after all r blocks are in the output. For n = 100 and r = 10, row j combines
  // output elements j, j + 10, up to j + 90 of every transform.
  for (int64_t j = 0; j < m; ++j)
    if (int64_t st = tw->codelet.ip_row(tw, out, work, out_first + j * node->out_stride, count, j)) return st;
  return 0;
}
