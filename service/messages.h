/* Internals of the message printer, exposed for tests. */
#ifndef ZEB_SERVICE_MESSAGES_H
#define ZEB_SERVICE_MESSAGES_H

#include <stdarg.h>
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/* Prints `text` as message `number` would be printed: formatted with the
 * arguments when argc > 0, literally otherwise; a result longer than 512
 * characters prints the overflow report and exits with code 8. */
void zeb_serv_print_text(int32_t number, const char* text, int32_t argc, va_list args);

#ifdef __cplusplus
}
#endif

#endif
