// Pixels: a 32-bit XRGB surface (0x00RRGGBB) and the rectangle and region arithmetic that the
// window manager and the drawing code share.
#pragma once
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

namespace gfx {

struct Rect {
  int left = 0, top = 0, right = 0, bottom = 0;
  int width() const { return right - left; }
  int height() const { return bottom - top; }
  bool empty() const { return right <= left || bottom <= top; }
  bool contains(int x, int y) const { return x >= left && x < right && y >= top && y < bottom; }
  Rect intersect(const Rect& o) const {
    Rect r{left > o.left ? left : o.left, top > o.top ? top : o.top, right < o.right ? right : o.right,
           bottom < o.bottom ? bottom : o.bottom};
    return r.empty() ? Rect{} : r;
  }
  // The bounding box; an empty side is ignored.
  Rect unite(const Rect& o) const {
    if (empty()) return o;
    if (o.empty()) return *this;
    return {left < o.left ? left : o.left, top < o.top ? top : o.top, right > o.right ? right : o.right,
            bottom > o.bottom ? bottom : o.bottom};
  }
  Rect offset(int dx, int dy) const { return {left + dx, top + dy, right + dx, bottom + dy}; }
  bool operator==(const Rect& o) const = default;
};

// A set of pixels kept as non-overlapping rectangles.
class Region {
 public:
  Region() = default;
  explicit Region(const Rect& r);
  bool empty() const { return rects_.empty(); }
  const std::vector<Rect>& rects() const { return rects_; }
  Rect bounds() const;
  bool contains(int x, int y) const;
  bool intersects(const Rect& r) const;
  void clear() { rects_.clear(); }
  void add(const Rect& r);
  void add(const Region& r);
  void subtract(const Rect& r);
  void subtract(const Region& r);
  void intersect(const Rect& r);
  void intersect(const Region& r);
  void offset(int dx, int dy);
  // 1 null, 2 simple, 3 complex, as the old region calls report. Pieces that together fill their
  // bounding box count as one rectangle.
  int complexity() const;
  // Replaces pieces that together fill their bounding box by that box.
  void coalesce();

 private:
  std::vector<Rect> rects_;
};

class Surface {
 public:
  Surface() = default;
  Surface(int w, int h, uint32_t fill = 0);
  // A copy has pixels of its own, whoever owns the original's.
  Surface(const Surface& o);
  Surface& operator=(const Surface& o);
  Surface(Surface&& o) noexcept;
  Surface& operator=(Surface&& o) noexcept;
  int width() const { return w_; }
  int height() const { return h_; }
  void resize(int w, int h, uint32_t fill = 0);  // contents are not kept; the pixels are its own
  // Draws in pixels that someone else owns and keeps valid until the next resize or adopt: w x h
  // of them, one row after another, as their owner left them. The host's own picture, so that
  // showing the screen copies nothing.
  void adopt(uint32_t* pixels, int w, int h);
  bool adopted() const { return adopted_; }
  uint32_t* row(int y) { return data_ + static_cast<size_t>(y) * w_; }
  const uint32_t* row(int y) const { return data_ + static_cast<size_t>(y) * w_; }
  uint32_t* data() { return data_; }
  const uint32_t* data() const { return data_; }
  uint32_t get(int x, int y) const { return (x >= 0 && y >= 0 && x < w_ && y < h_) ? row(y)[x] : 0; }
  void set(int x, int y, uint32_t c) {
    if (x >= 0 && y >= 0 && x < w_ && y < h_) row(y)[x] = c;
  }
  void fill(const Rect& r, uint32_t c);  // clipped to the surface
  Rect bounds() const { return {0, 0, w_, h_}; }

 private:
  int w_ = 0, h_ = 0;
  std::vector<uint32_t> px_;
  uint32_t* data_ = nullptr;  // px_'s, or the adopted pixels
  bool adopted_ = false;
};

// Sets n pixels to one value, eight at a time: the compiler does not widen a plain loop of 32-bit
// stores at the optimization level the build uses, and the screen is filled this way a whole
// window at a time.
inline void FillPixels(uint32_t* p, size_t n, uint32_t value) {
  typedef uint32_t Eight __attribute__((vector_size(32)));
  const Eight eight = {value, value, value, value, value, value, value, value};
  size_t i = 0;
  for (; i + 8 <= n; i += 8) std::memcpy(p + i, &eight, sizeof eight);
  for (; i < n; ++i) p[i] = value;
}

// COLORREF (0x00BBGGRR) to and from surface pixels (0x00RRGGBB).
inline uint32_t PixelFromColorref(uint32_t c) { return ((c & 0xFF) << 16) | (c & 0xFF00) | ((c >> 16) & 0xFF); }
inline uint32_t ColorrefFromPixel(uint32_t p) { return ((p & 0xFF) << 16) | (p & 0xFF00) | ((p >> 16) & 0xFF); }

}  // namespace gfx
