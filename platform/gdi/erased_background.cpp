// The part of the screen a window's background erase has just filled with one colour, until
// anything else is drawn there. Opaque text over it in that colour (every row of a list, say)
// then leaves its cells as they are instead of filling them a second time.
#include "gdi/canvas.h"
#include "gdi/gdi_internal.h"

#include <algorithm>
#include <vector>

namespace gdi {
namespace {

struct Erased {
  const gfx::Surface* surface = nullptr;  // null: nothing is known
  uint32_t pixel = 0;
  std::vector<gfx::Rect> pieces;  // surface coordinates
  gfx::Rect bounds;
  // For each row of bounds, the columns drawn on since the erase, as one span (left >= right:
  // none). One span a row is enough for text drawn from left to right.
  std::vector<int> drawn_left, drawn_right;
};

Erased erased;

}  // namespace

void EraseBackground(HDC dc, const RECT& r, HBRUSH brush) {
  ForgetErasedBackground();
  FillRect(dc, &r, brush);  // reported as drawn before anything is known
  Canvas c(dc);
  Ink ink;
  if (!c.ok() || c.mono() || c.dc().type != DcType::Surface || !c.BrushInk(brush, ink) || ink.tiled) return;
  const gfx::Rect area = MovedRect(r.left, r.top, r.right, r.bottom, c.offset()).intersect(c.clip_bounds());
  if (area.empty()) return;
  for (const gfx::Rect& piece : c.clip()) {
    gfx::Rect part = piece.intersect(area);
    if (!part.empty()) erased.pieces.push_back(part);
  }
  if (erased.pieces.empty()) return;
  erased.surface = &c.surface();
  erased.pixel = ink.solid;
  erased.bounds = area;
  erased.drawn_left.assign(static_cast<size_t>(area.height()), 0);
  erased.drawn_right.assign(static_cast<size_t>(area.height()), 0);
}

void NoteSurfaceWritten(const gfx::Surface* surface, const gfx::Rect& changed) {
  if (!erased.surface || surface != erased.surface) return;
  const gfx::Rect r = changed.intersect(erased.bounds);
  for (int y = r.top; y < r.bottom; ++y) {
    const size_t i = static_cast<size_t>(y - erased.bounds.top);
    int& left = erased.drawn_left[i];
    int& right = erased.drawn_right[i];
    if (left >= right) {
      left = r.left;
      right = r.right;
    } else {
      left = std::min(left, r.left);
      right = std::max(right, r.right);
    }
  }
}

void ForgetErasedBackground() {
  erased.surface = nullptr;
  erased.pieces.clear();
}

bool StillErased(const Canvas& c, const gfx::Rect& area, uint32_t pixel) {
  if (!erased.surface || c.target() != erased.surface || c.mono() || pixel != erased.pixel) return false;
  const gfx::Rect r = area.intersect(c.clip_bounds());
  if (r.empty()) return false;
  // Drawn by this very call and not yet reported.
  if (!r.intersect(c.changed()).empty()) return false;
  if (!std::any_of(erased.pieces.begin(), erased.pieces.end(), [&](const gfx::Rect& p) {
        return r.left >= p.left && r.right <= p.right && r.top >= p.top && r.bottom <= p.bottom;
      }))
    return false;
  for (int y = r.top; y < r.bottom; ++y) {
    const size_t i = static_cast<size_t>(y - erased.bounds.top);
    if (erased.drawn_left[i] < erased.drawn_right[i] && erased.drawn_left[i] < r.right &&
        r.left < erased.drawn_right[i])
      return false;
  }
  return true;
}

}  // namespace gdi
