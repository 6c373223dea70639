// The message printer: catalogue lookup, literal and formatted texts, and the
// 512-character bound.
#include <gtest/gtest.h>
#include <stdarg.h>
#include <stdio.h>
#include <stdlib.h>

#include <string>

#include "service/messages.h"
#include "service/service.h"
#include "tests/service/child.h"

using zeb_test::ChildResult;
using zeb_test::run_in_child;

namespace {

// Wraps the variadic arguments in a va_list, the form zeb_serv_print_text takes, so a case can
// print its own text instead of a catalogue entry. argc must equal the number of arguments that
// follow it.
void print_text(int32_t number, const char* text, int32_t argc, ...) {
  va_list args;
  va_start(args, argc);
  zeb_serv_print_text(number, text, argc, args);
  va_end(args);
}

TEST(Messages, CatalogueHoldsEveryNumberAtItsIndex) {
  for (int i = 0; i < ZEB_SERV_MESSAGE_COUNT; ++i) {
    // Texts are fetched by using the message number as the index, so one missing or doubled entry
    // would shift every later text. The assertion stops at the first such entry.
    ASSERT_EQ(zeb_serv_message_catalogue.entry[i].number, i);
    ASSERT_NE(zeb_serv_message_catalogue.entry[i].text, nullptr) << i;
  }
  // Public status s has message 761 + s.
  EXPECT_STREQ(zeb_serv_message_catalogue.entry[761].text, "ZEB DFTI SUCCESS: No error");
  EXPECT_STREQ(zeb_serv_message_catalogue.entry[771].text, "ZEB DFTI ERROR: Incorrect status");
}

TEST(Messages, PrintedOutput) {
  // The percent signs must come out unchanged; using the formatted result as a format again would
  // try to expand the %d.
  const std::string percent_arg = "50% of %d";
  const struct {
    const char* what;
    std::function<void()> print;
    std::string expected;
  } cases[] = {
      {"message 0", [] { zeb_serv_print_message(0, 0, 0); }, "\n"},
      {"message 1213 with 7", [] { zeb_serv_print_message(0, 1213, 1, 7); },
       "ZEB ERROR: CPU 7 is not supported.\n"},
      {"status text", [] { zeb_serv_print_message(0, 763, 0); },
       "ZEB DFTI ERROR: Invalid configuration parameters\n"},
      {"literal text", [] { print_text(5, "100%% done, %d and %s stay", 0); },
       "100% done, %d and %s stay\n"},
      {"argument with percent signs", [&] { print_text(5, "[%s]", 1, percent_arg.c_str()); },
       "[50% of %d]\n"},
      {"number outside the catalogue", [] { zeb_serv_print_message(0, 1214, 1, 3); }, ""},
  };
  for (const auto& c : cases) {
    // A child per case keeps each captured output to that case's print alone.
    const ChildResult r = run_in_child([&] {
      c.print();
      return 0;
    });
    EXPECT_EQ(r.exit_code, 0) << c.what;
    EXPECT_EQ(r.output, c.expected) << c.what;
  }
}

TEST(Messages, BufferBoundOf512Characters) {
  const std::string exact(512, 'a'), over(513, 'b'), literal_over(600, 'c');
  const ChildResult fits = run_in_child([&] {
    print_text(42, "%s", 1, exact.c_str());
    return 0;
  });
  EXPECT_EQ(fits.exit_code, 0);
  // The line end is not counted in the bound: 512 characters pass and 513 are written.
  EXPECT_EQ(fits.output, exact + "\n");

  // Itself a format: snprintf below fills %d with the length of each case, while 42 is the number
  // both cases pass.
  const std::string report =
      "\nZEB INTERNAL ERROR: message buffer overflow."
      "\n       Message N 42   Lenght: %d   Buffer size: 512\n";
  const struct {
    const char* what;
    std::function<void()> print;
    int length;
  } overflows[] = {
      {"formatted 513", [&] { print_text(42, "%s", 1, over.c_str()); }, 513},
      {"literal 600", [&] { print_text(42, literal_over.c_str(), 0); }, 600},
  };
  for (const auto& c : overflows) {
    const ChildResult r = run_in_child([&] {
      // Registered before the print because an overflow ends the child there with code 8, and the
      // return 0 is not reached.
      atexit([] { fputs("exit handler ran", stdout); });  // this exit runs them
      c.print();
      return 0;
    });
    char expected[200];
    snprintf(expected, sizeof expected, report.c_str(), c.length);
    EXPECT_EQ(r.exit_code, 8) << c.what;
    EXPECT_EQ(r.output, std::string(expected) + "exit handler ran") << c.what;
  }
}

}  // namespace
