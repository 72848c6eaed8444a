// Block transfers: PatBlt, BitBlt and StretchBlt with the ternary raster operations, including
// the conversions between monochrome and colour bitmaps the old platform made on the way.
#include "gdi/canvas.h"

#include <algorithm>

namespace gdi {
namespace {

unsigned RopIndex(DWORD rop) { return (rop >> 16) & 0xFF; }
bool UsesSource(unsigned r) { return ((r >> 2) ^ r) & 0x33; }
bool UsesPattern(unsigned r) { return ((r >> 4) ^ r) & 0x0F; }

// A ternary operation that ignores the source is a binary one of pattern and destination.
int Rop2Of(unsigned r) {
  int code = (r & 1) | ((r >> 1) & 1) << 1 | ((r >> 4) & 1) << 2 | ((r >> 5) & 1) << 3;
  return code + 1;
}

using Combine = uint32_t (*)(unsigned rop, uint32_t p, uint32_t s, uint32_t d);

Combine CombineFor(unsigned r) {
  switch (r) {
    case 0xCC: return [](unsigned, uint32_t, uint32_t s, uint32_t) { return s; };
    case 0x33: return [](unsigned, uint32_t, uint32_t s, uint32_t) { return ~s & 0xFFFFFF; };
    case 0x88: return [](unsigned, uint32_t, uint32_t s, uint32_t d) { return s & d; };
    case 0xEE: return [](unsigned, uint32_t, uint32_t s, uint32_t d) { return s | d; };
    case 0x66: return [](unsigned, uint32_t, uint32_t s, uint32_t d) { return (s ^ d) & 0xFFFFFF; };
    default: return ApplyRop3;
  }
}

// A source pixel as the destination takes it.
struct SourceConversion {
  enum Kind { None, MonoToColour, ColourToMono } kind = None;
  uint32_t zero = 0, one = 0;  // MonoToColour: the destination's text and background colours
  uint32_t key = 0;            // ColourToMono: the source's background colour becomes white
  uint32_t operator()(uint32_t s) const {
    switch (kind) {
      case MonoToColour: return (s & 0xFFFFFF) ? one : zero;
      case ColourToMono: return (s & 0xFFFFFF) == key ? 0xFFFFFFu : 0u;
      case None: break;
    }
    return s & 0xFFFFFF;
  }
};

BOOL PatternBlt(Canvas& c, const gfx::Rect& area, unsigned r) {
  Ink ink;
  if (UsesPattern(r) && !c.BrushInk(c.state().brush, ink)) return TRUE;  // a null brush paints nothing
  c.FillRect(area, ink, Rop2Of(r));
  return TRUE;
}

// Normalizes an extent that may run backwards; true when it did.
bool Forward(int& start, int& extent) {
  if (extent >= 0) return false;
  start += extent;
  extent = -extent;
  return true;
}

BOOL Transfer(HDC dest, int x, int y, int w, int h, HDC src, int sx, int sy, int sw, int sh, DWORD rop) {
  Canvas c(dest);
  if (!c.ok()) return FALSE;
  unsigned r = RopIndex(rop);
  for (int* v : {&x, &y, &w, &h, &sx, &sy, &sw, &sh}) *v = ClampCoordinate(*v);
  bool flip_x = Forward(x, w) != Forward(sx, sw);
  bool flip_y = Forward(y, h) != Forward(sy, sh);
  POINT o = c.offset();
  gfx::Rect area{x + o.x, y + o.y, x + o.x + w, y + o.y + h};
  if (!UsesSource(r)) return PatternBlt(c, area, r);

  DeviceContext* s = FindDC(src);
  gfx::Surface* source = s ? TargetSurface(*s) : nullptr;
  if (!source) return FALSE;
  if (area.empty() || sw == 0 || sh == 0) return TRUE;
  POINT so = LogicalToSurfaceOffset(*s);
  sx += so.x;
  sy += so.y;

  SourceConversion convert;
  bool src_mono = TargetIsMono(*s);
  if (src_mono && !c.mono()) {
    convert.kind = SourceConversion::MonoToColour;
    convert.zero = c.Pixel(c.state().text_color);
    convert.one = c.Pixel(c.state().bk_color);
  } else if (!src_mono && c.mono()) {
    convert.kind = SourceConversion::ColourToMono;
    convert.key = gfx::PixelFromColorref(s->state.bk_color);
  }

  Ink pattern;
  if (UsesPattern(r) && !c.BrushInk(c.state().brush, pattern)) pattern.solid = 0;

  gfx::Rect visible = area.intersect(c.clip_bounds());
  if (visible.empty()) return TRUE;

  // Copying within one surface reads from a snapshot, so overlapping areas come out right.
  gfx::Surface snapshot;
  const gfx::Surface* from = source;
  if (source == &c.surface()) {
    snapshot = *source;
    from = &snapshot;
  }
  // Destination column dx takes source column map_x[dx - visible.left] (-1: outside the source,
  // left alone).
  std::vector<int> map_x(static_cast<size_t>(visible.width()));
  for (int dx = visible.left; dx < visible.right; ++dx) {
    long long i = dx - area.left;
    long long k = (2 * i + 1) * sw / (2LL * w);
    if (flip_x) k = sw - 1 - k;
    long long col = sx + k;
    map_x[static_cast<size_t>(dx - visible.left)] = (col >= 0 && col < from->width()) ? static_cast<int>(col) : -1;
  }
  bool plain_copy = r == 0xCC && convert.kind == SourceConversion::None && sw == w && !flip_x;
  Combine combine = CombineFor(r);

  for (const gfx::Rect& clip : c.clip()) {
    gfx::Rect part = clip.intersect(area);
    if (part.empty()) continue;
    for (int dy = part.top; dy < part.bottom; ++dy) {
      int j = dy - area.top;
      long long k = (2LL * j + 1) * sh / (2LL * h);
      if (flip_y) k = sh - 1 - k;
      long long row = sy + k;
      if (row < 0 || row >= from->height()) continue;
      const uint32_t* srow = from->row(static_cast<int>(row));
      uint32_t* drow = c.surface().row(dy);
      if (plain_copy) {
        // Only the columns the source has are copied.
        int first = part.left, last = part.right;
        int offset = sx - area.left;  // source column = destination column + offset
        first = std::max(first, -offset);
        last = std::min(last, from->width() - offset);
        if (first < last) std::copy(srow + first + offset, srow + last + offset, drow + first);
        continue;
      }
      for (int dx = part.left; dx < part.right; ++dx) {
        int col = map_x[static_cast<size_t>(dx - visible.left)];
        if (col < 0) continue;
        uint32_t value = combine(r, pattern.at(dx, dy), convert(srow[col]), drow[dx] & 0xFFFFFF);
        drow[dx] = c.mono() ? MonoPixel(value) : value;
      }
    }
    c.Touch(part);
  }
  return TRUE;
}

}  // namespace
}  // namespace gdi

using namespace gdi;

BOOL PatBlt(HDC dc, int x, int y, int w, int h, DWORD rop) {
  unsigned r = RopIndex(rop);
  if (UsesSource(r)) return FALSE;
  Canvas c(dc);
  if (!c.ok()) return FALSE;
  for (int* v : {&x, &y, &w, &h}) *v = ClampCoordinate(*v);
  Forward(x, w);
  Forward(y, h);
  POINT o = c.offset();
  return PatternBlt(c, {x + o.x, y + o.y, x + o.x + w, y + o.y + h}, r);
}

BOOL BitBlt(HDC dest, int x, int y, int w, int h, HDC src, int sx, int sy, DWORD rop) {
  return Transfer(dest, x, y, w, h, src, sx, sy, w, h, rop);
}

BOOL StretchBlt(HDC dest, int x, int y, int w, int h, HDC src, int sx, int sy, int sw, int sh, DWORD rop) {
  return Transfer(dest, x, y, w, h, src, sx, sy, sw, sh, rop);
}
