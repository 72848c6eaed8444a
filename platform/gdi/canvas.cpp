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
  const gfx::Region& clip = EffectiveClip(*dc_);
  clip_ = clip.rects();
  bounds_ = clip.bounds();
}

Canvas::~Canvas() {
  if (dc_ && surface_ && dc_->type == DcType::Surface && g_drawn_hook) {
    gfx::Rect changed = dirty_.intersect(bounds_);
    if (!changed.empty()) g_drawn_hook(surface_, changed);
  }
}

void Canvas::Restrict(const gfx::Rect& r) {
  std::vector<gfx::Rect> out;
  for (const gfx::Rect& c : clip_) {
    gfx::Rect i = c.intersect(r);
    if (!i.empty()) out.push_back(i);
  }
  clip_.swap(out);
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

void Canvas::FillSpan(int y, int x0, int x1, const Ink& ink, int rop2) {
  if (x1 <= x0 || y < bounds_.top || y >= bounds_.bottom) return;
  for (const gfx::Rect& c : clip_) {
    if (y < c.top || y >= c.bottom) continue;
    int a = std::max(x0, c.left), b = std::min(x1, c.right);
    if (a >= b) continue;
    uint32_t* row = surface_->row(y);
    if (rop2 == R2_COPYPEN && !ink.tiled) {
      std::fill(row + a, row + b, ink.solid);
    } else if (rop2 == R2_COPYPEN) {
      for (int x = a; x < b; ++x) row[x] = ink.at(x, y);
    } else {
      for (int x = a; x < b; ++x) row[x] = ApplyRop2(rop2, ink.at(x, y), row[x]);
    }
    dirty_ = dirty_.unite({a, y, b, y + 1});
  }
}

void Canvas::FillRect(const gfx::Rect& r, const Ink& ink, int rop2) {
  gfx::Rect area = r.intersect(bounds_);
  if (area.empty()) return;
  for (int y = area.top; y < area.bottom; ++y) FillSpan(y, area.left, area.right, ink, rop2);
}

bool Canvas::Visible(int x, int y) const {
  if (!bounds_.contains(x, y)) return false;
  for (const gfx::Rect& c : clip_)
    if (c.contains(x, y)) return true;
  return false;
}

void Canvas::Plot(int x, int y, uint32_t pixel, int rop2) {
  if (!Visible(x, y)) return;
  uint32_t& p = surface_->row(y)[x];
  p = rop2 == R2_COPYPEN ? pixel : ApplyRop2(rop2, pixel, p);
  dirty_ = dirty_.unite({x, y, x + 1, y + 1});
}

}  // namespace gdi
