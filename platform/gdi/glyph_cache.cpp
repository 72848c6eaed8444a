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

namespace {

std::map<FontFile, Design>& Designs() {
  static auto* designs = new std::map<FontFile, Design>;
  return *designs;
}

using SetKey = std::tuple<FontFile, int, bool, bool>;
std::map<SetKey, std::unique_ptr<GlyphSet>>& Sets() {
  static auto* sets = new std::map<SetKey, std::unique_ptr<GlyphSet>>;
  return *sets;
}

}  // namespace

const Design& DesignOf(const FontFile& file) {
  auto* designs = &Designs();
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
  // Known already (measured by a helper, say): the face need not be opened for it.
  if (std::none_of(state_.begin(), state_.end(), [](State s) { return s == kUnknown; })) return;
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
  auto* sets = &Sets();
  SetKey key{file, em, embolden, slant};
  auto it = sets->find(key);
  if (it != sets->end()) return *it->second;
  return *sets->emplace(key, std::make_unique<GlyphSet>(file, em, embolden, slant)).first->second;
}

std::array<int, 256> GlyphSet::MeasuredAdvances() const {
  std::array<int, 256> advances;
  // Only hinted advances: a blank glyph's stand-in width is made again wherever it is wanted.
  for (size_t c = 0; c < 256; ++c) advances[c] = state_[c] == kUnknown || !size_ ? -1 : glyphs_[c].advance;
  return advances;
}

void GlyphSet::TakeAdvances(const std::array<int, 256>& advances) {
  for (size_t c = 0; c < 256; ++c) {
    if (advances[c] < 0 || state_[c] != kUnknown) continue;
    glyphs_[c].advance = advances[c];
    state_[c] = kMeasured;
  }
}

namespace {

void WriteFile(Writer& out, const FontFile& f) {
  out.Text(f.path);
  out.Int(f.index);
}

FontFile ReadFile(Reader& in) {
  FontFile f;
  f.path = in.Text();
  f.index = in.Int();
  return f;
}

}  // namespace

void WriteMeasurements(Writer& out) {
  out.Int(static_cast<int>(Designs().size()));
  for (const auto& [file, d] : Designs()) {
    WriteFile(out, file);
    for (int v : {d.units_per_em, d.ascender, d.descender, d.line_gap, d.fixed_pitch ? 1 : 0, d.readable ? 1 : 0,
                  d.x_min, d.y_min, d.x_max, d.y_max})
      out.Int(v);
    for (int a : d.advance) out.Int(a);
  }
  out.Int(static_cast<int>(Sets().size()));
  for (const auto& [key, set] : Sets()) {
    WriteFile(out, std::get<0>(key));
    out.Int(std::get<1>(key));
    out.Int(std::get<2>(key) ? 1 : 0);
    out.Int(std::get<3>(key) ? 1 : 0);
    for (int a : set->MeasuredAdvances()) out.Int(a);
  }
}

bool TakeMeasurements(Reader& in) {
  std::vector<std::pair<FontFile, Design>> designs;
  for (int n = in.Count(12 * sizeof(int)); in.ok() && n > 0; --n) {
    FontFile file = ReadFile(in);
    Design d;
    d.units_per_em = in.Int();
    d.ascender = in.Int();
    d.descender = in.Int();
    d.line_gap = in.Int();
    d.fixed_pitch = in.Int() != 0;
    d.readable = in.Int() != 0;
    d.x_min = in.Int();
    d.y_min = in.Int();
    d.x_max = in.Int();
    d.y_max = in.Int();
    for (int& a : d.advance) a = in.Int();
    if (d.readable && d.units_per_em <= 0) return false;
    designs.emplace_back(std::move(file), d);
  }
  std::vector<std::pair<SetKey, std::array<int, 256>>> sets;
  for (int n = in.Count(6 * sizeof(int)); in.ok() && n > 0; --n) {
    FontFile file = ReadFile(in);
    int em = in.Int();
    bool embolden = in.Int() != 0, slant = in.Int() != 0;
    std::array<int, 256> advances;
    for (int& a : advances) a = in.Int();
    sets.emplace_back(SetKey{std::move(file), em, embolden, slant}, advances);
  }
  if (!in.ok()) return false;
  for (auto& [file, d] : designs) Designs().emplace(file, d);
  for (auto& [key, advances] : sets)
    Glyphs(std::get<0>(key), std::get<1>(key), std::get<2>(key), std::get<3>(key)).TakeAdvances(advances);
  return true;
}

}  // namespace gdi::fonts

platform::testing::FontWork platform::testing::FontWorkSoFar() { return gdi::fonts::work; }
