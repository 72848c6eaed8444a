/*
 * Paints clipped pixels into the surface behind a DC for the length of one drawing call.
 * Construction resolves the handle into a surface, an offset and the DC's cached clipping; callers
 * must check ok() before painting. Fills and plots cut their area to the clip pieces, write the
 * rows directly and grow a box of changed pixels. Destruction reports that box once to the drawn
 * hook, if the DC draws on a surface of its own rather than a bitmap.
 */
#include "gdi/canvas.h"

#include "gdi/gdi_internal.h"

#include <algorithm>

namespace gdi {

namespace {
SurfaceDrawnHook g_drawn_hook = nullptr;
}

void SetSurfaceDrawnHook(SurfaceDrawnHook hook) { g_drawn_hook = hook; }

Canvas::Canvas(HDC dc) {
  dc_ = FindDC(dc);
  if (!dc_) return;
  surface_ = TargetSurface(*dc_);
  if (!surface_) return;
  mono_ = TargetIsMono(*dc_);
  offset_ = LogicalToSurfaceOffset(*dc_);
  // EffectiveClip must run before the bounds are read, since it is what refreshes
  // effective_bounds. The pointer refers to the DC's own cache, so that clipping must not be
  // rebuilt while the canvas is in use.
  clip_ = &EffectiveClip(*dc_).rects();
  bounds_ = dc_->effective_bounds;
}

Canvas::~Canvas() {
  if (dc_ && surface_ && dc_->type == DcType::Surface && g_drawn_hook) {
    gfx::Rect changed = dirty_.intersect(bounds_);
    if (!changed.empty()) g_drawn_hook(surface_, changed);
  }
}

void Canvas::Restrict(const gfx::Rect& r) {
  // Built aside and then swapped, because on a second call clip_ already points at narrowed_, the
  // very list being read.
  std::vector<gfx::Rect> out;
  for (const gfx::Rect& c : *clip_) {
    gfx::Rect i = c.intersect(r);
    if (!i.empty()) out.push_back(i);
  }
  narrowed_.swap(out);
  clip_ = &narrowed_;
  bounds_ = bounds_.intersect(r);
}

uint32_t Canvas::Pixel(COLORREF color) const {
  uint32_t p = gfx::PixelFromColorref(color & 0xFFFFFF);
  return mono_ ? MonoPixel(p) : p;
}

Ink Canvas::SolidInk(COLORREF color) const {
  Ink ink;
  ink.solid = Pixel(color);
  return ink;
}

bool Canvas::BrushInk(HBRUSH brush, Ink& ink) const {
  Brush* b = Get<Brush>(brush);
  if (!b || b->style == BS_NULL) return false;
  if (b->style == BS_SOLID) {
    ink = SolidInk(b->color);
    return true;
  }
  ink.tiled = true;
  // A monochrome pattern has no colours of its own: its zero entries take the text colour and the
  // others the background colour, both as they are at this moment.
  uint32_t zero = Pixel(dc_->state.text_color), one = Pixel(dc_->state.bk_color);
  for (size_t i = 0; i < 64; ++i) {
    uint32_t p = b->pattern[i];
    if (b->pattern_mono)
      ink.tile[i] = p ? one : zero;
    else
      ink.tile[i] = mono_ ? MonoPixel(p) : p;
  }
  return true;
}

// Does no clipping: callers pass a non-empty span [a, b) already inside the surface. Only the last
// case has to read the old pixels.
void Canvas::FillRow(uint32_t* row, int y, int a, int b, const Ink& ink, int rop2) {
  if (rop2 == R2_COPYPEN && !ink.tiled) {
    gfx::FillPixels(row + a, static_cast<size_t>(b - a), ink.solid);
  } else if (rop2 == R2_COPYPEN) {
    for (int x = a; x < b; ++x) row[x] = ink.at(x, y);
  } else {
    for (int x = a; x < b; ++x) row[x] = ApplyRop2(rop2, ink.at(x, y), row[x]);
  }
}

void Canvas::FillSpan(int y, int x0, int x1, const Ink& ink, int rop2) {
  if (x1 <= x0 || y < bounds_.top || y >= bounds_.bottom) return;
  for (const gfx::Rect& c : *clip_) {
    if (y < c.top || y >= c.bottom) continue;
    int a = std::max(x0, c.left), b = std::min(x1, c.right);
    if (a >= b) continue;
    FillRow(surface_->row(y), y, a, b, ink, rop2);
    Note({a, y, b, y + 1});
  }
}

void Canvas::FillRect(const gfx::Rect& r, const Ink& ink, int rop2) {
  gfx::Rect area = r.intersect(bounds_);
  if (area.empty()) return;
  // Piece by piece of the clipping, which never overlap: each pixel is painted once, as span by
  // span would, without looking through the pieces again for every row.
  for (const gfx::Rect& c : *clip_) {
    gfx::Rect part = area.intersect(c);
    if (part.empty()) continue;
    for (int y = part.top; y < part.bottom; ++y) FillRow(surface_->row(y), y, part.left, part.right, ink, rop2);
    Note(part);
  }
}

// A rectangle spread over two adjoining pieces gives false even if all of it is visible, so false
// means "clip it", not "hidden".
bool Canvas::Inside(const gfx::Rect& r) const {
  if (r.empty()) return false;
  for (const gfx::Rect& c : *clip_)
    if (r.left >= c.left && r.right <= c.right && r.top >= c.top && r.bottom <= c.bottom) return true;
  return false;
}

bool Canvas::Visible(int x, int y) const {
  if (!bounds_.contains(x, y)) return false;
  for (const gfx::Rect& c : *clip_)
    if (c.contains(x, y)) return true;
  return false;
}

void Canvas::Plot(int x, int y, uint32_t pixel, int rop2) {
  if (!Visible(x, y)) return;
  uint32_t& p = surface_->row(y)[x];
  p = rop2 == R2_COPYPEN ? pixel : ApplyRop2(rop2, pixel, p);
  Note({x, y, x + 1, y + 1});
}

}  // namespace gdi
