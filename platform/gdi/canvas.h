// A canvas is one drawing call's view of a DC: the pixels it may touch (clipped, in surface
// coordinates), the colours as its target stores them, and the raster operations that combine a
// new pixel with the one already there.
#pragma once
#include "gdi/device_context.h"

#include <algorithm>
#include <array>
#include <vector>

namespace gdi {

// Binary raster operation (R2_*) of a pen colour with a pixel; the code's four bits are the
// result for each pair of pen and pixel bits.
inline uint32_t ApplyRop2(int rop2, uint32_t pen, uint32_t dst) {
  unsigned code = static_cast<unsigned>(rop2 - 1) & 15;
  uint32_t r = 0;
  if (code & 1) r |= ~pen & ~dst;
  if (code & 2) r |= ~pen & dst;
  if (code & 4) r |= pen & ~dst;
  if (code & 8) r |= pen & dst;
  return r & 0xFFFFFF;
}

// Ternary raster operation: the high word's low byte of a ROP code, one result bit for each of
// the eight combinations of pattern, source and destination bits.
inline uint32_t ApplyRop3(unsigned rop, uint32_t p, uint32_t s, uint32_t d) {
  uint32_t r = 0;
  for (unsigned i = 0; i < 8; ++i) {
    if (!(rop & (1u << i))) continue;
    r |= ((i & 4) ? p : ~p) & ((i & 2) ? s : ~s) & ((i & 1) ? d : ~d);
  }
  return r & 0xFFFFFF;
}

// Coordinates are kept well inside int, so that offsets and extents added to them cannot overflow.
constexpr int kCoordinateLimit = 1 << 28;
inline int ClampCoordinate(long long v) {
  return static_cast<int>(v < -kCoordinateLimit ? -kCoordinateLimit : v > kCoordinateLimit ? kCoordinateLimit : v);
}

// A rectangle moved by an offset, its sides kept inside the coordinate limit.
inline gfx::Rect MovedRect(long long left, long long top, long long right, long long bottom, POINT o) {
  return {ClampCoordinate(left + o.x), ClampCoordinate(top + o.y), ClampCoordinate(right + o.x),
          ClampCoordinate(bottom + o.y)};
}

// A colour on a monochrome target: white when it is at least half bright, else black.
inline uint32_t MonoPixel(uint32_t pixel) {
  unsigned r = (pixel >> 16) & 0xFF, g = (pixel >> 8) & 0xFF, b = pixel & 0xFF;
  return (r * 30 + g * 59 + b * 11) >= 128 * 100 ? 0xFFFFFFu : 0u;
}

// What a fill paints with: one colour, or an 8 x 8 tile aligned to the surface.
struct Ink {
  bool tiled = false;
  uint32_t solid = 0;
  std::array<uint32_t, 64> tile{};
  uint32_t at(int x, int y) const { return tiled ? tile[static_cast<size_t>((y & 7) * 8 + (x & 7))] : solid; }
};

class Canvas {
 public:
  explicit Canvas(HDC dc);
  ~Canvas();
  Canvas(const Canvas&) = delete;
  Canvas& operator=(const Canvas&) = delete;

  // False for a bad handle or a DC without pixels (an information context).
  bool ok() const { return surface_ != nullptr; }
  DeviceContext& dc() { return *dc_; }
  const DcState& state() const { return dc_->state; }
  gfx::Surface& surface() { return *surface_; }
  const gfx::Surface* target() const { return surface_; }
  bool mono() const { return mono_; }
  // Logical (x, y) is surface (x + offset.x, y + offset.y).
  POINT offset() const { return offset_; }
  const std::vector<gfx::Rect>& clip() const { return *clip_; }
  const gfx::Rect& clip_bounds() const { return bounds_; }
  // Narrows the clipping for the rest of this call (surface coordinates).
  void Restrict(const gfx::Rect& r);

  // A colour as this target stores it.
  uint32_t Pixel(COLORREF color) const;
  Ink SolidInk(COLORREF color) const;
  // The ink of a brush, in the DC's colours; false for the null brush or a bad handle.
  bool BrushInk(HBRUSH brush, Ink& ink) const;

  // Painting in surface coordinates, clipped; spans and rectangles exclude their right and bottom.
  void FillSpan(int y, int x0, int x1, const Ink& ink, int rop2 = R2_COPYPEN);
  void FillRect(const gfx::Rect& r, const Ink& ink, int rop2 = R2_COPYPEN);
  void Plot(int x, int y, uint32_t pixel, int rop2 = R2_COPYPEN);
  bool Visible(int x, int y) const;
  // True when r lies wholly inside one piece of the clipping, so that code writing the surface
  // itself may paint there without clipping each pixel.
  bool Inside(const gfx::Rect& r) const;
  // Notes pixels changed by code that writes the surface itself.
  void Touch(const gfx::Rect& r) { dirty_ = dirty_.unite(r); }
  // The box around what this call has changed so far.
  const gfx::Rect& changed() const { return dirty_; }

 private:
  static void FillRow(uint32_t* row, int y, int a, int b, const Ink& ink, int rop2);
  // Grows the changed box by a rectangle that is known not to be empty; called for every span.
  void Note(const gfx::Rect& r) {
    if (dirty_.empty()) {
      dirty_ = r;
      return;
    }
    dirty_.left = std::min(dirty_.left, r.left);
    dirty_.top = std::min(dirty_.top, r.top);
    dirty_.right = std::max(dirty_.right, r.right);
    dirty_.bottom = std::max(dirty_.bottom, r.bottom);
  }

  DeviceContext* dc_ = nullptr;
  gfx::Surface* surface_ = nullptr;
  bool mono_ = false;
  POINT offset_{0, 0};
  // The DC's own clipping, which it keeps; a copy only once Restrict narrows it for this call.
  const std::vector<gfx::Rect>* clip_ = &narrowed_;
  std::vector<gfx::Rect> narrowed_;
  gfx::Rect bounds_;
  gfx::Rect dirty_;
};

// True when every pixel of area that the canvas may paint still holds `pixel` from the last
// background erase (EraseBackground), nothing having been drawn there since.
bool StillErased(const Canvas& c, const gfx::Rect& area, uint32_t pixel);

}  // namespace gdi
