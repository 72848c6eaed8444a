/*
 * Converts field text between Windows-1252 and UTF-8 and words the messages about characters that
 * do not fit. Both directions treat the bytes without a character alike, as code points of the
 * same number, so export followed by import restores them. Utf8ToAnsi records the first fault,
 * which callers turn into text with the Describe functions.
 */
#include "tools/sfdtool/text_codec.h"

#include "kernel/codepage.h"

#include <cstdio>

namespace sfdtool {

namespace {

// The range test comes first, so a 0 from the table counts only for bytes 0x80 to 0x9F.
bool IsUndefinedAnsi(unsigned char c) { return c >= 0x80 && c < 0xA0 && kernel::Cp1252ToUnicode(c) == 0; }

}  // namespace

void AppendAnsiAsUtf8(std::string& out, const char* text, size_t length) {
  for (size_t k = 0; k < length; ++k) {
    unsigned char c = static_cast<unsigned char>(text[k]);
    if (c < 0x80) {
      out += static_cast<char>(c);
      continue;
    }
    char32_t cp = kernel::Cp1252ToUnicode(c);
    // Byte 0x81 has no character and becomes U+0081, written as C2 81.
    kernel::AppendUtf8(out, cp ? cp : c);
  }
}

bool Utf8ToAnsi(std::string_view utf8, bool replace, AnsiText* out) {
  *out = AnsiText();
  out->text.reserve(utf8.size());
  for (size_t i = 0; i < utf8.size();) {
    char32_t cp = 0;
    // The loop has no step of its own: DecodeUtf8 moves i on.
    bool valid = kernel::DecodeUtf8(utf8, i, &cp);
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
    // Later faults are only counted, so the message points to the first.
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
  // Surrogates and values above 0x10FFFF have no valid UTF-8 form, so they get the code alone.
  if (c >= 0x20 && !(c >= 0x7F && c < 0xA0) && !(c >= 0xD800 && c <= 0xDFFF) && c <= 0x10FFFF) {
    text += " '";
    kernel::AppendUtf8(text, c);
    text += "'";
  }
  return text;
}

std::string DescribeControl(unsigned char c) {
  switch (c) {
    case '\n': return "a line break";
    case '\r': return "a carriage return";
    case '\t': return "a tab";
    default: break;
  }
  char code[32];
  std::snprintf(code, sizeof code, "the control character 0x%02X", c);
  return code;
}

bool IsAnsiControl(unsigned char c) { return c < 0x20 || c == 0x7F || IsUndefinedAnsi(c); }

}  // namespace sfdtool
