/* Internals of the message printer, exposed for tests. */
#ifndef ZEB_SERVICE_MESSAGES_H
#define ZEB_SERVICE_MESSAGES_H

#include <stdarg.h>
#include <stddef.h>
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/* Prints `text` as message `number` would be printed: formatted with the
 * arguments when argc > 0, literally otherwise; a result longer than 512
 * characters prints the overflow report and exits with code 8. */
void zeb_serv_print_text(int32_t number, const char* text, int32_t argc, va_list args);

/* The translation of message `number` from the per-locale resource object,
 * without its closing CR LF and cut to 1023 characters, in `buffer`; null
 * when there is none.  The first call loads the object, once per process. */
enum { ZEB_SERV_RESOURCE_TEXT_BUFFER = 1024 };
const char* zeb_serv_message_resource_text(int32_t number,
                                           char buffer[ZEB_SERV_RESOURCE_TEXT_BUFFER]);

/* The directory name of a locale: its name up to the codeset or modifier
 * ("en_US.UTF-8@euro" gives "en_US").  Returns 0, writing nothing, when the
 * name gives none (empty, a path, or longer than size - 1). */
int32_t zeb_serv_message_locale_directory(const char* locale, char* out, size_t size);

/* Test seam: the directory that holds the locale directories, in place of
 * the library's own directory (null restores it).  Only the first load
 * reads it. */
void zeb_serv_message_set_resource_base(const char* directory);

#ifdef __cplusplus
}
#endif

#endif
