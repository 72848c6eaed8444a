// Glyphs rendered by FreeType, 1 bit per pixel, kept per font file, pixel size and synthesized
// style for as long as the process runs.
#pragma once
#include "gdi/font_catalog.h"

#include <array>
#include <string>

namespace gdi::fonts {

struct FontFile {
  std::string path;  // empty: no file (nothing installed), glyphs are blank
  int index = 0;     // face within the file
  bool operator<(const FontFile& o) const { return path != o.path ? path < o.path : index < o.index; }
  bool operator==(const FontFile& o) const = default;
};

// A file's design: what the cell is made of, in font units.
struct Design {
  int units_per_em = 2048;
  int ascender = 1901;   // above the baseline
  int descender = 483;   // below the baseline, positive
  int line_gap = 0;
  bool fixed_pitch = false;
};
const Design& DesignOf(const FontFile& file);

struct GlyphSet {
  std::array<Glyph, 256> glyphs;  // by Windows-1252 byte; bytes without a character get the box
};

// The glyphs of a file at em pixels; embolden and slant make up for a missing bold or italic file.
const GlyphSet& Glyphs(const FontFile& file, int em, bool embolden, bool slant);

}  // namespace gdi::fonts
