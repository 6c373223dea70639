/* A translation object for the printer's tests: one text per rule of what
 * counts as a translation.  Built a second time with ZEB_TEST_NO_LOOKUP, it
 * exports no lookup function at all. */
#include <stddef.h>
#include <stdint.h>
#include <string.h>

#ifdef ZEB_TEST_NO_LOOKUP
#define LOOKUP zeb_msg_lookup_misspelt
#else
#define LOOKUP zeb_msg_lookup
#endif

__attribute__((visibility("default"))) const char* LOOKUP(uint32_t id, uint32_t language) {
  static char too_long[1100 + 3];
  if (language != 1033 || id < 0x80000000u) return NULL;
  switch (id - 0x80000000u) {
    case 763: return "Parametres de configuration invalides\r\n";
    case 1213: return "Processeur %d non pris en charge\r\n";
    case 764: return "Sans fin de ligne";
    case 765: return "Fin de ligne LF seule\n";
    case 766: return "Fin de ligne CR seule\r";
    case 767: return "\r\n";
    case 768: return "100%% traduit\r\n";
    case 769:
      memset(too_long, 'z', 1100);
      memcpy(too_long + 1100, "\r\n", 3);
      return too_long;
    default: return NULL;
  }
}
