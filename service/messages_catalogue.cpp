// The built-in message catalogue: one entry per number 0..1213.  Numbers this
// library never prints keep an empty text.
#include "service/service.h"

namespace {

// One row of the sparse table that build_catalogue spreads over the full catalogue. `number` is
// used directly as the index there, and since the catalogue is built at compile time, a number
// outside the array stops the build.
struct KnownText {
  int32_t number;
  int32_t kind;
  const char* text;
};

// Rows may stand in any order; of two with the same number the later wins. A text printed with
// arguments is a printf format, so 1213 needs one int.
constexpr KnownText kKnownTexts[] = {
    {0, ZEB_SERV_MSG_PLAIN, "\n"},
    {761, ZEB_SERV_MSG_NOTICE, "ZEB DFTI SUCCESS: No error"},
    {762, ZEB_SERV_MSG_ERROR, "ZEB DFTI ERROR: Not enough memory to allocate"},
    {763, ZEB_SERV_MSG_ERROR, "ZEB DFTI ERROR: Invalid configuration parameters"},
    {764, ZEB_SERV_MSG_ERROR, "ZEB DFTI ERROR: Inconsistent configuration parameters"},
    {765, ZEB_SERV_MSG_ERROR, "ZEB DFTI ERROR: Error in OpenMP"},
    {766, ZEB_SERV_MSG_ERROR, "ZEB DFTI ERROR: Descriptor is bad or corrupted"},
    {767, ZEB_SERV_MSG_ERROR, "ZEB DFTI ERROR: Not implemented"},
    {768, ZEB_SERV_MSG_ERROR, "ZEB DFTI ERROR: Internal error"},
    {769, ZEB_SERV_MSG_ERROR, "ZEB DFTI ERROR: Lack of DFTI_NUMBER_OF_USER_THREADS in descriptor"},
    {770, ZEB_SERV_MSG_ERROR,
     "ZEB DFTI ERROR: Size of one of transform dimensions exceeds 2^32 (32 bits)"},
    {771, ZEB_SERV_MSG_ERROR, "ZEB DFTI ERROR: Incorrect status"},
    {1213, ZEB_SERV_MSG_ERROR, "ZEB ERROR: CPU %d is not supported."},
};

// Entries without a text of their own; 4 and 5 are notices like 761.
constexpr int32_t default_kind(int32_t number) {
  return number == 4 || number == 5 ? ZEB_SERV_MSG_NOTICE : ZEB_SERV_MSG_ERROR;
}

// The defaults must go in first, because the second pass replaces whole entries: 5 stays a notice
// without text, while 761 gets its own kind and text.
constexpr zeb_serv_message_catalogue_t build_catalogue() {
  zeb_serv_message_catalogue_t c{};
  for (int32_t i = 0; i < ZEB_SERV_MESSAGE_COUNT; ++i) c.entry[i] = {i, default_kind(i), ""};
  for (const KnownText& k : kKnownTexts) c.entry[k.number] = {k.number, k.kind, k.text};
  return c;
}

}  // namespace

// A constexpr object would be local to this file; the extern "C" on the declaration itself gives
// it external linkage.
extern "C" constexpr zeb_serv_message_catalogue_t zeb_serv_message_catalogue = build_catalogue();
