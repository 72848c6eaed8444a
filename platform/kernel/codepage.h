// Windows-1252, the program's single-byte character set, and Unicode.
#pragma once
#include <cstdint>

namespace kernel {

// The Unicode code point of a Windows-1252 byte (bytes without a character give 0).
char32_t Cp1252ToUnicode(unsigned char c);
// The Windows-1252 byte of a code point, or -1 when it has none.
int UnicodeToCp1252(char32_t cp);

}  // namespace kernel
