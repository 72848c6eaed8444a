// UTF-8, the host's text, and Windows-1252, the program's.
#include "kernel/codepage.h"

namespace kernel {

void AppendUtf8(std::string& out, char32_t cp) {
  if (cp < 0x80) {
    out += static_cast<char>(cp);
  } else if (cp < 0x800) {
    out += static_cast<char>(0xC0 | (cp >> 6));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else if (cp < 0x10000) {
    // U+20AC becomes E2 82 AC: the top 4 bits, then two groups of 6.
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

// The caller must pass i < s.size(), since the lead byte is read unchecked.
bool DecodeUtf8(std::string_view s, size_t& i, char32_t* cp) {
  const auto byte = [&](size_t k) { return static_cast<unsigned char>(s[k]); };
  const size_t start = i;
  const unsigned char lead = byte(i++);
  *cp = lead;
  if (lead < 0x80) return true;
  int extra;
  char32_t value;
  char32_t minimum;
  if ((lead & 0xE0) == 0xC0) {
    // minimum is the smallest value that needs this length; C0 80 decodes to 0, below 0x80, and so
    // is refused as overlong.
    extra = 1, value = lead & 0x1F, minimum = 0x80;
  } else if ((lead & 0xF0) == 0xE0) {
    extra = 2, value = lead & 0x0F, minimum = 0x800;
  } else if ((lead & 0xF8) == 0xF0) {
    extra = 3, value = lead & 0x07, minimum = 0x10000;
  } else {
    return false;
  }
  for (int k = 0; k < extra; ++k) {
    if (i >= s.size() || (byte(i) & 0xC0) != 0x80) {
      // Earlier rounds may have moved i past good continuation bytes, so it is set back to just
      // after the lead, whose value *cp still holds.
      i = start + 1;
      return false;
    }
    // For E2 82 AC, value goes 0x2, 0x82, 0x20AC.
    value = (value << 6) | (byte(i++) & 0x3F);
  }
  if (value < minimum || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF)) {
    i = start + 1;
    return false;
  }
  *cp = value;
  return true;
}

std::string Cp1252ToUtf8(std::string_view s) {
  std::string out;
  out.reserve(s.size());
  for (unsigned char c : s) {
    char32_t cp = Cp1252ToUnicode(c);
    // Zero marks a byte without a character, except for byte 0 itself, which is kept.
    if (cp != 0 || c == 0) AppendUtf8(out, cp);
  }
  return out;
}

std::string Utf8ToCp1252(std::string_view s) {
  std::string out;
  out.reserve(s.size());
  for (size_t i = 0; i < s.size();) {
    char32_t cp = 0;
    // i has already moved on by one byte here, so the loop still ends on malformed input.
    if (!DecodeUtf8(s, i, &cp)) continue;
    int c = UnicodeToCp1252(cp);
    if (c >= 0) out += static_cast<char>(c);
  }
  return out;
}

}  // namespace kernel
