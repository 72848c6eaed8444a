// Windows-1252, the program's single-byte character set, and Unicode.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace kernel {

// The Unicode code point of a Windows-1252 byte (bytes without a character give 0).
char32_t Cp1252ToUnicode(unsigned char c);
// The Windows-1252 byte of a code point, or -1 when it has none.
int UnicodeToCp1252(char32_t cp);

// Appends the UTF-8 form of a code point.
void AppendUtf8(std::string& out, char32_t cp);
// Decodes the UTF-8 character at s[i] and moves i past it. A malformed sequence (a stray
// continuation byte, a lead byte without its continuation, an overlong form, a surrogate, a value
// past U+10FFFF) moves i on by its first byte only, gives that byte in *cp and returns false, so
// that a caller can name the fault and go on right after it.
bool DecodeUtf8(std::string_view s, size_t& i, char32_t* cp);

// For what the host shows and hands over (titles, typed text, the clipboard): bytes and characters
// without a counterpart, and malformed UTF-8, are left out. Whoever must say what was lost decodes
// with DecodeUtf8 and UnicodeToCp1252 itself.
std::string Cp1252ToUtf8(std::string_view s);
std::string Utf8ToCp1252(std::string_view s);

}  // namespace kernel
