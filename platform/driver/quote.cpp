/*
 * Puts Windows-1252 text in quotes as UTF-8, with control bytes and bytes that have no Unicode
 * form escaped, in a spelling ParseText reads back.
 */
#include "driver/session.h"

#include "kernel/codepage.h"

#include <cstdio>

namespace driver {

std::string Quote(const std::string& cp1252) {
  std::string out = "\"";
  for (unsigned char c : cp1252) {
    switch (c) {
      // Here continue moves on to the next byte, past the code below the switch.
      case '\\': out += "\\\\"; continue;
      case '"': out += "\\\""; continue;
      case '\n': out += "\\n"; continue;
      case '\r': out += "\\r"; continue;
      case '\t': out += "\\t"; continue;
      case '\b': out += "\\b"; continue;
      default: break;
    }
    if (c < 0x20 || c == 0x7F || kernel::Cp1252ToUnicode(c) == 0) {
      char buffer[8];
      std::snprintf(buffer, sizeof buffer, "\\x%02X", c);
      out += buffer;
    } else {
      out += kernel::Cp1252ToUtf8(std::string(1, static_cast<char>(c)));
    }
  }
  return out + "\"";
}

}  // namespace driver
