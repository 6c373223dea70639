// Translated message texts from a per-locale shared object.  The first
// message other than 0 loads <directory of the library>/<locale>/zeb_msg.so,
// where <locale> is the calling thread's message locale without codeset or
// modifier; the object's lookup function then supplies texts by number.  The
// load is attempted once per process, whether it succeeds or not, and the
// object is never unloaded.
#include <dlfcn.h>
#include <langinfo.h>
#include <limits.h>
#include <link.h>
#include <locale.h>
#include <stdio.h>
#include <string.h>
#include <unistd.h>

#include <atomic>

#include "service/messages.h"
#include "service/service.h"

namespace {

constexpr const char* kObjectName = "zeb_msg.so";
constexpr const char* kLookupName = "zeb_msg_lookup";
constexpr uint32_t kIdBase = 0x80000000u;
constexpr uint32_t kLanguage = 1033;  // US English: the catalogue's language

typedef const char* (*LookupFn)(uint32_t id, uint32_t language);

std::atomic<bool> attempted{false};
std::atomic<LookupFn> lookup{nullptr};
std::atomic<const char*> base_override{nullptr};

// The directory of the object that holds this code: the shared library, or
// the executable when the library is linked statically.
bool library_directory(char* out, size_t size) {
  Dl_info info;
  link_map* map = nullptr;
  if (!dladdr1((const void*)&library_directory, &info, (void**)&map, RTLD_DL_LINKMAP) || !map)
    return false;
  char path[PATH_MAX];
  if (map->l_name && map->l_name[0]) {
    if (snprintf(path, sizeof path, "%s", map->l_name) >= (int)sizeof path) return false;
  } else {
    // The main program has no name of its own in the map.
    const ssize_t n = readlink("/proc/self/exe", path, sizeof path - 1);
    if (n <= 0) return false;
    path[n] = '\0';
  }
  char* slash = strrchr(path, '/');
  if (!slash) return false;
  *slash = '\0';
  return snprintf(out, size, "%s", path) < (int)size;
}

// The calling thread's message locale (also one set with uselocale).
const char* thread_message_locale() { return nl_langinfo(_NL_LOCALE_NAME(LC_MESSAGES)); }

LookupFn load() {
  char base[PATH_MAX], locale[256], path[PATH_MAX];
  const char* override_base = base_override.load(std::memory_order_acquire);
  if (override_base) {
    if (snprintf(base, sizeof base, "%s", override_base) >= (int)sizeof base) return nullptr;
  } else if (!library_directory(base, sizeof base)) {
    return nullptr;
  }
  if (!zeb_serv_message_locale_directory(thread_message_locale(), locale, sizeof locale))
    return nullptr;
  if (snprintf(path, sizeof path, "%s/%s/%s", base, locale, kObjectName) >= (int)sizeof path)
    return nullptr;
  void* handle = dlopen(path, RTLD_NOW | RTLD_LOCAL);
  if (!handle) return nullptr;
  return (LookupFn)dlsym(handle, kLookupName);
}

}  // namespace

extern "C" int32_t zeb_serv_message_locale_directory(const char* locale, char* out, size_t size) {
  if (!locale) return 0;
  const size_t n = strcspn(locale, ".@");
  // A name with a slash is a path to locale data, not a language.
  if (n == 0 || n >= size || memchr(locale, '/', n)) return 0;
  memcpy(out, locale, n);
  out[n] = '\0';
  return 1;
}

extern "C" void zeb_serv_message_set_resource_base(const char* directory) {
  base_override.store(directory, std::memory_order_release);
}

extern "C" const char* zeb_serv_message_resource_text(int32_t number,
                                                      char buffer[ZEB_SERV_RESOURCE_TEXT_BUFFER]) {
  // The load runs under the service lock: other threads that print meanwhile
  // wait for it rather than print before the translation is in place.
  if (!attempted.load(std::memory_order_acquire)) {
    zeb_serv_lock();
    if (!attempted.load(std::memory_order_relaxed)) {
      lookup.store(load(), std::memory_order_relaxed);
      attempted.store(true, std::memory_order_release);
    }
    zeb_serv_unlock();
  }
  const LookupFn fn = lookup.load(std::memory_order_relaxed);
  if (!fn) return nullptr;
  const char* text = fn(kIdBase + (uint32_t)number, kLanguage);
  if (!text) return nullptr;
  // Only a text that ends in CR LF counts as a translation.
  size_t n = strlen(text);
  if (n < 2 || text[n - 2] != '\r' || text[n - 1] != '\n') return nullptr;
  n -= 2;
  if (n > ZEB_SERV_RESOURCE_TEXT_BUFFER - 1) n = ZEB_SERV_RESOURCE_TEXT_BUFFER - 1;
  memcpy(buffer, text, n);
  buffer[n] = '\0';
  return buffer;
}
