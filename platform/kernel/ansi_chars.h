// Letter case and classes of Windows-1252 characters, and names compared without regard to case.
#pragma once
#include <algorithm>
#include <string_view>

namespace kernel {

inline bool AnsiIsUpperChar(unsigned char c) {
  return (c >= 'A' && c <= 'Z') || c == 0x8A || c == 0x8C || c == 0x8E || c == 0x9F ||
         (c >= 0xC0 && c <= 0xDE && c != 0xD7);
}

inline bool AnsiIsLowerChar(unsigned char c) {
  return (c >= 'a' && c <= 'z') || c == 0x83 || c == 0x9A || c == 0x9C || c == 0x9E || c == 0xB5 ||
         (c >= 0xDF && c != 0xF7);
}

// The feminine and masculine ordinals are letters without a case.
inline bool AnsiIsAlphaChar(unsigned char c) {
  return AnsiIsUpperChar(c) || AnsiIsLowerChar(c) || c == 0xAA || c == 0xBA;
}

inline unsigned char AnsiToUpperChar(unsigned char c) {
  if (c >= 'a' && c <= 'z') return static_cast<unsigned char>(c - 32);
  if (c == 0x9A || c == 0x9C || c == 0x9E) return static_cast<unsigned char>(c - 0x10);
  if (c == 0xFF) return 0x9F;
  if (c >= 0xE0 && c <= 0xFE && c != 0xF7) return static_cast<unsigned char>(c - 32);
  return c;  // ß, µ and ƒ have no capital in this code page
}

inline unsigned char AnsiToLowerChar(unsigned char c) {
  if (c >= 'A' && c <= 'Z') return static_cast<unsigned char>(c + 32);
  if (c == 0x8A || c == 0x8C || c == 0x8E) return static_cast<unsigned char>(c + 0x10);
  if (c == 0x9F) return 0xFF;
  if (c >= 0xC0 && c <= 0xDE && c != 0xD7) return static_cast<unsigned char>(c + 32);
  return c;
}

// Two names (profile sections and keys, modules, window classes, resources, fonts, ports) are the
// same when they differ only in the case of their letters, as Windows-1252 pairs its letters,
// whatever locale the host runs in.
inline bool SameName(std::string_view a, std::string_view b) {
  return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
    return AnsiToLowerChar(static_cast<unsigned char>(x)) == AnsiToLowerChar(static_cast<unsigned char>(y));
  });
}

// The same folding as an order, for containers keyed by name.
struct NameLess {
  bool operator()(std::string_view a, std::string_view b) const {
    return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
      return AnsiToLowerChar(static_cast<unsigned char>(x)) < AnsiToLowerChar(static_cast<unsigned char>(y));
    });
  }
};

}  // namespace kernel
