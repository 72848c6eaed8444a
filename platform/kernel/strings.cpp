// Windows-1252 text: case, classes, collation, and the bounded wsprintf.
#include "kernel/ansi_chars.h"
#include "kernel/codepage.h"
#include "win16_kernel.h"

#include <cstring>
#include <string>

using namespace kernel;

// A value below 0x10000 in place of a pointer is one character: the old calls took a far
// pointer whose selector 0 meant "a character in the offset".
static bool IsCharacterNotPointer(const void* p) { return reinterpret_cast<uintptr_t>(p) < 0x10000; }

LPSTR AnsiUpper(LPSTR text) {
  if (IsCharacterNotPointer(text))
    return reinterpret_cast<LPSTR>(
        static_cast<uintptr_t>(AnsiToUpperChar(static_cast<unsigned char>(reinterpret_cast<uintptr_t>(text)))));
  for (char* p = text; *p; ++p) *p = static_cast<char>(AnsiToUpperChar(static_cast<unsigned char>(*p)));
  return text;
}

LPSTR AnsiLower(LPSTR text) {
  if (IsCharacterNotPointer(text))
    return reinterpret_cast<LPSTR>(
        static_cast<uintptr_t>(AnsiToLowerChar(static_cast<unsigned char>(reinterpret_cast<uintptr_t>(text)))));
  for (char* p = text; *p; ++p) *p = static_cast<char>(AnsiToLowerChar(static_cast<unsigned char>(*p)));
  return text;
}

// Length 0 once meant 64 KiB; here it means nothing, so that no call runs past a buffer.
UINT AnsiUpperBuff(LPSTR text, UINT length) {
  if (!text) return 0;
  for (UINT i = 0; i < length; ++i) text[i] = static_cast<char>(AnsiToUpperChar(static_cast<unsigned char>(text[i])));
  return length;
}

LPSTR AnsiNext(LPCSTR current) {
  if (!current) return nullptr;
  return const_cast<LPSTR>(*current ? current + 1 : current);
}

LPSTR AnsiPrev(LPCSTR start, LPCSTR current) {
  if (!current || current <= start) return const_cast<LPSTR>(start);
  return const_cast<LPSTR>(current - 1);
}

BOOL IsCharAlpha(char c) { return AnsiIsAlphaChar(static_cast<unsigned char>(c)); }
BOOL IsCharUpper(char c) { return AnsiIsUpperChar(static_cast<unsigned char>(c)); }
BOOL IsCharLower(char c) { return AnsiIsLowerChar(static_cast<unsigned char>(c)); }
BOOL IsCharAlphaNumeric(char c) {
  auto u = static_cast<unsigned char>(c);
  return AnsiIsAlphaChar(u) || (u >= '0' && u <= '9');
}

int lstrlen(LPCSTR text) { return text ? static_cast<int>(std::strlen(text)) : 0; }

LPSTR lstrcpy(LPSTR dest, LPCSTR src) {
  if (!dest) return nullptr;
  if (!src) src = "";
  std::memmove(dest, src, std::strlen(src) + 1);
  return dest;
}

LPSTR lstrcat(LPSTR dest, LPCSTR src) {
  if (!dest) return nullptr;
  if (!src) return dest;
  std::memmove(dest + std::strlen(dest), src, std::strlen(src) + 1);
  return dest;
}

LPSTR lstrcpyn(LPSTR dest, LPCSTR src, int size) {
  if (!dest || size <= 0) return dest;
  if (!src) src = "";
  size_t n = strnlen(src, static_cast<size_t>(size - 1));
  std::memmove(dest, src, n);
  dest[n] = 0;
  return dest;
}

// ---- Collation ----
// Three levels, as dictionaries sort: first the letters themselves (accents and case aside), then
// the accents, then the case, lower before upper. Blanks come before punctuation, punctuation
// before digits, digits before letters. Strings equal on every level are ordered by their bytes,
// so the order is total.
namespace {

enum Accent : unsigned char {
  kNone,
  kAcute,
  kGrave,
  kCircumflex,
  kDiaeresis,
  kTilde,
  kRing,
  kCedilla,
  kStroke,
  kCaron,
  kLigature,
  kOther
};

struct Weight {
  unsigned short primary[2];  // a ligature or ß weighs as two letters
  unsigned char primaries;
  unsigned char accent;
  unsigned char upper;
};

constexpr unsigned short kBlankBase = 0x100;
constexpr unsigned short kPunctBase = 0x200;
constexpr unsigned short kDigitBase = 0x400;
constexpr unsigned short kLetterBase = 0x500;

unsigned short Letter(char base) { return static_cast<unsigned short>(kLetterBase + (base - 'a') * 2); }

struct Latin {
  unsigned char code;
  char base;    // the letter it sorts with
  char second;  // the second letter of a ligature, else 0
  Accent accent;
};

// Letters of the upper half, lower and upper case alike (case is taken from the class tables).
// clang-format off
const Latin kLatin[] = {
    {0x83, 'f', 0, kOther},     {0x8A, 's', 0, kCaron},     {0x8C, 'o', 'e', kLigature}, {0x8E, 'z', 0, kCaron},
    {0x9A, 's', 0, kCaron},     {0x9C, 'o', 'e', kLigature}, {0x9E, 'z', 0, kCaron},     {0x9F, 'y', 0, kDiaeresis},
    {0xAA, 'a', 0, kOther},     {0xBA, 'o', 0, kOther},     {0xC0, 'a', 0, kGrave},      {0xC1, 'a', 0, kAcute},
    {0xC2, 'a', 0, kCircumflex}, {0xC3, 'a', 0, kTilde},    {0xC4, 'a', 0, kDiaeresis},  {0xC5, 'a', 0, kRing},
    {0xC6, 'a', 'e', kLigature}, {0xC7, 'c', 0, kCedilla},  {0xC8, 'e', 0, kGrave},      {0xC9, 'e', 0, kAcute},
    {0xCA, 'e', 0, kCircumflex}, {0xCB, 'e', 0, kDiaeresis}, {0xCC, 'i', 0, kGrave},     {0xCD, 'i', 0, kAcute},
    {0xCE, 'i', 0, kCircumflex}, {0xCF, 'i', 0, kDiaeresis}, {0xD0, 'd', 0, kStroke},    {0xD1, 'n', 0, kTilde},
    {0xD2, 'o', 0, kGrave},     {0xD3, 'o', 0, kAcute},     {0xD4, 'o', 0, kCircumflex}, {0xD5, 'o', 0, kTilde},
    {0xD6, 'o', 0, kDiaeresis}, {0xD8, 'o', 0, kStroke},    {0xD9, 'u', 0, kGrave},      {0xDA, 'u', 0, kAcute},
    {0xDB, 'u', 0, kCircumflex}, {0xDC, 'u', 0, kDiaeresis}, {0xDD, 'y', 0, kAcute},     {0xDF, 's', 's', kLigature},
    {0xE0, 'a', 0, kGrave},     {0xE1, 'a', 0, kAcute},     {0xE2, 'a', 0, kCircumflex}, {0xE3, 'a', 0, kTilde},
    {0xE4, 'a', 0, kDiaeresis}, {0xE5, 'a', 0, kRing},      {0xE6, 'a', 'e', kLigature}, {0xE7, 'c', 0, kCedilla},
    {0xE8, 'e', 0, kGrave},     {0xE9, 'e', 0, kAcute},     {0xEA, 'e', 0, kCircumflex}, {0xEB, 'e', 0, kDiaeresis},
    {0xEC, 'i', 0, kGrave},     {0xED, 'i', 0, kAcute},     {0xEE, 'i', 0, kCircumflex}, {0xEF, 'i', 0, kDiaeresis},
    {0xF0, 'd', 0, kStroke},    {0xF1, 'n', 0, kTilde},     {0xF2, 'o', 0, kGrave},      {0xF3, 'o', 0, kAcute},
    {0xF4, 'o', 0, kCircumflex}, {0xF5, 'o', 0, kTilde},    {0xF6, 'o', 0, kDiaeresis},  {0xF8, 'o', 0, kStroke},
    {0xF9, 'u', 0, kGrave},     {0xFA, 'u', 0, kAcute},     {0xFB, 'u', 0, kCircumflex}, {0xFC, 'u', 0, kDiaeresis},
    {0xFD, 'y', 0, kAcute},     {0xFF, 'y', 0, kDiaeresis},
};
// clang-format on

struct WeightTable {
  Weight w[256];
  WeightTable() {
    for (int c = 0; c < 256; ++c) {
      Weight& x = w[c];
      x = Weight{{static_cast<unsigned short>(c), 0}, 1, kNone, 0};  // controls and holes: lowest, by code
      auto u = static_cast<unsigned char>(c);
      if (c == ' ' || c == 0xA0) {
        x.primary[0] = static_cast<unsigned short>(kBlankBase + (c == ' ' ? 0 : 1));
      } else if (c >= '0' && c <= '9') {
        x.primary[0] = static_cast<unsigned short>(kDigitBase + (c - '0'));
      } else if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z')) {
        x.primary[0] = Letter(static_cast<char>(AnsiToLowerChar(u)));
        x.upper = AnsiIsUpperChar(u);
      } else if (c > ' ' && c != 0x7F && Cp1252ToUnicode(u) != 0) {
        x.primary[0] = static_cast<unsigned short>(kPunctBase + c);  // punctuation and symbols, by code
      }
    }
    // Superscript digits sort with their digits.
    const unsigned char sup[][2] = {{0xB9, 1}, {0xB2, 2}, {0xB3, 3}};
    for (auto& s : sup) w[s[0]] = Weight{{static_cast<unsigned short>(kDigitBase + s[1]), 0}, 1, kOther, 0};
    for (const Latin& l : kLatin) {
      Weight& x = w[l.code];
      x.primary[0] = Letter(l.base);
      x.primary[1] = l.second ? Letter(l.second) : 0;
      x.primaries = l.second ? 2 : 1;
      x.accent = l.accent;
      x.upper = AnsiIsUpperChar(l.code);
    }
    // Thorn and the micro sign come after z, as in the languages that have them.
    w[0xDE] = Weight{{static_cast<unsigned short>(Letter('z') + 2), 0}, 1, kNone, 1};
    w[0xFE] = Weight{{static_cast<unsigned short>(Letter('z') + 2), 0}, 1, kNone, 0};
    w[0xB5] = Weight{{static_cast<unsigned short>(Letter('z') + 4), 0}, 1, kNone, 0};
  }
};

const WeightTable& weights() {
  static const WeightTable t;
  return t;
}

int Sign(int v) { return v < 0 ? -1 : v > 0 ? 1 : 0; }

// Level 1: the letters' primary weights, ligatures expanded.
int ComparePrimary(const unsigned char* a, const unsigned char* b) {
  const WeightTable& t = weights();
  unsigned ia = 0, ib = 0;  // which half of a two-letter weight comes next
  while (true) {
    if (!*a || !*b) return *a ? 1 : *b ? -1 : 0;
    const Weight& wa = t.w[*a];
    const Weight& wb = t.w[*b];
    int d = static_cast<int>(wa.primary[ia]) - static_cast<int>(wb.primary[ib]);
    if (d) return Sign(d);
    if (++ia == wa.primaries) ia = 0, ++a;
    if (++ib == wb.primaries) ib = 0, ++b;
  }
}

template <class Key>
int CompareBy(const unsigned char* a, const unsigned char* b, Key key) {
  for (; *a && *b; ++a, ++b) {
    int d = static_cast<int>(key(*a)) - static_cast<int>(key(*b));
    if (d) return Sign(d);
  }
  return *a ? 1 : *b ? -1 : 0;
}

int Collate(LPCSTR sa, LPCSTR sb, bool with_case) {
  auto a = reinterpret_cast<const unsigned char*>(sa ? sa : "");
  auto b = reinterpret_cast<const unsigned char*>(sb ? sb : "");
  const WeightTable& t = weights();
  if (int r = ComparePrimary(a, b)) return r;
  if (int r = CompareBy(a, b, [&](unsigned char c) { return t.w[c].accent; })) return r;
  if (with_case) {
    if (int r = CompareBy(a, b, [&](unsigned char c) { return t.w[c].upper; })) return r;
    return CompareBy(a, b, [](unsigned char c) { return c; });
  }
  return CompareBy(a, b, [](unsigned char c) { return AnsiToLowerChar(c); });
}

}  // namespace

int lstrcmp(LPCSTR a, LPCSTR b) { return Collate(a, b, true); }
int lstrcmpi(LPCSTR a, LPCSTR b) { return Collate(a, b, false); }

// ---- wsprintf ----
namespace {

// Appends to a bounded buffer, counting what it stores.
struct Output {
  char* buffer;
  size_t limit;  // bytes usable for text, the terminating zero not counted
  size_t used = 0;
  void put(char c) {
    if (used < limit) buffer[used++] = c;
  }
  void put(const char* s, size_t n) {
    for (size_t i = 0; i < n; ++i) put(s[i]);
  }
  void pad(char c, size_t n) {
    for (size_t i = 0; i < n; ++i) put(c);
  }
};

constexpr size_t kMaxOutput = 1024;  // bytes, the terminating zero included, as the old call allowed

}  // namespace

int wsprintf_bounded(LPSTR buffer, size_t size, LPCSTR format, const WsprintfArg* args, size_t count) {
  if (!buffer || size == 0) return 0;
  Output out{buffer, (size < kMaxOutput ? size : kMaxOutput) - 1};
  size_t next = 0;
  const char* f = format ? format : "";
  while (*f) {
    if (*f != '%') {
      out.put(*f++);
      continue;
    }
    const char* spec_start = f++;
    if (*f == '%') {
      out.put(*f++);
      continue;
    }
    bool left = false, zero = false;
    for (; *f == '-' || *f == '0'; ++f) (*f == '-' ? left : zero) = true;
    size_t width = 0, precision = 0;
    bool has_precision = false;
    for (; *f >= '0' && *f <= '9'; ++f) width = width < 1024 ? width * 10 + static_cast<size_t>(*f - '0') : width;
    if (*f == '.') {
      has_precision = true;
      for (++f; *f >= '0' && *f <= '9'; ++f)
        precision = precision < 1024 ? precision * 10 + static_cast<size_t>(*f - '0') : precision;
    }
    int bits = 32;  // none and l: 32 bits; h: 16; ll (ours): 64
    if (*f == 'l') {
      ++f;
      if (*f == 'l') bits = 64, ++f;
    } else if (*f == 'h') {
      bits = 16, ++f;
    }
    char type = *f;
    if (!type) {
      out.put(spec_start, static_cast<size_t>(f - spec_start));
      break;
    }
    ++f;
    if (type != 'd' && type != 'i' && type != 'u' && type != 'x' && type != 'X' && type != 'c' && type != 's') {
      out.put(type);  // an unknown type stands for itself, as before
      continue;
    }
    if (next >= count) continue;  // no argument for it: nothing is read past the list
    const WsprintfArg& arg = args[next++];

    std::string body;
    bool negative = false;
    if (type == 's') {
      const char* s = arg.kind == WsprintfArg::Str ? (arg.s ? arg.s : "(null)") : "";
      size_t n = has_precision ? strnlen(s, precision) : std::strlen(s);
      body.assign(s, n);
      zero = false;
    } else if (type == 'c') {
      body.assign(1, static_cast<char>(arg.i & 0xFF));
      zero = false;
    } else {
      unsigned long long mask = bits == 64 ? ~0ull : (1ull << bits) - 1;
      unsigned long long raw = static_cast<unsigned long long>(arg.i) & mask;
      unsigned long long magnitude = raw;
      if (type == 'd' || type == 'i') {
        unsigned long long sign_bit = 1ull << (bits - 1);
        if (raw & sign_bit) {
          negative = true;
          magnitude = (~raw + 1) & mask;
        }
      }
      unsigned base = (type == 'x' || type == 'X') ? 16 : 10;
      const char* digits = type == 'X' ? "0123456789ABCDEF" : "0123456789abcdef";
      char tmp[32];
      size_t n = 0;
      do {
        tmp[n++] = digits[magnitude % base];
        magnitude /= base;
      } while (magnitude);
      if (has_precision)
        while (n < precision && n < sizeof tmp) tmp[n++] = '0';
      while (n) body += tmp[--n];
    }
    size_t length = body.size() + (negative ? 1 : 0);
    size_t fill = width > length ? width - length : 0;
    if (!left && !zero) out.pad(' ', fill);
    if (negative) out.put('-');
    if (!left && zero) out.pad('0', fill);
    out.put(body.data(), body.size());
    if (left) out.pad(' ', fill);
  }
  buffer[out.used] = 0;
  return static_cast<int>(out.used);
}
