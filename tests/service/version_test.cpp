// The version string and its copy into callers' buffers.
#include <gtest/gtest.h>
#include <string.h>

#include <string>
#include <vector>

#include "service/service.h"

namespace {

// The text is 97 characters long without its terminator, which is why the lengths below sit at 97
// and 98.
const std::string kVersion =
    "Zolta(R) Quenrith Version 11.0.1 Product Build 20121016 for Zolta(R) 64 architecture "
    "applications";
constexpr char kGuard = '\x5a';

// The destination of `length` bytes sits inside a guarded buffer; returns
// the whole buffer after the call.
std::vector<char> write_version(int32_t length, size_t room) {
  // Eight guard bytes lie on each side of the room, so a write just before or just past the
  // destination shows.
  std::vector<char> buffer(room + 16, kGuard);
  zeb_get_version_string(buffer.data() + 8, length);
  return buffer;
}

TEST(Version, WritesAtMostLengthBytes) {
  // Length 98 just fits the text and its terminator; 97 gives up the last character to keep the
  // terminator.
  const struct {
    int32_t length;
    std::string text;  // what precedes the terminator
  } cases[] = {{200, kVersion}, {98, kVersion}, {97, kVersion.substr(0, 96)},
               {10, "Zolta(R) "}, {1, ""}};
  for (const auto& c : cases) {
    const std::vector<char> b = write_version(c.length, (size_t)c.length);
    const char* d = b.data() + 8;
    EXPECT_EQ(std::string(d), c.text) << c.length;
    // The whole tail must be zeroed, not just one terminator: at length 200, bytes 97 to 199.
    for (int32_t i = (int32_t)c.text.size(); i < c.length; ++i) ASSERT_EQ(d[i], '\0') << i;
    for (size_t i = 0; i < 8; ++i) {
      EXPECT_EQ(b[i], kGuard);
      EXPECT_EQ(b[8 + (size_t)c.length + i], kGuard) << c.length;
    }
  }
  // Not even a terminator may be written here; room is passed separately because -1 cast to size_t
  // would be huge.
  for (int32_t length : {0, -1}) {
    const std::vector<char> b = write_version(length, 4);
    for (char ch : b) ASSERT_EQ(ch, kGuard) << length;
  }
}

TEST(Version, CopyStopsBeforeTheTerminator) {
  using Copy = int64_t (*)(char*, uint64_t);
  for (Copy copy : {static_cast<Copy>(zeb_get_version_string_copy),
                    static_cast<Copy>(zeb_get_version_string_dispatch)}) {
    for (uint64_t length : {5ull, 97ull, 300ull}) {
      std::vector<char> b(400, kGuard);
      EXPECT_EQ(copy(b.data(), length), 0);
      // Length 300 copies 97 bytes, and byte 97 must still hold the guard, not a terminator.
      const size_t n = length < 97 ? (size_t)length : 97;
      EXPECT_EQ(std::string(b.data(), n), kVersion.substr(0, n));
      for (size_t i = n; i < b.size(); ++i) ASSERT_EQ(b[i], kGuard) << length << " " << i;
    }
  }
}

}  // namespace
