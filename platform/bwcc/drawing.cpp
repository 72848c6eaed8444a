// Drawing shared by the library's classes: its pictures, bevels and labels.
#include "bwcc/bwcc_internal.h"
#include "gdi/gdi_internal.h"
#include "user/controls/controls.h"

#include <map>
#include <memory>

namespace bwcc {

namespace {

// Pictures are parsed once; the artwork is constant, so the cache never goes stale.
const gfx::Surface* Parsed(const char* const* xpm) {
  static std::map<const char* const*, std::unique_ptr<gfx::Surface>> cache;
  if (!xpm) return nullptr;
  auto it = cache.find(xpm);
  if (it == cache.end()) {
    auto surface = std::make_unique<gfx::Surface>();
    if (!gdi::ParseXpm(xpm, *surface)) surface.reset();
    it = cache.emplace(xpm, std::move(surface)).first;
  }
  return it->second.get();
}

}  // namespace

SIZE PictureSize(const char* const* xpm) {
  const gfx::Surface* s = Parsed(xpm);
  return s ? SIZE{s->width(), s->height()} : SIZE{0, 0};
}

bool DrawPicture(HDC dc, int x, int y, const char* const* xpm, bool disabled) {
  const gfx::Surface* s = Parsed(xpm);
  if (!s) return false;
  if (!disabled) {
    for (int py = 0; py < s->height(); ++py) {
      const uint32_t* row = s->row(py);
      for (int px = 0; px < s->width(); ++px)
        if (row[px] != gdi::kTransparentPixel) SetPixel(dc, x + px, y + py, gfx::ColorrefFromPixel(row[px]));
    }
    return true;
  }
  // Embossed: the dark parts of the picture in the shadow colour over a highlight copy one
  // pixel down and right; its light parts let the face show, so shapes inside shapes survive.
  COLORREF light = GetSysColor(COLOR_BTNHIGHLIGHT);
  COLORREF shadow = GetSysColor(COLOR_BTNSHADOW);
  auto dark = [](uint32_t p) {
    if (p == gdi::kTransparentPixel) return false;
    unsigned r = (p >> 16) & 0xFF, g = (p >> 8) & 0xFF, b = p & 0xFF;
    return r * 30 + g * 59 + b * 11 < 192 * 100;
  };
  for (int pass = 0; pass < 2; ++pass) {
    int off = pass == 0 ? 1 : 0;
    for (int py = 0; py < s->height(); ++py) {
      const uint32_t* row = s->row(py);
      for (int px = 0; px < s->width(); ++px)
        if (dark(row[px])) SetPixel(dc, x + px + off, y + py + off, pass == 0 ? light : shadow);
    }
  }
  return true;
}

void Bevel(HDC dc, const RECT& r, COLORREF top_left, COLORREF bottom_right) {
  if (r.right <= r.left || r.bottom <= r.top) return;
  user::controls::HorizontalLine(dc, r.left, r.right - 1, r.top, top_left);
  user::controls::VerticalLine(dc, r.left, r.top, r.bottom - 1, top_left);
  user::controls::HorizontalLine(dc, r.left, r.right, r.bottom - 1, bottom_right);
  user::controls::VerticalLine(dc, r.right - 1, r.top, r.bottom, bottom_right);
}

std::string WordWithMnemonic(const char* word, const char* text) {
  std::string out;
  if (!word) return out;
  unsigned char mnemonic = user::controls::MnemonicOf(text);
  bool placed = false;
  for (const char* p = word; *p; ++p) {
    unsigned char c = static_cast<unsigned char>(*p);
    if (c == '&') {
      out += "&&";
      continue;
    }
    if (!placed && mnemonic && user::controls::MnemonicOf((std::string("&") + *p).c_str()) == mnemonic) {
      out += '&';
      placed = true;
    }
    out += *p;
  }
  return out;
}

}  // namespace bwcc
