/*
 * Converts strings between Windows-1252 and UTF-8, one character at a time by way of its Unicode
 * code point. Characters with no counterpart are dropped, so a round trip can shorten the text.
 */
#include "host/host.h"
#include "kernel/codepage.h"

namespace host {

namespace {

void AppendUtf8(std::string& out, char32_t cp) {
  if (cp < 0x80) {
    out += static_cast<char>(cp);
  } else if (cp < 0x800) {
    out += static_cast<char>(0xC0 | (cp >> 6));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else if (cp < 0x10000) {
    // U+20AC, for example, becomes E2 82 AC.
    out += static_cast<char>(0xE0 | (cp >> 12));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (cp >> 18));
    out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  }
}

// Decodes one UTF-8 sequence at s[i]; advances i past it. Malformed input (a stray continuation
// byte, a truncated or overlong sequence, a surrogate) gives U+FFFD, which has no Windows-1252
// form and so is dropped by the caller.
char32_t DecodeUtf8(const std::string& s, size_t& i) {
  const auto byte = [&](size_t k) { return static_cast<unsigned char>(s[k]); };
  unsigned char lead = byte(i++);
  if (lead < 0x80) return lead;
  int extra;
  char32_t cp;
  char32_t minimum;
  if ((lead & 0xE0) == 0xC0) {
    extra = 1, cp = lead & 0x1F, minimum = 0x80;
  } else if ((lead & 0xF0) == 0xE0) {
    extra = 2, cp = lead & 0x0F, minimum = 0x800;
  } else if ((lead & 0xF8) == 0xF0) {
    extra = 3, cp = lead & 0x07, minimum = 0x10000;
  } else {
    return 0xFFFD;
  }
  for (int k = 0; k < extra; ++k) {
    // The offending byte is not consumed, so it is decoded afresh by the next call: E2 41 gives
    // U+FFFD, then 'A'.
    if (i >= s.size() || (byte(i) & 0xC0) != 0x80) return 0xFFFD;
    cp = (cp << 6) | (byte(i++) & 0x3F);
  }
  // The minimum rejects overlong forms: C0 80 decodes to 0, below 0x80.
  if (cp < minimum || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return 0xFFFD;
  return cp;
}

}  // namespace

std::string Cp1252ToUtf8(const std::string& s) {
  std::string out;
  out.reserve(s.size());
  for (unsigned char c : s) {
    char32_t cp = kernel::Cp1252ToUnicode(c);
    // A result of 0 drops the byte, unless the byte is itself 0: embedded NULs are kept.
    if (cp != 0 || c == 0) AppendUtf8(out, cp);
  }
  return out;
}

std::string Utf8ToCp1252(const std::string& s) {
  std::string out;
  out.reserve(s.size());
  // No increment here: DecodeUtf8 moves i by at least one byte even on malformed input, so the
  // loop ends.
  for (size_t i = 0; i < s.size();) {
    int c = kernel::UnicodeToCp1252(DecodeUtf8(s, i));
    if (c >= 0) out += static_cast<char>(c);
  }
  return out;
}

}  // namespace host
