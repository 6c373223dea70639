// The version string and its dispatch point.
#include <string.h>

#include "service/dispatch.h"
#include "service/service.h"

namespace {

// Assembles the version text piece by piece in a local buffer and hands it out in two ways.
// zeb_get_version_string fits it to the caller's length, either cut and terminated or padded with
// zeros. zeb_get_version_string_copy has that function fill a buffer of its own and copies the
// characters before the terminator; the dispatch point leads to it.
constexpr int kMajor = 11, kMinor = 0, kUpdate = 1;
constexpr int kAssemblyBuffer = 512;
constexpr int kCopyBuffer = 198;

char* append(char* at, const char* text) {
  const size_t n = strlen(text);
  memcpy(at, text, n);
  return at + n;
}

// Division yields the lowest digit first, so 120 is stored as 0, 2, 1 and then copied out
// backwards. The do loop runs at least once, which gives "0" for a zero such as kMinor. The value
// must not be negative.
char* append_decimal(char* at, int value) {
  static const char digits[] = "0123456789";
  char reversed[12];
  int n = 0;
  do {
    reversed[n++] = digits[value % 10];
    value /= 10;
  } while (value > 0);
  while (n > 0) *at++ = reversed[--n];
  return at;
}

size_t assemble(char* out) {
  char* at = append(out, "Zolta(R) Quenrith Version ");
  at = append_decimal(at, kMajor);
  at = append(at, ".");
  at = append_decimal(at, kMinor);
  at = append(at, ".");
  at = append_decimal(at, kUpdate);
  at = append(at, " ");
  at = append(at, "Product");
  at = append(at, " Build ");
  at = append(at, "20121016");
  at = append(at, " for ");
  at = append(at, "Zolta(R) 64 architecture");
  at = append(at, " applications");
  *at = '\0';
  return (size_t)(at - out);
}

}  // namespace

extern "C" void zeb_get_version_string(char* destination, int32_t length) {
  if (length < 1) return;
  char text[kAssemblyBuffer];
  const size_t n = assemble(text);
  // One byte is kept for the terminator: a length of 10 leaves room for 9 characters.
  const size_t room = (size_t)length - 1;
  if (n > room) {
    memcpy(destination, text, room);
    destination[room] = '\0';
  } else {
    memcpy(destination, text, n);
    memset(destination + n, 0, (size_t)length - n);
  }
}

extern "C" int64_t zeb_get_version_string_copy(char* buffer, uint64_t length) {
  char text[kCopyBuffer];
  zeb_get_version_string(text, kCopyBuffer);
  const uint64_t limit = length < (uint64_t)kCopyBuffer ? length : (uint64_t)kCopyBuffer;
  for (uint64_t i = 0; i < limit && text[i] != '\0'; ++i) buffer[i] = text[i];
  return 0;
}

// Every build shares the one formatter.
ZEB_DISPATCH_POINT_TO(int64_t, zeb_get_version_string, (char* buffer, uint64_t length), (buffer, length),
                      zeb_get_version_string_copy)
