// Freeing a two-factor plan serves every build: the sub-descriptors carry
// their own destroy functions.
#include "dft/large/big2f.h"
#include "service/service.h"

extern "C" void zeb_dft_big2f_plan_free(dfti_descriptor* d) {
  zeb_dft_big2f_plan_record* p = d->hook_data;
  if (!p) return;
  if (p->column_desc) p->column_desc->destroy(p->column_desc);
  // One object serves both phases when n1 == n2: destroy it once.
  if (p->row_desc && p->row_desc != p->column_desc) p->row_desc->destroy(p->row_desc);
  zeb_serv_free(p->chirp_table);
  zeb_serv_free(p);
  d->hook_data = nullptr;
}
