// Reading XPM 3 pictures, the text form in which the program's bitmaps are kept.
#include "gdi/gdi_internal.h"

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <unordered_map>
#include <vector>

namespace gdi {
namespace {

// Turns an XPM picture, given as an array of strings, into a surface of 32-bit pixels. ParseXpm
// reads the header, then the colour lines, then the rows. A colour line passes through
// ColourValue, which picks the value to use, and ParseColour, which makes a pixel of it; the
// pixels are kept by key until the rows look them up. The work goes into a local surface that
// replaces the caller's only after the last row, so a picture that fails leaves `out` as it was.
constexpr int kMaxSide = 4096;
constexpr int kMaxColours = 4096;
constexpr int kMaxCharsPerPixel = 4;
constexpr size_t kMaxLine = 1024;  // header and colour lines; rows are bounded by the width

// Returns false so that a caller can report and leave in one statement; a null `error` means
// nobody wants the message.
bool Fail(std::string* error, const std::string& message) {
  if (error) *error = message;
  return false;
}

// Whole non-negative numbers separated by blanks; false for anything else.
bool ReadNumbers(const char* line, int* out, int count) {
  // Looks no further than the last number wanted: with a count of 4, "16 16 2 1 0 0" gives 16, 16,
  // 2 and 1, and the rest is ignored.
  const char* p = line;
  for (int i = 0; i < count; ++i) {
    while (*p == ' ' || *p == '\t') ++p;
    if (!std::isdigit(static_cast<unsigned char>(*p))) return false;
    long v = 0;
    while (std::isdigit(static_cast<unsigned char>(*p))) {
      v = v * 10 + (*p - '0');
      // Tested after each digit, so v cannot overflow however long the number is.
      if (v > 1000000) return false;
      ++p;
    }
    out[i] = static_cast<int>(v);
  }
  return true;
}

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

std::string Lower(std::string s) {
  for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

// A colour value: "#RGB", "#RRGGBB", "#RRRRGGGGBBBB", "None" or one of a few names.
bool ParseColour(const std::string& value, uint32_t& pixel) {
  std::string v = Lower(value);
  if (v == "none") {
    pixel = kTransparentPixel;
    return true;
  }
  if (!v.empty() && v[0] == '#') {
    size_t digits = v.size() - 1;
    if (digits != 3 && digits != 6 && digits != 12) return false;
    // Hex digits per channel: 1, 2 or 4. "#F80" has one each, and times 17 repeats the digit: 15
    // gives 255, 8 gives 136, 0 stays 0, so the pixel is 0xFF8800.
    size_t per = digits / 3;
    uint32_t channel[3];
    for (size_t c = 0; c < 3; ++c) {
      unsigned value16 = 0;
      for (size_t i = 0; i < per; ++i) {
        int d = HexDigit(v[1 + c * per + i]);
        if (d < 0) return false;
        value16 = value16 * 16 + static_cast<unsigned>(d);
      }
      // Keep the top eight bits of the channel, whatever its width.
      if (per == 1)
        channel[c] = value16 * 17;
      else if (per == 2)
        channel[c] = value16;
      else
        channel[c] = value16 >> 8;
    }
    pixel = (channel[0] << 16) | (channel[1] << 8) | channel[2];
    return true;
  }
  // clang-format off
  static const std::unordered_map<std::string, uint32_t> names = {
      {"black", 0x000000}, {"white", 0xFFFFFF},   {"red", 0xFF0000},      {"green", 0x00FF00},
      {"blue", 0x0000FF},  {"yellow", 0xFFFF00},  {"cyan", 0x00FFFF},     {"magenta", 0xFF00FF},
      {"gray", 0xBEBEBE},  {"grey", 0xBEBEBE},    {"lightgray", 0xD3D3D3}, {"lightgrey", 0xD3D3D3},
      {"darkgray", 0xA9A9A9}, {"darkgrey", 0xA9A9A9}};
  // clang-format on
  auto it = names.find(v);
  if (it == names.end()) return false;
  pixel = it->second;
  return true;
}

// The value of the colour line's "c" key (or, failing that, "m" or "g"), words joined by blanks.
bool ColourValue(const char* rest, std::string& value) {
  std::vector<std::string> words;
  const char* p = rest;
  while (*p) {
    while (*p == ' ' || *p == '\t') ++p;
    const char* start = p;
    while (*p && *p != ' ' && *p != '\t') ++p;
    if (p > start) words.emplace_back(start, p);
  }
  // "g4" and "s" are known here only so that they end the value before them; neither is chosen
  // below. "s mask c #FF0000 m black" yields "#FF0000".
  auto is_key = [](const std::string& w) { return w == "c" || w == "m" || w == "g" || w == "g4" || w == "s"; };
  std::unordered_map<std::string, std::string> by_key;
  for (size_t i = 0; i < words.size();) {
    if (!is_key(words[i])) return false;
    std::string key = words[i++];
    std::string v;
    // A value runs up to the next key, so it may have several words; a word spelled like a key
    // cannot be part of one.
    while (i < words.size() && !is_key(words[i])) {
      if (!v.empty()) v += ' ';
      v += words[i++];
    }
    if (v.empty()) return false;
    by_key[key] = v;
  }
  for (const char* k : {"c", "m", "g"}) {
    auto it = by_key.find(k);
    if (it != by_key.end()) {
      value = it->second;
      return true;
    }
  }
  return false;
}

}  // namespace

bool ParseXpm(const char* const* xpm, gfx::Surface& out, std::string* error) {
  if (!xpm || !xpm[0]) return Fail(error, "the picture has no header line");
  // A result equal to the limit means no terminator was found within it, so the longest line
  // accepted has kMaxLine - 1 characters.
  if (strnlen(xpm[0], kMaxLine) >= kMaxLine) return Fail(error, "the header line is too long");
  int header[4];
  if (!ReadNumbers(xpm[0], header, 4))
    return Fail(error, "the header line must read \"width height colours characters-per-pixel\"");
  int w = header[0], h = header[1], ncolours = header[2], cpp = header[3];
  if (w < 1 || h < 1 || w > kMaxSide || h > kMaxSide)
    return Fail(error, "the picture's size must be between 1 and " + std::to_string(kMaxSide) + " pixels a side");
  if (ncolours < 1 || ncolours > kMaxColours) return Fail(error, "the number of colours is out of range");
  if (cpp < 1 || cpp > kMaxCharsPerPixel) return Fail(error, "characters per pixel must be 1 to 4");

  std::unordered_map<std::string, uint32_t> colours;
  for (int i = 0; i < ncolours; ++i) {
    // The strings come in the order header, colours, rows. The array must hold that many entries
    // or have a null pointer where it ends early; the null is reported, but an array that just
    // stops cannot be noticed.
    const char* line = xpm[1 + i];
    std::string where = "colour line " + std::to_string(i + 1);
    if (!line) return Fail(error, "the picture ends before " + where);
    size_t len = strnlen(line, kMaxLine);
    if (len >= kMaxLine) return Fail(error, where + " is too long");
    // One character beyond the key is required, so line + cpp below still points at text.
    if (len < static_cast<size_t>(cpp) + 1) return Fail(error, where + " is too short");
    // The key is cut by length and not at a blank, because a blank is a valid key character: in "
    // c None" with one character per pixel the key is " ".
    std::string key(line, static_cast<size_t>(cpp));
    std::string value;
    uint32_t pixel;
    if (!ColourValue(line + cpp, value)) return Fail(error, where + " has no colour value");
    if (!ParseColour(value, pixel)) return Fail(error, where + " has an unknown colour \"" + value + "\"");
    // emplace leaves an existing entry alone and reports it, which is how a repeated key is found.
    if (!colours.emplace(key, pixel).second) return Fail(error, where + " repeats the key \"" + key + "\"");
  }

  gfx::Surface picture(w, h);
  size_t row_chars = static_cast<size_t>(w) * static_cast<size_t>(cpp);
  // One-character keys are looked up in a table; longer ones in the map.
  std::vector<int64_t> single(256, -1);
  // The table's entries are 64 bits wide so that they hold any 32-bit pixel and still leave -1
  // free for a key without a colour.
  if (cpp == 1)
    for (const auto& [key, pixel] : colours) single[static_cast<unsigned char>(key[0])] = pixel;
  for (int y = 0; y < h; ++y) {
    // With 2 colours the first row is xpm[3].
    const char* line = xpm[1 + ncolours + y];
    std::string where = "row " + std::to_string(y + 1);
    if (!line) return Fail(error, "the picture ends before " + where);
    // Looking one character past the expected length is enough to tell a row that is too long from
    // an exact one. A picture 16 wide with 2 characters per pixel needs 32, and a longer row gives
    // 33.
    size_t len = strnlen(line, row_chars + 1);
    if (len != row_chars)
      return Fail(error,
                  where + " does not hold " + std::to_string(w) + " pixels of " + std::to_string(cpp) + " characters");
    uint32_t* dst = picture.row(y);
    for (int x = 0; x < w; ++x) {
      const char* key = line + static_cast<size_t>(x) * static_cast<size_t>(cpp);
      if (cpp == 1) {
        int64_t p = single[static_cast<unsigned char>(*key)];
        if (p < 0) return Fail(error, where + " uses a key without a colour");
        dst[x] = static_cast<uint32_t>(p);
      } else {
        auto it = colours.find(std::string(key, static_cast<size_t>(cpp)));
        if (it == colours.end()) return Fail(error, where + " uses a key without a colour");
        dst[x] = it->second;
      }
    }
  }
  out = std::move(picture);
  return true;
}

}  // namespace gdi
