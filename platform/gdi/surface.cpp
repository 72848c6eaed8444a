#include "gdi/surface.h"

#include <algorithm>

namespace gfx {

Region::Region(const Rect& r) {
  if (!r.empty()) rects_.push_back(r);
}

Rect Region::bounds() const {
  Rect b;
  for (const Rect& r : rects_) b = b.unite(r);
  return b;
}

bool Region::contains(int x, int y) const {
  for (const Rect& r : rects_)
    if (r.contains(x, y)) return true;
  return false;
}

bool Region::intersects(const Rect& q) const {
  for (const Rect& r : rects_)
    if (!r.intersect(q).empty()) return true;
  return false;
}

// Pieces of r that lie outside cut: up to four bands.
static void SubtractInto(const Rect& r, const Rect& cut, std::vector<Rect>& out) {
  Rect i = r.intersect(cut);
  if (i.empty()) {
    out.push_back(r);
    return;
  }
  if (r.top < i.top) out.push_back({r.left, r.top, r.right, i.top});
  if (i.bottom < r.bottom) out.push_back({r.left, i.bottom, r.right, r.bottom});
  if (r.left < i.left) out.push_back({r.left, i.top, i.left, i.bottom});
  if (i.right < r.right) out.push_back({i.right, i.top, r.right, i.bottom});
}

void Region::add(const Rect& r) {
  if (r.empty()) return;
  // Keep only the parts of r not yet covered, so the rectangles never overlap.
  std::vector<Rect> pieces{r};
  for (const Rect& have : rects_) {
    std::vector<Rect> next;
    for (const Rect& p : pieces) SubtractInto(p, have, next);
    pieces.swap(next);
    if (pieces.empty()) return;
  }
  rects_.insert(rects_.end(), pieces.begin(), pieces.end());
  // A region that only grows by whole covering rectangles stays small: drop the swallowed ones.
  if (rects_.size() > 64) {
    Rect b = bounds();
    long long area = 0;
    for (const Rect& q : rects_) area += static_cast<long long>(q.width()) * q.height();
    if (area == static_cast<long long>(b.width()) * b.height()) rects_.assign(1, b);
  }
}

void Region::add(const Region& o) {
  for (const Rect& r : o.rects_) add(r);
}

void Region::subtract(const Rect& cut) {
  if (cut.empty()) return;
  std::vector<Rect> out;
  out.reserve(rects_.size() + 4);
  for (const Rect& r : rects_) SubtractInto(r, cut, out);
  rects_.swap(out);
}

void Region::subtract(const Region& o) {
  for (const Rect& r : o.rects_) subtract(r);
}

void Region::intersect(const Rect& q) {
  std::vector<Rect> out;
  for (const Rect& r : rects_) {
    Rect i = r.intersect(q);
    if (!i.empty()) out.push_back(i);
  }
  rects_.swap(out);
}

void Region::intersect(const Region& o) {
  std::vector<Rect> out;
  for (const Rect& r : rects_)
    for (const Rect& q : o.rects_) {
      Rect i = r.intersect(q);
      if (!i.empty()) out.push_back(i);
    }
  rects_.swap(out);
}

static long long Area(const std::vector<Rect>& rects) {
  long long area = 0;
  for (const Rect& q : rects) area += static_cast<long long>(q.width()) * q.height();
  return area;
}

int Region::complexity() const {
  if (rects_.empty()) return 1;
  if (rects_.size() == 1) return 2;
  Rect b = bounds();
  return Area(rects_) == static_cast<long long>(b.width()) * b.height() ? 2 : 3;
}

void Region::coalesce() {
  if (rects_.size() > 1 && complexity() == 2) rects_.assign(1, bounds());
}

void Region::offset(int dx, int dy) {
  for (Rect& r : rects_) r = r.offset(dx, dy);
}

Surface::Surface(int w, int h, uint32_t fill) { resize(w, h, fill); }

void Surface::resize(int w, int h, uint32_t fill) {
  w_ = std::max(0, w);
  h_ = std::max(0, h);
  px_.assign(static_cast<size_t>(w_) * h_, fill);
}

void Surface::fill(const Rect& r, uint32_t c) {
  Rect i = r.intersect(bounds());
  for (int y = i.top; y < i.bottom; ++y) FillPixels(row(y) + i.left, static_cast<size_t>(i.width()), c);
}

}  // namespace gfx
