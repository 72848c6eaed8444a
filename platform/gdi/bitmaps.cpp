// Bitmaps: creating them, reading them from the program's resources.
#include "gdi/device_context.h"
#include "gdi/gdi_internal.h"
#include "kernel/ansi_chars.h"
#include "kernel/kernel_internal.h"

#include <cctype>
#include <cstdlib>

namespace gdi {
namespace {

// The longest side a bitmap may have; together with the pixel limit below it bounds what a caller
// can make this code allocate.
constexpr int kMaxSide = 32767;
// 67,108,864 pixels, so 8192 x 8192 just fits while 32767 x 32767 is refused although each side is
// allowed.
constexpr long long kMaxPixels = 64LL * 1024 * 1024;

// The 16 colours of the display, in the order 4-bit bitmaps number them.
constexpr uint32_t kDisplayColours[16] = {0x000000, 0x800000, 0x008000, 0x808000, 0x000080, 0x800080,
                                          0x008080, 0xC0C0C0, 0x808080, 0xFF0000, 0x00FF00, 0xFFFF00,
                                          0x0000FF, 0xFF00FF, 0x00FFFF, 0xFFFFFF};

// With pixels given, their contents are moved out, so the caller must not use that surface
// afterwards, and w and h are ignored. The mono flag is stored as given and not checked against
// the pixels.
HBITMAP AddBitmap(int w, int h, bool mono, gfx::Surface* pixels = nullptr) {
  auto b = std::make_unique<Bitmap>();
  b->mono = mono;
  if (pixels)
    b->pixels = std::move(*pixels);
  else
    b->pixels.resize(w, h, 0);  // black until drawn on
  return AddObject(std::move(b));
}

// The cast comes before the multiplication, so the product is formed in 64 bits. Zero sides pass;
// callers deal with them separately.
bool SizeAllowed(int w, int h) {
  return w >= 0 && h >= 0 && w <= kMaxSide && h <= kMaxSide && static_cast<long long>(w) * h <= kMaxPixels;
}

}  // namespace

gfx::Surface* BitmapSurface(HBITMAP bitmap) {
  Bitmap* b = Get<Bitmap>(bitmap);
  return b ? &b->pixels : nullptr;
}

// Returns 0 when the picture cannot be parsed. A bitmap keeps no transparency, so transparent
// pixels are turned white before the surface is handed over.
HBITMAP BitmapFromXpm(const char* const* xpm) {
  gfx::Surface picture;
  if (!ParseXpm(xpm, picture)) return 0;
  for (int y = 0; y < picture.height(); ++y) {
    uint32_t* row = picture.row(y);
    for (int x = 0; x < picture.width(); ++x)
      if (row[x] == kTransparentPixel) row[x] = 0xFFFFFF;
  }
  return AddBitmap(picture.width(), picture.height(), false, &picture);
}

}  // namespace gdi

using namespace gdi;

// Rows of the given bits are word-aligned, as the old bitmaps were.
HBITMAP CreateBitmap(int width, int height, UINT planes, UINT bits_per_pixel, const void* bits) {
  if (!SizeAllowed(width, height)) return 0;
  // An empty size still yields a usable handle, a 1 x 1 monochrome bitmap, and the bits are not
  // read.
  if (width == 0 || height == 0) return AddBitmap(1, 1, true);
  UINT depth = planes * bits_per_pixel;
  bool mono = depth == 1;
  // The layout matters only when there are bits to read; without them other depths are accepted
  // and the bitmap starts black.
  if (bits && depth != 1 && !(planes == 1 && (bits_per_pixel == 4 || bits_per_pixel == 24 || bits_per_pixel == 32)))
    return 0;  // a layout we cannot read
  gfx::Surface pixels(width, height, 0);
  if (bits) {
    const auto* src = static_cast<const unsigned char*>(bits);
    // Bytes per row, rounded up to a whole 16-bit word: 10 pixels at 1 bit give 25 / 16 * 2 = 2
    // bytes, and 3 pixels at 24 bits give 87 / 16 * 2 = 10 bytes, the last one padding.
    size_t stride = (static_cast<size_t>(width) * depth + 15) / 16 * 2;
    for (int y = 0; y < height; ++y) {
      const unsigned char* row = src + stride * static_cast<size_t>(y);
      uint32_t* dst = pixels.row(y);
      for (int x = 0; x < width; ++x) {
        switch (depth) {
          // The leftmost pixel is the top bit: x = 10 reads byte 1 with mask 0x20.
          case 1: dst[x] = (row[x / 8] & (0x80 >> (x % 8))) ? 0xFFFFFF : 0; break;
          // Even columns sit in the high half of the byte, odd ones in the low half.
          case 4: dst[x] = kDisplayColours[(x % 2 ? row[x / 2] : row[x / 2] >> 4) & 15]; break;
          // The bytes come blue, green, red and are reassembled with red on top, as the surface
          // stores them.
          case 24: dst[x] = (uint32_t{row[x * 3 + 2]} << 16) | (uint32_t{row[x * 3 + 1]} << 8) | row[x * 3]; break;
          default: dst[x] = (uint32_t{row[x * 4 + 2]} << 16) | (uint32_t{row[x * 4 + 1]} << 8) | row[x * 4]; break;
        }
      }
    }
  }
  return AddBitmap(width, height, mono, &pixels);
}

HBITMAP CreateCompatibleBitmap(HDC dc, int width, int height) {
  DeviceContext* d = FindDC(dc);
  // A null dc is allowed and gives a colour bitmap; a handle that is not null but names no DC
  // fails.
  if (dc && !d) return 0;
  if (!SizeAllowed(width, height)) return 0;
  if (width == 0 || height == 0) return AddBitmap(1, 1, true);
  // A memory DC makes bitmaps like the one it holds; the display makes colour ones.
  bool mono = d && TargetIsMono(*d);
  return AddBitmap(width, height, mono);
}

HBITMAP LoadBitmap(HINSTANCE instance, LPCSTR name) {
  const res::Module* module = kernel::ModuleResources(instance);
  if (!module || !name || !module->bitmaps) return 0;
  bool by_number = IS_INTRESOURCE(name);
  unsigned id = 0;
  if (by_number) {
    // Here the pointer's own value is the number, so it must not be dereferenced.
    id = static_cast<unsigned>(reinterpret_cast<uintptr_t>(name));
  } else if (name[0] == '#') {
    char* end = nullptr;
    unsigned long v = std::strtoul(name + 1, &end, 10);
    // Refuses "#" with no digits, "#12a" with something left over, and numbers that do not fit 16
    // bits.
    if (end == name + 1 || *end || v > 0xFFFF) return 0;
    by_number = true;
    id = static_cast<unsigned>(v);
  }
  for (size_t i = 0; i < module->bitmap_count; ++i) {
    const res::Bitmap& b = module->bitmaps[i];
    // An id of 0 marks an entry without a number, so "#0" finds nothing. The first match wins.
    bool match = by_number ? (b.id != 0 && b.id == id) : (b.name && kernel::SameName(b.name, name));
    if (match) return BitmapFromXpm(b.xpm);
  }
  return 0;
}
