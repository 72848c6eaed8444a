// The fonts of the display: raster faces made of fixed pixel strikes (rendered 1-bit from the
// installed outline fonts), and the outline families themselves as scalable faces. A LOGFONT is
// mapped onto one of them and realized as a glyph set plus the metrics the program reads.
#pragma once
#include "gdi/glyph_cache.h"
#include "win16_gdi.h"

#include <string>

namespace gdi::fonts {

// A font as it is drawn: one glyph for every Windows-1252 byte, and its metrics.
struct RealizedFont {
  std::string face_name;
  TEXTMETRIC metrics{};
  int underline_row = 0;      // first underline row, below the top of the cell
  int strikeout_row = 0;      // first strike-out row, below the top of the cell
  int line_thickness = 1;     // rows of either line
  bool clip_to_cell = false;  // a raster face: no glyph reaches outside its cell, as in a real strike
  // Where any glyph's pixels may lie: columns from the pen position, rows from the top of the
  // cell (already kept inside the cell for a raster face). Known before any glyph is rendered, so
  // it may be wider than the glyphs' ink; empty when every glyph is blank.
  int ink_left = 0, ink_right = 0, ink_top = 0, ink_bottom = 0;
  GlyphSet* glyphs = nullptr;  // owned by the glyph cache
  const Glyph& glyph(unsigned char c) const { return glyphs->glyph(c); }
  int advance(unsigned char c) const { return glyphs->advance(c); }
};

// The font a LOGFONT asks for: its face by name (without regard to case) or else by pitch and
// family, the nearest size, the style. Never null: the catalog always has a font to give.
const RealizedFont* Realize(const LOGFONT& logfont);

// The stock fonts (SYSTEM_FONT, ANSI_VAR_FONT, ...): the font and the LOGFONT that describes it,
// such that Realize(*logfont) gives the same font back.
const RealizedFont* StockFont(int index, LOGFONT* logfont);

// EnumFonts: with no face, each face once (raster faces first, in a fixed order, then the
// scalable ones); with a face, each size of it (a scalable face reports itself once). Stops when
// proc returns 0; returns proc's last result, 1 when proc was never called.
int Enumerate(const char* face, FONTENUMPROC proc, LPARAM data);

// Looks up the installed fonts and measures the fonts a program asks for first on a thread of
// its own, so that this overlaps the host's start; the first font call above waits for it.
// FinishPreparation waits without asking for anything (before the process ends).
void PrepareInBackground();
void FinishPreparation();
// The same work done by helper processes forked from this one, so that it has no thread of its
// own meanwhile (any thread slows every later stdio read of the process, such as Xlib's reading
// of the compose table while the window system starts). Call it while the process has no other
// thread. False when no helper could be started.
bool PrepareApart();

// The pixel height of a size in points at a resolution: points * dpi / 72, rounded.
inline int PointsToPixels(int points, int dpi) { return (points * dpi + 36) / 72; }

}  // namespace gdi::fonts
