/*
 * Does set arithmetic on regions held as lists of disjoint rectangles, and manages the pixel
 * buffer behind a surface. Adding and subtracting both cut rectangles through SubtractInto, which
 * is what keeps the pieces from overlapping; the area sums rely on that. A surface reads and
 * writes through data_, which points either into its own vector or at adopted memory, so whatever
 * replaces the buffer must also reset data_ and adopted_.
 */
#include "gdi/surface.h"

#include <algorithm>

namespace gfx {

Region::Region(const Rect& r) {
  if (!r.empty()) rects_.push_back(r);
}

Rect Region::bounds() const {
  // Starts empty, which unite ignores, so an empty region yields the zero rectangle and the origin
  // never stretches the box.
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
  // The upper and lower bands take the full width and the side bands only the rows of the overlap,
  // so no corner is counted twice. Cutting {2,3,6,7} from {0,0,10,10} leaves {0,0,10,3},
  // {0,7,10,10}, {0,3,2,7} and {6,3,10,7}.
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
    // Disjoint pieces can match the area of their bounding box only if they leave no hole, so the
    // box covers the same pixels.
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
      // Both lists are disjoint, so the pairwise overlaps are too and need no further cutting.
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

// Copies from data_ rather than px_, since px_ is empty when the source has adopted its pixels;
// adopted_ keeps its default of false.
Surface::Surface(const Surface& o) : w_(o.w_), h_(o.h_), px_(o.data_, o.data_ + static_cast<size_t>(o.w_) * o.h_) {
  data_ = px_.data();
}

Surface& Surface::operator=(const Surface& o) {
  if (this != &o) *this = Surface(o);
  return *this;
}

Surface::Surface(Surface&& o) noexcept
    : w_(o.w_), h_(o.h_), px_(std::move(o.px_)), data_(o.adopted_ ? o.data_ : px_.data()), adopted_(o.adopted_) {
  o.w_ = o.h_ = 0;
  o.px_.clear();
  o.data_ = nullptr;
  o.adopted_ = false;
}

Surface& Surface::operator=(Surface&& o) noexcept {
  if (this == &o) return *this;
  w_ = o.w_;
  h_ = o.h_;
  px_ = std::move(o.px_);
  adopted_ = o.adopted_;
  // Must follow the move of px_, whose buffer is this surface's only from then on.
  data_ = adopted_ ? o.data_ : px_.data();
  o.w_ = o.h_ = 0;
  o.px_.clear();
  o.data_ = nullptr;
  o.adopted_ = false;
  return *this;
}

void Surface::resize(int w, int h, uint32_t fill) {
  w_ = std::max(0, w);
  h_ = std::max(0, h);
  px_.assign(static_cast<size_t>(w_) * h_, fill);
  // The assign may have reallocated the vector, so the pointer is taken afresh.
  data_ = px_.data();
  adopted_ = false;
}

void Surface::adopt(uint32_t* pixels, int w, int h) {
  px_.clear();
  px_.shrink_to_fit();
  w_ = std::max(0, w);
  h_ = std::max(0, h);
  data_ = pixels;
  adopted_ = true;
}

void Surface::fill(const Rect& r, uint32_t c) {
  // An empty overlap comes back as all zeros, so the loop does not run and no negative width
  // reaches the size_t cast.
  Rect i = r.intersect(bounds());
  for (int y = i.top; y < i.bottom; ++y) FillPixels(row(y) + i.left, static_cast<size_t>(i.width()), c);
}

}  // namespace gfx
