// Lines, outlined and filled shapes, single pixels and the rectangle fills of the window side.
// Lines stop one pixel short of their end point, and shapes cover their bounding rectangle but
// for its right column and bottom row, as the old platform drew them.
#include "gdi/canvas.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace gdi {
namespace {

// How a pen draws on one canvas.
struct PenInk {
  bool null = true;
  int width = 1;
  int style = PS_SOLID;
  uint32_t color = 0;
  uint32_t gap = 0;  // styled lines fill their gaps with the background colour when opaque
  bool opaque_gaps = false;
  int rop2 = R2_COPYPEN;
  int step = 0;  // position in the dash pattern, carried along a figure
};

PenInk MakePen(const Canvas& c) {
  PenInk ink;
  Pen* p = Get<Pen>(c.state().pen);
  if (!p || p->style == PS_NULL) return ink;
  ink.null = false;
  ink.width = p->width;
  ink.style = p->width > 1 ? PS_SOLID : p->style;  // wide pens are always solid, as they were
  ink.color = c.Pixel(p->color);
  ink.gap = c.Pixel(c.state().bk_color);
  ink.opaque_gaps = c.state().bk_mode == OPAQUE;
  ink.rop2 = c.state().rop2;
  return ink;
}

// On (true) or off for the pixel at this step of the dash pattern.
bool DashOn(int style, int step) {
  switch (style) {
    case PS_DASH: return step % 24 < 18;
    case PS_DOT: return step % 6 < 3;
    default: return true;
  }
}

void PlotPen(Canvas& c, PenInk& pen, int x, int y) {
  bool on = DashOn(pen.style, pen.step++);
  if (!on && !pen.opaque_gaps) return;
  uint32_t color = on ? pen.color : pen.gap;
  if (pen.width == 1) {
    c.Plot(x, y, color, pen.rop2);
    return;
  }
  Ink ink;
  ink.solid = color;
  int lo = (pen.width - 1) / 2;
  c.FillRect({x - lo, y - lo, x - lo + pen.width, y - lo + pen.width}, ink, pen.rop2);
}

void Bresenham(Canvas& c, PenInk& pen, int x0, int y0, int x1, int y1) {
  int dx = std::abs(x1 - x0), dy = -std::abs(y1 - y0);
  int sx = x0 < x1 ? 1 : -1, sy = y0 < y1 ? 1 : -1;
  int err = dx + dy;
  int x = x0, y = y0;
  while (x != x1 || y != y1) {
    PlotPen(c, pen, x, y);
    int e2 = 2 * err;
    if (e2 >= dy) {
      err += dy;
      x += sx;
    }
    if (e2 <= dx) {
      err += dx;
      y += sy;
    }
  }
}

// The part [t0, t1] of the segment that lies inside r; false when none does.
bool ClipSegment(double x0, double y0, double x1, double y1, const gfx::Rect& r, double& t0, double& t1) {
  double dx = x1 - x0, dy = y1 - y0;
  double p[4] = {-dx, dx, -dy, dy};
  double q[4] = {x0 - r.left, r.right - 1 - x0, y0 - r.top, r.bottom - 1 - y0};
  t0 = 0;
  t1 = 1;
  for (int i = 0; i < 4; ++i) {
    if (p[i] == 0) {
      if (q[i] < 0) return false;
      continue;
    }
    double t = q[i] / p[i];
    if (p[i] < 0)
      t0 = std::max(t0, t);
    else
      t1 = std::min(t1, t);
  }
  return t0 <= t1;
}

// From (x0, y0) towards (x1, y1), surface coordinates, the end point left out.
void DrawLine(Canvas& c, PenInk& pen, int x0, int y0, int x1, int y1) {
  if (pen.null || c.clip_bounds().empty()) return;
  long long steps = std::max(std::llabs(static_cast<long long>(x1) - x0), std::llabs(static_cast<long long>(y1) - y0));
  const gfx::Rect& b = c.clip_bounds();
  if (steps <= 2LL * (b.width() + b.height()) + 64) {
    // A line that misses the clipping altogether only moves the dash pattern on, one step for
    // every pixel it would have drawn.
    int reach = std::max(pen.width, 1);
    gfx::Rect box{std::min(x0, x1) - reach, std::min(y0, y1) - reach, std::max(x0, x1) + reach + 1,
                  std::max(y0, y1) + reach + 1};
    if (box.intersect(b).empty()) {
      pen.step += static_cast<int>(steps);
      return;
    }
    // A thin solid line along a row or a column is one span: the same pixels, each once.
    if (pen.width == 1 && pen.style != PS_DASH && pen.style != PS_DOT && (x0 == x1 || y0 == y1)) {
      Ink ink;
      ink.solid = pen.color;
      gfx::Rect span = x0 == x1 ? gfx::Rect{x0, y0 < y1 ? y0 : y1 + 1, x0 + 1, y0 < y1 ? y1 : y0 + 1}
                                : gfx::Rect{x0 < x1 ? x0 : x1 + 1, y0, x0 < x1 ? x1 : x0 + 1, y0 + 1};
      c.FillRect(span, ink, pen.rop2);
      pen.step += static_cast<int>(steps);
      return;
    }
    Bresenham(c, pen, x0, y0, x1, y1);
    return;
  }
  // A long line is cut down to the stretch that passes near the clipping, so that a line far out
  // of sight costs nothing; the dash pattern keeps its place.
  int margin = pen.width + 2;
  gfx::Rect near{b.left - margin, b.top - margin, b.right + margin, b.bottom + margin};
  double t0, t1;
  if (!ClipSegment(x0, y0, x1, y1, near, t0, t1)) return;
  long long i0 = static_cast<long long>(std::floor(t0 * static_cast<double>(steps)));
  long long i1 = std::min(steps, static_cast<long long>(std::ceil(t1 * static_cast<double>(steps))) + 1);
  auto at = [&](long long i, int a, int z) {
    return static_cast<int>(
        a + std::llround((static_cast<double>(z) - a) * static_cast<double>(i) / static_cast<double>(steps)));
  };
  pen.step += static_cast<int>(i0 % 24);
  Bresenham(c, pen, at(i0, x0, x1), at(i0, y0, y1), at(i1, x0, x1), at(i1, y0, y1));
}

gfx::Rect SurfaceRect(const Canvas& c, int left, int top, int right, int bottom) {
  POINT o = c.offset();
  return {ClampCoordinate(static_cast<long long>(left) + o.x), ClampCoordinate(static_cast<long long>(top) + o.y),
          ClampCoordinate(static_cast<long long>(right) + o.x), ClampCoordinate(static_cast<long long>(bottom) + o.y)};
}

POINT SurfacePoint(const Canvas& c, int x, int y) {
  POINT o = c.offset();
  return {ClampCoordinate(static_cast<long long>(x) + o.x), ClampCoordinate(static_cast<long long>(y) + o.y)};
}

gfx::Rect SurfaceRect(const Canvas& c, const RECT& r) { return SurfaceRect(c, r.left, r.top, r.right, r.bottom); }

// The pixels of row y inside the ellipse that fills box, as [first, last]; false when none.
bool EllipseSpan(const gfx::Rect& box, int y, int& first, int& last) {
  if (box.empty() || y < box.top || y >= box.bottom) return false;
  double a = box.width() / 2.0, b = box.height() / 2.0;
  double cx = box.left + a, cy = box.top + b;
  double dy = (y + 0.5 - cy) / b;
  double q = 1.0 - dy * dy;
  if (q < 0) return false;
  double half = a * std::sqrt(q);
  first = static_cast<int>(std::ceil(cx - half - 0.5));
  last = static_cast<int>(std::floor(cx + half - 0.5));
  first = std::max(first, box.left);
  last = std::min(last, box.right - 1);
  return first <= last;
}

void NormalizeBox(int& left, int& top, int& right, int& bottom) {
  if (right < left) std::swap(left, right);
  if (bottom < top) std::swap(top, bottom);
}

}  // namespace
}  // namespace gdi

using namespace gdi;

DWORD MoveTo(HDC dc, int x, int y) {
  DeviceContext* d = FindDC(dc);
  if (!d) return 0;
  POINT previous = d->state.position;
  d->state.position = {x, y};
  return static_cast<DWORD>(MAKELONG(static_cast<WORD>(previous.x), static_cast<WORD>(previous.y)));
}

BOOL MoveToEx(HDC dc, int x, int y, POINT* previous) {
  DeviceContext* d = FindDC(dc);
  if (!d) return FALSE;
  if (previous) *previous = d->state.position;
  d->state.position = {x, y};
  return TRUE;
}

BOOL LineTo(HDC dc, int x, int y) {
  DeviceContext* d = FindDC(dc);
  if (!d) return FALSE;
  POINT from = d->state.position;
  d->state.position = {x, y};
  Canvas c(dc);
  if (!c.ok()) return TRUE;  // an information context moves its position and draws nothing
  PenInk pen = MakePen(c);
  POINT a = SurfacePoint(c, from.x, from.y), b = SurfacePoint(c, x, y);
  DrawLine(c, pen, a.x, a.y, b.x, b.y);
  return TRUE;
}

BOOL Polyline(HDC dc, const POINT* points, int count) {
  if (!points || count < 2) return FALSE;
  Canvas c(dc);
  if (!c.ok()) return FindDC(dc) != nullptr;
  PenInk pen = MakePen(c);
  for (int i = 1; i < count; ++i) {
    POINT a = SurfacePoint(c, points[i - 1].x, points[i - 1].y), b = SurfacePoint(c, points[i].x, points[i].y);
    DrawLine(c, pen, a.x, a.y, b.x, b.y);
  }
  return TRUE;
}

BOOL Rectangle(HDC dc, int left, int top, int right, int bottom) {
  Canvas c(dc);
  if (!c.ok()) return FindDC(dc) != nullptr;
  NormalizeBox(left, top, right, bottom);
  gfx::Rect box = SurfaceRect(c, left, top, right, bottom);
  if (box.empty()) return TRUE;
  PenInk pen = MakePen(c);
  Ink brush;
  if (c.BrushInk(c.state().brush, brush)) {
    // Without a pen the fill covers what the outline would have.
    gfx::Rect inside = pen.null ? gfx::Rect{box.left, box.top, box.right - 1, box.bottom - 1}
                                : gfx::Rect{box.left + 1, box.top + 1, box.right - 1, box.bottom - 1};
    c.FillRect(inside, brush, c.state().rop2);
  }
  int l = box.left, t = box.top, r = box.right - 1, b = box.bottom - 1;
  DrawLine(c, pen, l, t, r, t);
  DrawLine(c, pen, r, t, r, b);
  DrawLine(c, pen, r, b, l, b);
  DrawLine(c, pen, l, b, l, t);
  if (!pen.null && r == l && b == t) PlotPen(c, pen, l, t);  // a one-pixel box still shows
  return TRUE;
}

BOOL Ellipse(HDC dc, int left, int top, int right, int bottom) {
  Canvas c(dc);
  if (!c.ok()) return FindDC(dc) != nullptr;
  NormalizeBox(left, top, right, bottom);
  gfx::Rect box = SurfaceRect(c, left, top, right, bottom);
  if (box.empty()) return TRUE;
  PenInk pen = MakePen(c);
  Ink brush;
  bool fill = c.BrushInk(c.state().brush, brush);
  if (pen.null) {
    gfx::Rect smaller{box.left, box.top, box.right - 1, box.bottom - 1};
    int a, b;
    if (fill)
      for (int y = std::max(smaller.top, c.clip_bounds().top); y < std::min(smaller.bottom, c.clip_bounds().bottom);
           ++y)
        if (EllipseSpan(smaller, y, a, b)) c.FillSpan(y, a, b + 1, brush, c.state().rop2);
    return TRUE;
  }
  int w = pen.width;
  gfx::Rect inner{box.left + w, box.top + w, box.right - w, box.bottom - w};
  Ink outline;
  outline.solid = pen.color;
  for (int y = std::max(box.top, c.clip_bounds().top); y < std::min(box.bottom, c.clip_bounds().bottom); ++y) {
    int a, b;
    if (!EllipseSpan(box, y, a, b)) continue;
    int ia, ib;
    if (EllipseSpan(inner, y, ia, ib)) {
      if (fill) c.FillSpan(y, ia, ib + 1, brush, c.state().rop2);
      c.FillSpan(y, a, ia, outline, pen.rop2);
      c.FillSpan(y, ib + 1, b + 1, outline, pen.rop2);
    } else {
      c.FillSpan(y, a, b + 1, outline, pen.rop2);
    }
  }
  return TRUE;
}

BOOL Polygon(HDC dc, const POINT* points, int count) {
  if (!points || count < 2) return FALSE;
  Canvas c(dc);
  if (!c.ok()) return FindDC(dc) != nullptr;
  std::vector<POINT> p(points, points + count);
  for (POINT& q : p) q = SurfacePoint(c, q.x, q.y);
  Ink brush;
  if (c.BrushInk(c.state().brush, brush)) {
    int top = p[0].y, bottom = p[0].y;
    for (const POINT& q : p) {
      top = std::min(top, q.y);
      bottom = std::max(bottom, q.y);
    }
    top = std::max(top, c.clip_bounds().top);
    bottom = std::min(bottom, c.clip_bounds().bottom);
    std::vector<double> xs;
    // Alternate filling: a pixel is inside when its centre lies right of an odd number of edges.
    for (int y = top; y < bottom; ++y) {
      double sy = y + 0.5;
      xs.clear();
      for (size_t i = 0; i < p.size(); ++i) {
        const POINT& a = p[i];
        const POINT& b = p[(i + 1) % p.size()];
        if ((a.y <= sy) == (b.y <= sy)) continue;
        xs.push_back(a.x + (sy - a.y) * (b.x - a.x) / static_cast<double>(b.y - a.y));
      }
      std::sort(xs.begin(), xs.end());
      for (size_t i = 0; i + 1 < xs.size(); i += 2) {
        int x0 = static_cast<int>(std::ceil(xs[i] - 0.5));
        int x1 = static_cast<int>(std::ceil(xs[i + 1] - 0.5));
        c.FillSpan(y, x0, x1, brush, c.state().rop2);
      }
    }
  }
  PenInk pen = MakePen(c);
  for (size_t i = 0; i < p.size(); ++i) {
    const POINT& a = p[i];
    const POINT& b = p[(i + 1) % p.size()];
    DrawLine(c, pen, a.x, a.y, b.x, b.y);
  }
  return TRUE;
}

COLORREF SetPixel(HDC dc, int x, int y, COLORREF color) {
  Canvas c(dc);
  if (!c.ok()) return CLR_INVALID;
  POINT at = SurfacePoint(c, x, y);
  if (!c.Visible(at.x, at.y)) return CLR_INVALID;
  uint32_t p = c.Pixel(color);
  c.Plot(at.x, at.y, p);
  return gfx::ColorrefFromPixel(p);
}

COLORREF GetPixel(HDC dc, int x, int y) {
  Canvas c(dc);
  if (!c.ok()) return CLR_INVALID;
  POINT at = SurfacePoint(c, x, y);
  if (!c.Visible(at.x, at.y)) return CLR_INVALID;
  return gfx::ColorrefFromPixel(c.surface().get(at.x, at.y) & 0xFFFFFF);
}

int FillRect(HDC dc, const RECT* rect, HBRUSH brush) {
  if (!rect) return 0;
  Canvas c(dc);
  if (!c.ok()) return FindDC(dc) ? 1 : 0;
  Ink ink;
  if (!c.BrushInk(brush, ink)) return Get<Brush>(brush) ? 1 : 0;
  c.FillRect(SurfaceRect(c, *rect), ink);
  return 1;
}

int FrameRect(HDC dc, const RECT* rect, HBRUSH brush) {
  if (!rect) return 0;
  Canvas c(dc);
  if (!c.ok()) return FindDC(dc) ? 1 : 0;
  Ink ink;
  if (!c.BrushInk(brush, ink)) return Get<Brush>(brush) ? 1 : 0;
  gfx::Rect r = SurfaceRect(c, *rect);
  if (r.empty()) return 1;
  c.FillRect({r.left, r.top, r.right, r.top + 1}, ink);
  if (r.height() > 1) c.FillRect({r.left, r.bottom - 1, r.right, r.bottom}, ink);
  c.FillRect({r.left, r.top + 1, r.left + 1, r.bottom - 1}, ink);
  if (r.width() > 1) c.FillRect({r.right - 1, r.top + 1, r.right, r.bottom - 1}, ink);
  return 1;
}

void InvertRect(HDC dc, const RECT* rect) {
  if (!rect) return;
  Canvas c(dc);
  if (!c.ok()) return;
  c.FillRect(SurfaceRect(c, *rect), Ink{}, R2_NOT);
}

// The focus rectangle inverts every other pixel of the edge, so drawing it twice takes it away.
void DrawFocusRect(HDC dc, const RECT* rect) {
  if (!rect) return;
  Canvas c(dc);
  if (!c.ok()) return;
  Ink dots;
  dots.tiled = true;
  for (int i = 0; i < 64; ++i) dots.tile[static_cast<size_t>(i)] = ((i / 8 + i % 8) % 2 == 0) ? 0xFFFFFFu : 0u;
  gfx::Rect r = SurfaceRect(c, *rect);
  if (r.empty()) return;
  c.FillRect({r.left, r.top, r.right, r.top + 1}, dots, R2_XORPEN);
  if (r.height() > 1) c.FillRect({r.left, r.bottom - 1, r.right, r.bottom}, dots, R2_XORPEN);
  c.FillRect({r.left, r.top + 1, r.left + 1, r.bottom - 1}, dots, R2_XORPEN);
  if (r.width() > 1) c.FillRect({r.right - 1, r.top + 1, r.right, r.bottom - 1}, dots, R2_XORPEN);
}
