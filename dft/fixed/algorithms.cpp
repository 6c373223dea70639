// The fixed-size family's registration table: the codelet tables of
// lengths 2 to 64.
#include "dft/fixed/c2c_codelets.h"
#include "dfti/plan_describe.h"

namespace {

#define ZEB_FIXED_TABLE(k, ...) ZEB_MAP_MEMBER(k, zeb_dft_c2c_codelet_table_fwd, __VA_ARGS__).entry,

}  // namespace

ZEB_DFT_ROW(zeb_dft_c2c_row_codelet) = {.name = "codelet", .slot = ZEB_DFT_SLOT_NODE,
    .table = {ZEB_FOR_EACH_CLASS(ZEB_FIXED_TABLE, ZEB_BUILD_SUFFIXES)}, .table_length = 63,
    .build = {ZEB_FOR_EACH_CLASS(ZEB_MAP_BUILD_NAME, ZEB_BUILD_SUFFIXES)}, .describe = zeb_dft_describe_by_name};

namespace {
constexpr const zeb_dft_algorithm* kRows[] = {&zeb_dft_c2c_row_codelet};
}  // namespace

ZEB_DFT_FAMILY(fixed, kRows)
