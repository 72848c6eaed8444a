#include "gdi/glyph_cache.h"

#include "kernel/codepage.h"
#include "platform_testing.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_ADVANCES_H
#include FT_OUTLINE_H
#include FT_SIZES_H

#include <algorithm>
#include <map>
#include <memory>
#include <tuple>

namespace gdi::fonts {
namespace {

platform::testing::FontWork work;

FT_Library Library() {
  static FT_Library library = [] {
    FT_Library l = nullptr;
    if (FT_Init_FreeType(&l) != 0) l = nullptr;
    return l;
  }();
  return library;
}

// A file opened by FreeType, with one size object for each pixel size drawn from it, so that
// switching between sizes never sets a size up again.
struct OpenFace {
  FT_Face face = nullptr;
  std::map<int, FT_Size> sizes;  // owned by the face
  explicit OpenFace(const FontFile& file) {
    if (file.path.empty() || !Library()) return;
    ++work.files_opened;
    if (FT_New_Face(Library(), file.path.c_str(), file.index, &face) != 0) face = nullptr;
  }
  ~OpenFace() {
    if (face) FT_Done_Face(face);
  }
  OpenFace(const OpenFace&) = delete;
  OpenFace& operator=(const OpenFace&) = delete;
};

// The faces glyphs are drawn from stay open. A face that was only read for its design (most
// outline families are only ever enumerated) is closed again when the next one is read, unless
// glyphs of it are wanted first: then it is kept without being opened a second time.
class Faces {
 public:
  OpenFace& Get(const FontFile& file, bool keep) {
    auto it = kept_.find(file);
    if (it != kept_.end()) return *it->second;
    std::unique_ptr<OpenFace> open;
    if (spare_ && spare_file_ == file)
      open = std::move(spare_);
    else
      open = std::make_unique<OpenFace>(file);
    if (keep) return *kept_.emplace(file, std::move(open)).first->second;
    spare_ = std::move(open);
    spare_file_ = file;
    return *spare_;
  }

 private:
  std::map<FontFile, std::unique_ptr<OpenFace>> kept_;
  std::unique_ptr<OpenFace> spare_;
  FontFile spare_file_;
};

Faces& TheFaces() {
  static auto* faces = new Faces;
  return *faces;
}

// Windows-1252 bytes below the printable range, and those without a character, get the box.
FT_UInt GlyphIndex(FT_Face face, unsigned char c) {
  char32_t u = c < 0x20 ? 0 : kernel::Cp1252ToUnicode(c);
  return u ? FT_Get_Char_Index(face, u) : 0;
}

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

// The advance a loaded glyph takes: hinted, rounded to whole pixels, one more when emboldened.
int AdvanceOf(FT_GlyphSlot slot, bool embolden) {
  return static_cast<int>((slot->advance.x + 32) >> 6) + (embolden ? 1 : 0);
}

Glyph RenderLoaded(FT_Face face, FT_UInt index, bool embolden, bool slant) {
  Glyph g;
  ++work.glyphs_rendered;
  if (FT_Load_Glyph(face, index, FT_LOAD_TARGET_MONO) != 0) return g;
  FT_GlyphSlot slot = face->glyph;
  g.advance = AdvanceOf(slot, embolden);  // what measuring the glyph gave, drawn or not
  if (slant && slot->format == FT_GLYPH_FORMAT_OUTLINE) {
    FT_Matrix shear{0x10000, 0x3800, 0, 0x10000};  // leans about 12 degrees
    FT_Outline_Transform(&slot->outline, &shear);
  }
  if (slot->format != FT_GLYPH_FORMAT_BITMAP && FT_Render_Glyph(slot, FT_RENDER_MODE_MONO) != 0) return g;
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

int FloorDiv(long long a, long long b) { return static_cast<int>(a >= 0 ? a / b : -((-a + b - 1) / b)); }
int CeilDiv(long long a, long long b) { return -FloorDiv(-a, b); }

}  // namespace

const Design& DesignOf(const FontFile& file) {
  static auto* designs = new std::map<FontFile, Design>;
  auto it = designs->find(file);
  if (it != designs->end()) return it->second;
  Design d;
  FT_Face face = file.path.empty() ? nullptr : TheFaces().Get(file, false).face;
  if (face && face->units_per_EM > 0) {
    d.readable = true;
    d.units_per_em = face->units_per_EM;
    d.ascender = std::max<int>(1, face->ascender);
    d.descender = std::max<int>(0, -face->descender);
    d.line_gap = std::max(0, face->height - d.ascender - d.descender);
    d.fixed_pitch = FT_IS_FIXED_WIDTH(face);
    d.x_min = static_cast<int>(face->bbox.xMin);
    d.y_min = static_cast<int>(face->bbox.yMin);
    d.x_max = static_cast<int>(face->bbox.xMax);
    d.y_max = static_cast<int>(face->bbox.yMax);
    // Advances as drawn by the outline, from the metrics tables alone: no glyph is hinted.
    for (int c = 0; c < 256; ++c) {
      FT_Fixed units = 0;
      if (FT_Get_Advance(face, GlyphIndex(face, static_cast<unsigned char>(c)), FT_LOAD_NO_SCALE, &units) == 0)
        d.advance[static_cast<size_t>(c)] = static_cast<int>(units);
    }
  }
  return designs->emplace(file, d).first->second;
}

GlyphSet::GlyphSet(const FontFile& file, int em, bool embolden, bool slant)
    : file_(file), em_(em), embolden_(embolden), slant_(slant) {}

bool GlyphSet::Ready() {
  if (tried_) return size_ != nullptr;
  tried_ = true;
  if (file_.path.empty() || !DesignOf(file_).readable) return false;
  OpenFace& open = TheFaces().Get(file_, true);
  if (!open.face) return false;
  auto it = open.sizes.find(em_);
  if (it == open.sizes.end()) {
    FT_Size size = nullptr;
    if (FT_New_Size(open.face, &size) != 0) return false;
    if (FT_Activate_Size(size) != 0 || FT_Set_Pixel_Sizes(open.face, 0, static_cast<FT_UInt>(em_)) != 0) {
      FT_Done_Size(size);
      return false;
    }
    it = open.sizes.emplace(em_, size).first;
  }
  size_ = it->second;
  return true;
}

int GlyphSet::LoadAdvance(unsigned char c) {
  Glyph& g = glyphs_[c];
  if (!Ready()) {
    // Nothing to render from: blank glyphs that still take room, so text keeps its measure.
    g = Glyph{};
    g.advance = std::max(1, em_ / 2);
    state_[c] = kRendered;
    return g.advance;
  }
  FT_Size size = static_cast<FT_Size>(size_);
  FT_Activate_Size(size);
  if (FT_Load_Glyph(size->face, GlyphIndex(size->face, c), FT_LOAD_TARGET_MONO) != 0) {
    g = Glyph{};  // a glyph that cannot be loaded cannot be rendered either
    state_[c] = kRendered;
    return 0;
  }
  g.advance = AdvanceOf(size->face->glyph, embolden_);
  state_[c] = kMeasured;
  return g.advance;
}

const Glyph& GlyphSet::Render(unsigned char c) {
  Glyph& g = glyphs_[c];
  if (!Ready()) {
    LoadAdvance(c);
    return g;
  }
  FT_Size size = static_cast<FT_Size>(size_);
  FT_Activate_Size(size);
  g = RenderLoaded(size->face, GlyphIndex(size->face, c), embolden_, slant_);
  state_[c] = kRendered;
  return g;
}

void GlyphSet::LoadAllAdvances() {
  if (!Ready()) {
    for (int c = 0; c < 256; ++c) advance(static_cast<unsigned char>(c));
    return;
  }
  // Many bytes share a glyph (every one without a character has the box): hint each glyph once.
  FT_Face face = static_cast<FT_Size>(size_)->face;
  std::map<FT_UInt, int> known;
  for (int c = 0; c < 256; ++c) {
    auto b = static_cast<unsigned char>(c);
    if (state_[b] != kUnknown) continue;
    FT_UInt index = GlyphIndex(face, b);
    auto it = known.find(index);
    if (it != known.end()) {
      glyphs_[b].advance = it->second;
      state_[b] = kMeasured;
      continue;
    }
    int advance = LoadAdvance(b);
    if (state_[b] == kMeasured) known.emplace(index, advance);
  }
}

InkBound GlyphSet::ink_bound() const {
  const Design& d = DesignOf(file_);
  InkBound b;
  if (!d.readable) return b;
  const long long upem = d.units_per_em, em = em_;
  // Hinting moves points by a pixel or so and keeps thin stems a pixel wide at small sizes; the
  // margin covers that, and a file whose box is too small.
  const int margin = 2 + em_ / 8;
  int x0 = std::min(0, FloorDiv(d.x_min * em, upem)), x1 = std::max(em_, CeilDiv(d.x_max * em, upem));
  int up = std::max(CeilDiv(d.y_max * em, upem), CeilDiv(d.ascender * em, upem));
  int down = std::max(-FloorDiv(d.y_min * em, upem), CeilDiv(d.descender * em, upem));
  if (slant_) {
    // The shear of the slanted glyphs: x moves by 0x3800 / 0x10000 of the height above the baseline.
    x0 -= CeilDiv(static_cast<long long>(down) * 0x3800, 0x10000);
    x1 += CeilDiv(static_cast<long long>(up) * 0x3800, 0x10000);
  }
  b.left = x0 - margin;
  b.right = x1 + margin + (embolden_ ? 1 : 0);
  b.top = -up - margin;
  b.bottom = down + margin;
  return b;
}

GlyphSet& Glyphs(const FontFile& file, int em, bool embolden, bool slant) {
  using Key = std::tuple<FontFile, int, bool, bool>;
  static auto* sets = new std::map<Key, std::unique_ptr<GlyphSet>>;
  Key key{file, em, embolden, slant};
  auto it = sets->find(key);
  if (it != sets->end()) return *it->second;
  return *sets->emplace(key, std::make_unique<GlyphSet>(file, em, embolden, slant)).first->second;
}

}  // namespace gdi::fonts

platform::testing::FontWork platform::testing::FontWorkSoFar() { return gdi::fonts::work; }
