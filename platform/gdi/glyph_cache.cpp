#include "gdi/glyph_cache.h"

#include "kernel/codepage.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H

#include <algorithm>
#include <map>
#include <memory>
#include <tuple>

namespace gdi::fonts {
namespace {

FT_Library Library() {
  static FT_Library library = [] {
    FT_Library l = nullptr;
    if (FT_Init_FreeType(&l) != 0) l = nullptr;
    return l;
  }();
  return library;
}

struct FaceHandle {
  FT_Face face = nullptr;
  explicit FaceHandle(const FontFile& file) {
    if (!file.path.empty() && Library() && FT_New_Face(Library(), file.path.c_str(), file.index, &face) != 0)
      face = nullptr;
  }
  ~FaceHandle() {
    if (face) FT_Done_Face(face);
  }
  FaceHandle(const FaceHandle&) = delete;
  FaceHandle& operator=(const FaceHandle&) = delete;
};

// The set pixels of a 1-bit (or grey, taken at half) bitmap as runs; embolden smears each row one
// pixel to the right, as bold was once made from a plain font.
void TakeRuns(const FT_Bitmap& bitmap, bool embolden, Glyph& g) {
  int rows = static_cast<int>(bitmap.rows), width = static_cast<int>(bitmap.width);
  int pitch = bitmap.pitch;
  for (int y = 0; y < rows; ++y) {
    const unsigned char* row = pitch >= 0 ? bitmap.buffer + static_cast<ptrdiff_t>(y) * pitch
                                          : bitmap.buffer + static_cast<ptrdiff_t>(rows - 1 - y) * -pitch;
    auto lit = [&](int x) {
      if (x < 0 || x >= width) return false;
      if (bitmap.pixel_mode == FT_PIXEL_MODE_MONO) return (row[x >> 3] & (0x80 >> (x & 7))) != 0;
      if (bitmap.pixel_mode == FT_PIXEL_MODE_GRAY) return row[x] >= 128;
      return false;
    };
    int end = width + (embolden ? 1 : 0);
    int x = 0;
    while (x < end) {
      auto on = [&](int i) { return lit(i) || (embolden && lit(i - 1)); };
      if (!on(x)) {
        ++x;
        continue;
      }
      int start = x;
      while (x < end && on(x)) ++x;
      g.runs.push_back({static_cast<int16_t>(y), static_cast<int16_t>(start), static_cast<int16_t>(x)});
    }
  }
}

Glyph Render(FT_Face face, FT_UInt index, bool embolden, bool slant) {
  Glyph g;
  if (FT_Load_Glyph(face, index, FT_LOAD_TARGET_MONO) != 0) return g;
  FT_GlyphSlot slot = face->glyph;
  if (slant && slot->format == FT_GLYPH_FORMAT_OUTLINE) {
    FT_Matrix shear{0x10000, 0x3800, 0, 0x10000};  // leans about 12 degrees
    FT_Outline_Transform(&slot->outline, &shear);
  }
  if (slot->format != FT_GLYPH_FORMAT_BITMAP && FT_Render_Glyph(slot, FT_RENDER_MODE_MONO) != 0) return g;
  g.advance = static_cast<int>((slot->advance.x + 32) >> 6) + (embolden ? 1 : 0);
  g.left = slot->bitmap_left;
  g.top = slot->bitmap_top;
  TakeRuns(slot->bitmap, embolden, g);
  for (size_t i = 0; i < g.runs.size(); ++i) {
    const Glyph::Run& r = g.runs[i];
    g.ink_x0 = i ? std::min<int>(g.ink_x0, r.x0) : r.x0;
    g.ink_x1 = i ? std::max<int>(g.ink_x1, r.x1) : r.x1;
    g.ink_y0 = i ? std::min<int>(g.ink_y0, r.y) : r.y;
    g.ink_y1 = i ? std::max<int>(g.ink_y1, r.y + 1) : r.y + 1;
  }
  return g;
}

}  // namespace

const Design& DesignOf(const FontFile& file) {
  static auto* designs = new std::map<FontFile, Design>;
  auto it = designs->find(file);
  if (it != designs->end()) return it->second;
  Design d;
  FaceHandle h(file);
  if (h.face && h.face->units_per_EM > 0) {
    d.units_per_em = h.face->units_per_EM;
    d.ascender = std::max<int>(1, h.face->ascender);
    d.descender = std::max<int>(0, -h.face->descender);
    d.line_gap = std::max(0, h.face->height - d.ascender - d.descender);
    d.fixed_pitch = FT_IS_FIXED_WIDTH(h.face);
  }
  return designs->emplace(file, d).first->second;
}

const GlyphSet& Glyphs(const FontFile& file, int em, bool embolden, bool slant) {
  using Key = std::tuple<FontFile, int, bool, bool>;
  static auto* sets = new std::map<Key, std::unique_ptr<GlyphSet>>;
  Key key{file, em, embolden, slant};
  auto it = sets->find(key);
  if (it != sets->end()) return *it->second;

  auto set = std::make_unique<GlyphSet>();
  FaceHandle h(file);
  if (h.face && FT_Set_Pixel_Sizes(h.face, 0, static_cast<FT_UInt>(em)) == 0) {
    Glyph box = Render(h.face, 0, embolden, slant);
    for (int c = 0; c < 256; ++c) {
      char32_t u = c < 0x20 ? 0 : kernel::Cp1252ToUnicode(static_cast<unsigned char>(c));
      FT_UInt index = u ? FT_Get_Char_Index(h.face, u) : 0;
      set->glyphs[static_cast<size_t>(c)] = index ? Render(h.face, index, embolden, slant) : box;
    }
  } else {
    // Nothing to render from: blank glyphs that still take room, so text keeps its measure.
    for (Glyph& g : set->glyphs) g.advance = std::max(1, em / 2);
  }
  return *sets->emplace(key, std::move(set)).first->second;
}

}  // namespace gdi::fonts
