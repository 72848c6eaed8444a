// Text between the collection's Windows-1252 and the UTF-8 of CSV files.
#pragma once
#include <cstddef>
#include <string>
#include <string_view>

namespace sfdtool {

// Appends the UTF-8 form of Windows-1252 text. The five bytes that have no character in
// Windows-1252 (0x81, 0x8D, 0x8F, 0x90, 0x9D) come out as the C1 controls of the same number,
// so that every byte a record holds survives a trip through CSV.
void AppendAnsiAsUtf8(std::string& out, const char* text, size_t length);

// Why a piece of UTF-8 text cannot be stored as it stands.
enum class TextFault { kNone, kBadUtf8, kNotInAnsi, kZero };

struct AnsiText {
  std::string text;                    // Windows-1252
  size_t characters = 0;               // characters read, replaced ones included
  TextFault fault = TextFault::kNone;  // the first fault met
  size_t fault_at = 0;                 // its place, in characters from 1
  char32_t fault_char = 0;             // the character (kNotInAnsi) or the bad byte (kBadUtf8)
  int replaced = 0;                    // characters written as '?'
};

// Converts UTF-8 to Windows-1252. Without replace it stops at the first fault and returns false;
// with replace every faulty character or byte becomes '?', is counted, and the result is true.
bool Utf8ToAnsi(std::string_view utf8, bool replace, AnsiText* out);

// "U+65E5 '日'" for a character, for messages; controls and invisible ones without the glyph.
std::string DescribeCharacter(char32_t c);

// The name of a control character in a user's words ("line break", "tab"), else its code.
std::string DescribeControl(unsigned char c);

// True for the bytes of Windows-1252 text that a list cannot show as text: the C0 controls,
// DEL and the five bytes without a character.
bool IsAnsiControl(unsigned char c);

}  // namespace sfdtool
