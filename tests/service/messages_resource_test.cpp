// The printer's per-locale translations: which texts replace the catalogue's,
// where the translation object is looked for, and that the load happens once
// per process (each case runs in a forked child).  The tests run in the C
// locale, whose directory is "C".
#include <gtest/gtest.h>
#include <locale.h>
#include <stdlib.h>

#include <filesystem>
#include <functional>
#include <string>

#include "service/messages.h"
#include "service/service.h"
#include "tests/service/child.h"

using zeb_test::ChildResult;
using zeb_test::run_in_child;
namespace fs = std::filesystem;

namespace {

std::string catalogue(int number) {
  return std::string(zeb_serv_message_catalogue.entry[number].text) + "\n";
}

// A fresh directory of locale directories, removed with its contents.
class ResourceBase {
 public:
  ResourceBase() {
    std::string name = (fs::temp_directory_path() / "zeb_msg_XXXXXX").string();
    if (mkdtemp(name.data())) path_ = name;
  }
  ~ResourceBase() {
    std::error_code ignored;
    if (!path_.empty()) fs::remove_all(path_, ignored);
  }
  const std::string& path() const { return path_; }
  // Puts `object` in place as <base>/<locale>/zeb_msg.so.
  void install(const char* locale, const char* object) const {
    fs::create_directories(fs::path(path_) / locale);
    fs::create_symlink(object, fs::path(path_) / locale / "zeb_msg.so");
  }

 private:
  std::string path_;
};

// Runs `body` in a child whose printer looks for translations under `base`.
ChildResult in_child(const std::string& base, const std::function<void()>& body) {
  return run_in_child([&] {
    zeb_serv_message_set_resource_base(base.c_str());
    body();
    return 0;
  });
}

TEST(MessageResource, LocaleDirectoryName) {
  const struct {
    const char* locale;
    size_t size;
    const char* expected;  // null: no directory
  } cases[] = {
      {"en_US.UTF-8", 64, "en_US"},
      {"de_DE@euro", 64, "de_DE"},
      {"sr_RS.UTF-8@latin", 64, "sr_RS"},
      {"C", 64, "C"},
      {"C.UTF-8", 64, "C"},
      {"", 64, nullptr},
      {".UTF-8", 64, nullptr},
      {"/usr/lib/locale/xx", 64, nullptr},
      {"../../elsewhere", 64, nullptr},
      {"xx/yy.UTF-8", 64, nullptr},
      {"en_US", 6, "en_US"},
      {"en_US", 5, nullptr},
  };
  for (const auto& c : cases) {
    char out[64] = "untouched";
    const int32_t found = zeb_serv_message_locale_directory(c.locale, out, c.size);
    EXPECT_EQ(found, c.expected ? 1 : 0) << c.locale;
    EXPECT_STREQ(out, c.expected ? c.expected : "untouched") << c.locale;
  }
}

TEST(MessageResource, WhatCountsAsATranslation) {
  ResourceBase base;
  ASSERT_FALSE(base.path().empty());
  base.install("C", ZEB_TEST_MSG_TRANSLATION);
  const std::string overflow =
      "\nZEB INTERNAL ERROR: message buffer overflow."
      "\n       Message N 769   Lenght: 1023   Buffer size: 512\n";
  const struct {
    const char* what;
    std::function<void()> print;
    std::string expected;
    int exit_code;
  } cases[] = {
      {"text ending in CR LF", [] { zeb_serv_print_message(0, 763, 0); },
       "Parametres de configuration invalides\n", 0},
      {"translated format", [] { zeb_serv_print_message(0, 1213, 1, 7); },
       "Processeur 7 non pris en charge\n", 0},
      {"literal percent", [] { zeb_serv_print_message(0, 768, 0); }, "100% traduit\n", 0},
      {"CR LF alone", [] { zeb_serv_print_message(0, 767, 0); }, "\n", 0},
      {"no line end", [] { zeb_serv_print_message(0, 764, 0); }, catalogue(764), 0},
      {"LF alone", [] { zeb_serv_print_message(0, 765, 0); }, catalogue(765), 0},
      {"CR alone", [] { zeb_serv_print_message(0, 766, 0); }, catalogue(766), 0},
      {"no text for the number", [] { zeb_serv_print_message(0, 762, 0); }, catalogue(762), 0},
      // 1100 characters are cut to 1023, which the 512-character bound refuses.
      {"too long", [] { zeb_serv_print_message(0, 769, 0); }, overflow, 8},
      {"message 0", [] { zeb_serv_print_message(0, 0, 0); }, "\n", 0},
  };
  for (const auto& c : cases) {
    const ChildResult r = in_child(base.path(), c.print);
    EXPECT_EQ(r.exit_code, c.exit_code) << c.what;
    EXPECT_EQ(r.output, c.expected) << c.what;
  }
}

TEST(MessageResource, LoadedOnceOnTheFirstMessageOtherThanZero) {
  const std::string translated_763 = "Parametres de configuration invalides\n";
  {
    // Absent on the first message: never looked for again.
    ResourceBase base;
    const ChildResult r = in_child(base.path(), [&] {
      zeb_serv_print_message(0, 763, 0);
      base.install("C", ZEB_TEST_MSG_TRANSLATION);
      zeb_serv_print_message(0, 763, 0);
    });
    EXPECT_EQ(r.output, catalogue(763) + catalogue(763)) << "absent";
  }
  {
    // Message 0 does not load.
    ResourceBase base;
    const ChildResult r = in_child(base.path(), [&] {
      zeb_serv_print_message(0, 0, 0);
      base.install("C", ZEB_TEST_MSG_TRANSLATION);
      zeb_serv_print_message(0, 763, 0);
    });
    EXPECT_EQ(r.output, "\n" + translated_763) << "message 0 first";
  }
  {
    // Once loaded, the object stays when its file goes.
    ResourceBase base;
    base.install("C", ZEB_TEST_MSG_TRANSLATION);
    const ChildResult r = in_child(base.path(), [&] {
      zeb_serv_print_message(0, 763, 0);
      fs::remove_all(base.path());
      zeb_serv_print_message(0, 1213, 1, 3);
    });
    EXPECT_EQ(r.output, translated_763 + "Processeur 3 non pris en charge\n") << "kept";
  }
}

TEST(MessageResource, ObjectsThatGiveNoTranslation) {
  const struct {
    const char* what;
    const char* locale;
    const char* object;
  } cases[] = {
      {"object of another locale", "en_US", ZEB_TEST_MSG_TRANSLATION},
      {"object without the lookup function", "C", ZEB_TEST_MSG_NO_LOOKUP},
      {"a file that is no object", "C", __FILE__},
  };
  for (const auto& c : cases) {
    ResourceBase base;
    base.install(c.locale, c.object);
    const ChildResult r = in_child(base.path(), [] { zeb_serv_print_message(0, 763, 0); });
    EXPECT_EQ(r.exit_code, 0) << c.what;
    EXPECT_EQ(r.output, catalogue(763)) << c.what;
  }
}

TEST(MessageResource, CallingThreadsLocaleWithoutCodeset) {
  ResourceBase base;
  base.install("C", ZEB_TEST_MSG_TRANSLATION);
  const ChildResult r = in_child(base.path(), [] {
    const locale_t utf8 = newlocale(LC_MESSAGES_MASK, "C.UTF-8", (locale_t)0);
    if (!utf8) return;  // prints nothing: the comparison below fails
    uselocale(utf8);
    zeb_serv_print_message(0, 763, 0);
  });
  EXPECT_EQ(r.output, "Parametres de configuration invalides\n");
}

TEST(MessageResource, LibraryDirectoryByDefault) {
  // The build puts the translation object in C/ beside this program, which
  // holds the library (linked statically).
  const ChildResult r = run_in_child([] {
    zeb_serv_print_message(0, 763, 0);
    return 0;
  });
  EXPECT_EQ(r.output, "Parametres de configuration invalides\n");
}

}  // namespace
