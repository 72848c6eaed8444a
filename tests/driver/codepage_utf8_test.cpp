#include "host/host.h"

#include <gtest/gtest.h>

namespace {

TEST(CodePageUtf8, MapsWindows1252BothWays) {
  const std::pair<std::string, std::string> pairs[] = {
      {"Sonafile - ROCK.SFD", "Sonafile - ROCK.SFD"},
      {"caf\xE9", "caf\xC3\xA9"},
      {"\x80 \x85 \x99 \x9F", "\xE2\x82\xAC \xE2\x80\xA6 \xE2\x84\xA2 \xC5\xB8"},  // the 0x80..0x9F block
      {"\xA0\xFF", "\xC2\xA0\xC3\xBF"},
  };
  for (const auto& [cp1252, utf8] : pairs) {
    EXPECT_EQ(host::Cp1252ToUtf8(cp1252), utf8);
    EXPECT_EQ(host::Utf8ToCp1252(utf8), cp1252);
  }
}

TEST(CodePageUtf8, DropsWhatHasNoMapping) {
  // Bytes with no character in Windows-1252, and characters it lacks.
  EXPECT_EQ(host::Cp1252ToUtf8("a\x81" "b\x8D\x8F\x90\x9D" "c"), "abc");
  EXPECT_EQ(host::Utf8ToCp1252("a\xE4\xB8\xAD" "b\xF0\x9F\x8E\xB5" "c\xC4\x80"), "abc");  // CJK, emoji, A-macron
  // Malformed UTF-8 loses only the broken sequence: stray continuation, truncated, overlong,
  // surrogate, a lead byte at the very end.
  EXPECT_EQ(host::Utf8ToCp1252("a\x80" "b\xC3" "c\xC0\xAF" "d\xED\xA0\x80" "e\xE2\x82"), "abcde");
}

}  // namespace
