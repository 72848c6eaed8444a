#include "tools/sfdtool/text_codec.h"

#include "kernel/codepage.h"

#include <cstdio>

namespace sfdtool {

namespace {

void AppendUtf8(std::string& out, char32_t cp) {
  if (cp < 0x80) {
    out += static_cast<char>(cp);
  } else if (cp < 0x800) {
    out += static_cast<char>(0xC0 | (cp >> 6));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else if (cp < 0x10000) {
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

bool IsUndefinedAnsi(unsigned char c) {
  return c >= 0x80 && c < 0xA0 && kernel::Cp1252ToUnicode(c) == 0;
}

// Decodes one UTF-8 sequence at s[i] and advances i past it; a malformed sequence (stray
// continuation, truncated, overlong, surrogate, beyond U+10FFFF) advances by one byte and
// returns false.
bool DecodeUtf8(std::string_view s, size_t& i, char32_t* cp) {
  const auto byte = [&](size_t k) { return static_cast<unsigned char>(s[k]); };
  size_t start = i;
  unsigned char lead = byte(i++);
  if (lead < 0x80) {
    *cp = lead;
    return true;
  }
  int extra;
  char32_t value;
  char32_t minimum;
  if ((lead & 0xE0) == 0xC0) {
    extra = 1, value = lead & 0x1F, minimum = 0x80;
  } else if ((lead & 0xF0) == 0xE0) {
    extra = 2, value = lead & 0x0F, minimum = 0x800;
  } else if ((lead & 0xF8) == 0xF0) {
    extra = 3, value = lead & 0x07, minimum = 0x10000;
  } else {
    *cp = lead;
    return false;
  }
  for (int k = 0; k < extra; ++k) {
    if (i >= s.size() || (byte(i) & 0xC0) != 0x80) {
      i = start + 1;
      *cp = lead;
      return false;
    }
    value = (value << 6) | (byte(i++) & 0x3F);
  }
  if (value < minimum || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF)) {
    i = start + 1;
    *cp = lead;
    return false;
  }
  *cp = value;
  return true;
}

}  // namespace

void AppendAnsiAsUtf8(std::string& out, const char* text, size_t length) {
  for (size_t k = 0; k < length; ++k) {
    unsigned char c = static_cast<unsigned char>(text[k]);
    if (c < 0x80) {
      out += static_cast<char>(c);
      continue;
    }
    char32_t cp = kernel::Cp1252ToUnicode(c);
    AppendUtf8(out, cp ? cp : c);
  }
}

bool Utf8ToAnsi(std::string_view utf8, bool replace, AnsiText* out) {
  *out = AnsiText();
  out->text.reserve(utf8.size());
  for (size_t i = 0; i < utf8.size();) {
    char32_t cp = 0;
    bool valid = DecodeUtf8(utf8, i, &cp);
    out->characters++;
    TextFault fault = TextFault::kNone;
    int ansi = -1;
    if (!valid) {
      fault = TextFault::kBadUtf8;
    } else if (cp == 0) {
      fault = TextFault::kZero;  // would end the field's text early
    } else if (cp >= 0x80 && cp < 0xA0 && IsUndefinedAnsi(static_cast<unsigned char>(cp))) {
      ansi = static_cast<int>(cp);  // the way back for the bytes without a character
    } else {
      ansi = kernel::UnicodeToCp1252(cp);
      if (ansi < 0) fault = TextFault::kNotInAnsi;
    }
    if (fault == TextFault::kNone) {
      out->text += static_cast<char>(ansi);
      continue;
    }
    if (out->fault == TextFault::kNone) {
      out->fault = fault;
      out->fault_at = out->characters;
      out->fault_char = cp;
    }
    if (!replace) return false;
    out->text += '?';
    out->replaced++;
  }
  return true;
}

std::string DescribeCharacter(char32_t c) {
  char code[16];
  std::snprintf(code, sizeof code, "U+%04X", static_cast<unsigned>(c));
  std::string text = code;
  if (c >= 0x20 && !(c >= 0x7F && c < 0xA0) && !(c >= 0xD800 && c <= 0xDFFF) && c <= 0x10FFFF) {
    text += " '";
    AppendUtf8(text, c);
    text += "'";
  }
  return text;
}

std::string DescribeControl(unsigned char c) {
  switch (c) {
    case '\n':
      return "a line break";
    case '\r':
      return "a carriage return";
    case '\t':
      return "a tab";
    default:
      break;
  }
  char code[32];
  std::snprintf(code, sizeof code, "the control character 0x%02X", c);
  return code;
}

bool IsAnsiControl(unsigned char c) { return c < 0x20 || c == 0x7F || IsUndefinedAnsi(c); }

}  // namespace sfdtool
