// A memory DC over a colour bitmap, filled white, for pixel checks; and a fixture that puts the
// drawing layer back as it was after each test.
#pragma once
#include "gdi/gdi_internal.h"
#include "win16.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace gdi_test {

class Picture {
 public:
  Picture(int w, int h, bool mono = false) {
    dc_ = CreateCompatibleDC(0);
    bitmap_ = mono ? CreateBitmap(w, h, 1, 1, nullptr) : CreateCompatibleBitmap(0, w, h);
    old_ = static_cast<HBITMAP>(SelectObject(dc_, bitmap_));
    RECT all{0, 0, w, h};
    FillRect(dc_, &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
  }
  ~Picture() {
    SelectObject(dc_, old_);
    DeleteDC(dc_);
    DeleteObject(bitmap_);
  }
  Picture(const Picture&) = delete;
  Picture& operator=(const Picture&) = delete;

  HDC dc() const { return dc_; }
  HBITMAP bitmap() const { return bitmap_; }
  const gfx::Surface& pixels() const { return *gdi::BitmapSurface(bitmap_); }
  // 0x00RRGGBB, the surface's own form.
  uint32_t at(int x, int y) const { return pixels().get(x, y); }
  // The box around every pixel that is not white; empty when there is none.
  gfx::Rect ink_bounds(uint32_t background = 0xFFFFFF) const {
    gfx::Rect b;
    for (int y = 0; y < pixels().height(); ++y)
      for (int x = 0; x < pixels().width(); ++x)
        if (at(x, y) != background) b = b.unite({x, y, x + 1, y + 1});
    return b;
  }
  int count(uint32_t colour) const {
    int n = 0;
    for (int y = 0; y < pixels().height(); ++y)
      for (int x = 0; x < pixels().width(); ++x) n += at(x, y) == colour;
    return n;
  }
  // Rows of '#' (not white) and '.' (white), for failure messages and small exact checks.
  std::string art(const gfx::Rect& r) const {
    std::string s;
    for (int y = r.top; y < r.bottom; ++y) {
      for (int x = r.left; x < r.right; ++x) s += at(x, y) == 0xFFFFFF ? '.' : '#';
      s += '\n';
    }
    return s;
  }

 private:
  HDC dc_ = 0;
  HBITMAP bitmap_ = 0;
  HBITMAP old_ = 0;
};

class GdiTest : public ::testing::Test {
 protected:
  void TearDown() override { gdi::Reset(); }
};

// EnumFonts into a vector of what it reports.
struct Enumerated {
  LOGFONT lf;
  TEXTMETRIC tm;
  int type;
};

inline int Collect(const LOGFONT* lf, const TEXTMETRIC* tm, int type, LPARAM data) {
  reinterpret_cast<std::vector<Enumerated>*>(data)->push_back({*lf, *tm, type});
  return 1;
}

inline HBRUSH Stock(int index) { return static_cast<HBRUSH>(GetStockObject(index)); }

}  // namespace gdi_test
