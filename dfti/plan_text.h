/* The bounded text that plan descriptions are written into: every family's
 * describer appends to one caller buffer, which is never overrun and always
 * terminated, while the full length is still counted so that a caller can
 * tell a cut description from a whole one. */
#ifndef ZEB_DFTI_PLAN_TEXT_H
#define ZEB_DFTI_PLAN_TEXT_H

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

struct zeb_dft_algorithm;
struct dfti_descriptor;

typedef struct zeb_dft_text {
  char* buffer;   /* may be null when size is 0 */
  int64_t size;   /* bytes of buffer, terminator included */
  int64_t length; /* characters the whole text has, written or not */
  /* When set, told of every descriptor slot the description resolves: the
   * row found for it (null for an unregistered pointer) and its class. */
  void (*on_row)(void* context, const struct dfti_descriptor* d, int32_t slot, const struct zeb_dft_algorithm* row,
                 int32_t cls);
  void* context;
} zeb_dft_text;

/* A text over buffer[0 .. size), emptied (and terminated when size > 0). */
zeb_dft_text zeb_dft_text_start(char* buffer, int64_t size);

/* Appends printf-style text, keeping what does not fit out of the buffer. */
void zeb_dft_text_add(zeb_dft_text* text, const char* format, ...) __attribute__((format(printf, 2, 3)));

#ifdef __cplusplus
}
#endif

#endif
