#include "kernel_fixture.h"
#include "win16_kernel.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

namespace {

TEST(AnsiCase, UpperAndLowerCoverTheAccentedLettersOfTheCodePage) {
  const std::string lower = "abcz\xE0\xE9\xEE\xF5\xFC\xE7\xF1\xE6\xF8\xE5\xFE\x9A\x9C\x9E\xFF";
  const std::string upper = "ABCZ\xC0\xC9\xCE\xD5\xDC\xC7\xD1\xC6\xD8\xC5\xDE\x8A\x8C\x8E\x9F";
  const std::string caseless = "019 .-\xDF\xB5\x83\xF7\xD7\xAA";  // ß µ ƒ have no capital; ÷ × are no letters
  std::string s = lower + caseless;
  EXPECT_EQ(AnsiUpper(s.data()), s.data());
  EXPECT_EQ(s, upper + caseless);
  AnsiLower(s.data());
  EXPECT_EQ(s, lower + caseless);

  std::string part = "\xE9\xE9\xE9";
  EXPECT_EQ(AnsiUpperBuff(part.data(), 2), 2u);
  EXPECT_EQ(part, "\xC9\xC9\xE9");

  // A value whose high part is 0 is a character, not an address.
  auto as_char = [](LPSTR r) { return static_cast<unsigned>(reinterpret_cast<uintptr_t>(r)); };
  EXPECT_EQ(as_char(AnsiUpper(reinterpret_cast<LPSTR>(uintptr_t{0xE9}))), 0xC9u);
  EXPECT_EQ(as_char(AnsiLower(reinterpret_cast<LPSTR>(uintptr_t{'Q'}))), unsigned{'q'});
}

TEST(AnsiCase, CharacterClasses) {
  // clang-format off
  struct Case {
    unsigned char c;
    bool alpha, upper, lower;
  } const cases[] = {
      {'a', 1, 0, 1}, {'Z', 1, 1, 0}, {'5', 0, 0, 0}, {' ', 0, 0, 0}, {0xC9, 1, 1, 0}, {0xE9, 1, 0, 1},
      {0xDF, 1, 0, 1}, {0xD7, 0, 0, 0}, {0xF7, 0, 0, 0}, {0x8A, 1, 1, 0}, {0xAA, 1, 0, 0}, {0x80, 0, 0, 0},
  };
  // clang-format on
  for (const Case& k : cases) {
    char c = static_cast<char>(k.c);
    EXPECT_EQ(!!IsCharAlpha(c), k.alpha) << int(k.c);
    EXPECT_EQ(!!IsCharUpper(c), k.upper) << int(k.c);
    EXPECT_EQ(!!IsCharLower(c), k.lower) << int(k.c);
    EXPECT_EQ(!!IsCharAlphaNumeric(c), k.alpha || (k.c >= '0' && k.c <= '9')) << int(k.c);
  }
}

TEST(Collation, OrdersLikeADictionary) {
  // Each one sorts before the next: blanks, punctuation, digits, letters; accents beside their
  // letter; lower case before upper case only when nothing else differs.
  // clang-format off
  const std::vector<std::string> sorted = {
      "", " ", "!", "-", "0", "10", "2", "9", "a", "A", "\xE1", "\xC1", "ab", "Ab", "\xE6", "b", "cote", "cot\xE9",
      "c\xF4te", "C\xF4te", "e", "\xE9", "\xE8", "\xEA", "f", "strasse", "stra\xDF" "e", "straw", "z", "\xFE",
  };
  // clang-format on
  for (size_t i = 0; i < sorted.size(); ++i)
    for (size_t j = 0; j < sorted.size(); ++j) {
      int expected = i < j ? -1 : i > j ? 1 : 0;
      EXPECT_EQ(lstrcmp(sorted[i].c_str(), sorted[j].c_str()), expected)
          << '"' << sorted[i] << "\" vs \"" << sorted[j] << '"';
    }
  EXPECT_EQ(lstrcmpi("Rock", "rOCK"), 0);
  EXPECT_EQ(lstrcmpi("\xC9t\xE9", "\xE9T\xC9"), 0);
  EXPECT_LT(lstrcmpi("rock", "ROCKS"), 0);
  EXPECT_NE(lstrcmpi("e", "\xE9"), 0) << "an accent still counts without case";
  EXPECT_LT(lstrcmpi("a", "B"), 0);
  EXPECT_GT(lstrcmpi("b", "A"), 0);
}

// The sort ends only when a pass exchanges nothing, and it keeps equal records apart only by their
// order: both need the case-sensitive comparison to be a strict total order. Texts are placed one
// by one into a sorted list; that every pair then compares as the list orders it shows the
// comparison antisymmetric and transitive over the whole set, and zero only for equal texts.
TEST(Collation, CaseSensitiveOrderIsStrictAndTotal) {
  std::vector<std::string> texts = {""};
  for (int c = 1; c < 256; ++c) texts.push_back(std::string(1, static_cast<char>(c)));
  // Every pair from characters that weigh alike at some level: case, accents, ligatures against
  // their two letters, blanks, digits, punctuation, controls and unassigned codes.
  const std::string alphabet =
      "aAeE\xE9\xC9\xE8sS\xDF\xE6\xC6oO\x9C\x8C\xF6\xD6"
      "0 9-.\x01\x81\xA0\xB2\xFE\xDEyY\xFF\x9F";
  for (char x : alphabet)
    for (char y : alphabet) texts.push_back(std::string{x, y});
  unsigned seed = 12345;
  auto next = [&seed] { return seed = seed * 1103515245u + 12345u, (seed >> 16) & 0x7FFF; };
  for (int i = 0; i < 600; ++i) {
    std::string t;
    for (int n = 2 + next() % 4; n > 0; --n)
      t += next() % 3 ? alphabet[next() % alphabet.size()] : static_cast<char>(1 + next() % 255);
    texts.push_back(t);
  }
  std::sort(texts.begin(), texts.end());  // by bytes, only to drop repeats
  texts.erase(std::unique(texts.begin(), texts.end()), texts.end());

  std::vector<std::string> ordered;
  for (const std::string& t : texts) {
    size_t lo = 0, hi = ordered.size();
    while (lo < hi) {
      size_t mid = (lo + hi) / 2;
      if (lstrcmp(ordered[mid].c_str(), t.c_str()) < 0)
        lo = mid + 1;
      else
        hi = mid;
    }
    ordered.insert(ordered.begin() + static_cast<long>(lo), t);
  }
  ASSERT_GT(ordered.size(), 1500u);
  int wrong = 0;
  for (size_t i = 0; i < ordered.size() && wrong < 5; ++i)
    for (size_t j = i + 1; j < ordered.size() && wrong < 5; ++j) {
      int forward = lstrcmp(ordered[i].c_str(), ordered[j].c_str());
      int backward = lstrcmp(ordered[j].c_str(), ordered[i].c_str());
      if (forward >= 0 || backward <= 0) {
        ++wrong;
        ADD_FAILURE() << "\"" << ordered[i] << "\" and \"" << ordered[j] << "\" compare " << forward << " and "
                      << backward;
      }
    }
  for (const std::string& t : ordered) EXPECT_EQ(lstrcmp(t.c_str(), std::string(t).c_str()), 0);
}

TEST(Lstr, CopyConcatenateAndBoundedCopy) {
  char buf[8];
  EXPECT_EQ(lstrcpy(buf, "abc"), buf);
  EXPECT_EQ(lstrlen(lstrcat(buf, "de")), 5);
  EXPECT_STREQ(buf, "abcde");
  std::memset(buf, '#', sizeof buf);
  lstrcpyn(buf, "abcdefghij", 4);
  EXPECT_EQ(std::string(buf, 5), std::string("abc\0#", 5));
  lstrcpyn(buf, "ab", 8);
  EXPECT_STREQ(buf, "ab");
  EXPECT_EQ(lstrlen(nullptr), 0);

  const char* text = "ab";
  EXPECT_EQ(AnsiNext(text), text + 1);
  EXPECT_EQ(AnsiNext(text + 2), text + 2) << "the end is not passed";
  EXPECT_EQ(AnsiPrev(text, text + 2), text + 1);
  EXPECT_EQ(AnsiPrev(text, text), text) << "the start is not passed";
}

TEST(Wsprintf, Formats) {
  struct Case {
    const char* format;
    std::vector<WsprintfArg> args;
    const char* expected;
  };
  const char* null_text = nullptr;
  const Case cases[] = {
      {"%d", {-5}, "-5"},
      {"%i|%u", {7, 8u}, "7|8"},
      {"[%4u]", {7u}, "[   7]"},
      {"[%-4d]", {3}, "[3   ]"},
      {"[%04d]", {-3}, "[-003]"},
      {"[%.3d]", {7}, "[007]"},
      {"%lu", {4294967295u}, "4294967295"},
      {"%ld", {4294967295u}, "-1"},
      {"%d", {4294967295u}, "-1"},
      {"%u", {-1}, "4294967295"},
      {"%hd|%hu", {65535, 65536 + 5}, "-1|5"},
      {"%lld", {5000000000LL}, "5000000000"},
      {"%x|%X|%04x", {255, 255, 10}, "ff|FF|000a"},
      {"%c%c", {'o', 'k'}, "ok"},
      {"'%s' '%5s' '%-5s' '%.2s'", {"Rock", "ab", "ab", "abc"}, "'Rock' '   ab' 'ab   ' 'ab'"},
      {"%s", {null_text}, "(null)"},
      {"100%% %y", {}, "100% y"},
      {"%d and %d", {1}, "1 and "},  // no argument is read that was not given
      {"Error reading '%s'\nFile Size = %d\nBytes Read = %d",
       {"ROCK.SFD", 300u, 256u},
       "Error reading 'ROCK.SFD'\nFile Size = 300\nBytes Read = 256"},
      {"trailing %", {}, "trailing %"},
  };
  for (const Case& c : cases) {
    char buf[128];
    int n = wsprintf_bounded(buf, sizeof buf, c.format, c.args.data(), c.args.size());
    EXPECT_STREQ(buf, c.expected) << c.format;
    EXPECT_EQ(n, static_cast<int>(std::strlen(c.expected))) << c.format;
  }
}

TEST(Wsprintf, NeverWritesPastItsBuffer) {
  const WsprintfArg args[] = {WsprintfArg(12345), WsprintfArg("tail")};
  // clang-format off
  struct Case {
    size_t size;
    const char* expected;
  } const cases[] = {{1, ""}, {2, "1"}, {4, "123"}, {6, "12345"}, {7, "12345-"}, {11, "12345-tail"}, {40, "12345-tail"}};
  // clang-format on
  for (const Case& c : cases) {
    char buf[48];
    std::memset(buf, '#', sizeof buf);
    int n = wsprintf_bounded(buf, c.size, "%d-%s", args, 2);
    EXPECT_STREQ(buf, c.expected) << c.size;
    EXPECT_EQ(n, static_cast<int>(std::strlen(c.expected)));
    EXPECT_EQ(buf[c.size], '#') << c.size;
  }
  char untouched = '#';
  EXPECT_EQ(wsprintf_bounded(&untouched, 0, "x", nullptr, 0), 0);
  EXPECT_EQ(untouched, '#');

  // The array's own size bounds the template form.
  char small[4];
  EXPECT_EQ(wsprintf(small, "%d", 987654), 3);
  EXPECT_STREQ(small, "987");

  // 1024 bytes at most, the zero included, however large the buffer.
  std::string long_text(3000, 'x');
  std::vector<char> big(4096, '#');
  const WsprintfArg one[] = {WsprintfArg(long_text.c_str())};
  EXPECT_EQ(wsprintf_bounded(big.data(), big.size(), "%s", one, 1), 1023);
  EXPECT_EQ(big[1023], 0);
  EXPECT_EQ(big[1024], '#');
}

}  // namespace
