#include "kernel/codepage.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

TEST(CodePageUtf8, MapsWindows1252BothWays) {
  const std::pair<std::string, std::string> pairs[] = {
      {"Sonafile - ROCK.SFD", "Sonafile - ROCK.SFD"},
      {"caf\xE9", "caf\xC3\xA9"},
      {"\x80 \x85 \x99 \x9F", "\xE2\x82\xAC \xE2\x80\xA6 \xE2\x84\xA2 \xC5\xB8"},  // the 0x80..0x9F block
      {"\xA0\xFF", "\xC2\xA0\xC3\xBF"},
  };
  for (const auto& [cp1252, utf8] : pairs) {
    EXPECT_EQ(kernel::Cp1252ToUtf8(cp1252), utf8);
    EXPECT_EQ(kernel::Utf8ToCp1252(utf8), cp1252);
  }
}

TEST(CodePageUtf8, DropsWhatHasNoMapping) {
  // Bytes with no character in Windows-1252, and characters it lacks.
  EXPECT_EQ(kernel::Cp1252ToUtf8("a\x81"
                                 "b\x8D\x8F\x90\x9D"
                                 "c"),
            "abc");
  EXPECT_EQ(kernel::Utf8ToCp1252("a\xE4\xB8\xAD"
                                 "b\xF0\x9F\x8E\xB5"
                                 "c\xC4\x80"),
            "abc");  // CJK, emoji, A-macron
  // Malformed UTF-8 loses only the broken sequence: stray continuation, truncated, overlong,
  // surrogate, a lead byte at the very end.
  EXPECT_EQ(kernel::Utf8ToCp1252("a\x80"
                                 "b\xC3"
                                 "c\xC0\xAF"
                                 "d\xED\xA0\x80"
                                 "e\xE2\x82"),
            "abcde");
}

TEST(CodePageUtf8, DecodingNamesEachBadByteAndGoesOnRightAfterIt) {
  // clang-format off
  struct Case {
    const char* utf8;
    std::vector<std::pair<bool, char32_t>> steps;  // (valid, code point or the bad byte)
  } cases[] = {
      {"a\xC3\xA9", {{true, 'a'}, {true, 0xE9}}},
      {"\xF0\x9F\x8E\xB5", {{true, 0x1F3B5}}},
      {"\x80z", {{false, 0x80}, {true, 'z'}}},                              // a stray continuation
      {"\xC3z", {{false, 0xC3}, {true, 'z'}}},                              // cut short
      {"\xC0\xAF", {{false, 0xC0}, {false, 0xAF}}},                         // overlong
      {"\xED\xA0\x80", {{false, 0xED}, {false, 0xA0}, {false, 0x80}}},       // a surrogate
      {"\xF4\x90\x80\x80", {{false, 0xF4}, {false, 0x90}, {false, 0x80}, {false, 0x80}}},  // past U+10FFFF
      {"\xE2\x82", {{false, 0xE2}, {false, 0x82}}},                         // at the very end
  };
  // clang-format on
  for (const Case& c : cases) {
    SCOPED_TRACE(c.utf8);
    std::string_view s(c.utf8);
    std::vector<std::pair<bool, char32_t>> steps;
    for (size_t i = 0; i < s.size();) {
      char32_t cp = 0;
      bool valid = kernel::DecodeUtf8(s, i, &cp);
      steps.emplace_back(valid, cp);
    }
    EXPECT_EQ(steps, c.steps);
  }
}

}  // namespace
