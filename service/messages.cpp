// The message printer: the translated text when the per-locale resource
// object has one, else the catalogue text; formatted into a bounded buffer,
// printed with a newline and flushed.
#include <stdarg.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include "service/messages.h"
#include "service/service.h"

namespace {

constexpr int kBufferChars = 512;

// Prints a text that was not formatted: "%%" stands for one percent sign and
// nothing else in it is interpreted.
void print_literal(const char* text) {
  for (const char* s = text; *s; ++s) {
    if (s[0] == '%' && s[1] == '%') ++s;
    fputc(*s, stdout);
  }
}

}  // namespace

extern "C" void zeb_serv_print_text(int32_t number, const char* text, int32_t argc, va_list args) {
  char formatted[kBufferChars + 1];
  size_t length;
  if (argc > 0) {
    const int full = vsnprintf(formatted, sizeof formatted, text, args);
    if (full < 0) formatted[0] = '\0';
    length = full < 0 ? 0 : (size_t)full;
  } else {
    length = strlen(text);
  }
  if (length > (size_t)kBufferChars) {
    fputs("\nZEB INTERNAL ERROR: message buffer overflow.", stdout);
    fflush(nullptr);
    printf("\n       Message N %d   Lenght: %d   Buffer size: %d\n", number, (int)length, kBufferChars);
    fflush(nullptr);
    exit(8);
  }
  if (argc > 0)
    fputs(formatted, stdout);
  else
    print_literal(text);
  fputs(zeb_serv_message_catalogue.entry[0].text, stdout);
  fflush(nullptr);
}

extern "C" void zeb_serv_print_message(int32_t reserved, int32_t number, int32_t argc, ...) {
  if (number < 0 || number >= ZEB_SERV_MESSAGE_COUNT) return;  // not a catalogue number
  if (number == 0) {
    fputs(zeb_serv_message_catalogue.entry[0].text, stdout);
    return;
  }
  char translated[ZEB_SERV_RESOURCE_TEXT_BUFFER];
  const char* text = zeb_serv_message_resource_text(number, translated);
  if (!text) text = zeb_serv_message_catalogue.entry[number].text;
  va_list args;
  va_start(args, argc);
  zeb_serv_print_text(number, text, argc, args);
  va_end(args);
}
