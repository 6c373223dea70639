// The bounded text of plan descriptions.
#include "dfti/plan_text.h"

#include <cstdarg>
#include <cstdio>

extern "C" zeb_dft_text zeb_dft_text_start(char* buffer, int64_t size) {
  zeb_dft_text t{buffer, buffer ? size : 0, 0, nullptr, nullptr};
  if (t.size < 0) t.size = 0;
  if (t.size > 0) buffer[0] = '\0';
  return t;
}

extern "C" void zeb_dft_text_add(zeb_dft_text* text, const char* format, ...) {
  // What is already written stays; the new part goes after it as far as it
  // fits, and vsnprintf keeps the buffer terminated.
  char* at = nullptr;
  size_t room = 0;
  if (text->length < text->size) {
    at = text->buffer + text->length;
    room = static_cast<size_t>(text->size - text->length);
  }
  va_list args;
  va_start(args, format);
  const int n = std::vsnprintf(at, room, format, args);
  va_end(args);
  if (n > 0) text->length += n;
}
