// The display's fonts. Three raster faces are made from installed outline families: each is a
// fixed set of pixel strikes for the 96-dpi display (8 to 24 points) plus the same points drawn
// for a 120-dpi display, which the enumeration reports for large-font screens. The outline
// families themselves are offered as scalable faces at any size.
#include "gdi/font_catalog.h"

#include "gdi/glyph_cache.h"
#include "gdi/gdi_internal.h"
#include "kernel/ansi_chars.h"
#include "kernel/kernel_internal.h"

#include <fcntl.h>
#include <fontconfig/fontconfig.h>
#include <locale.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>
#include <map>
#include <memory>
#include <thread>
#include <tuple>

namespace gdi::fonts {
namespace {

constexpr int kLargeFontDpi = 120;
constexpr int kPointSizes[] = {8, 10, 12, 14, 18, 24};
constexpr int kDefaultEm = 13;  // a height of 0 asks for the 10-point size
constexpr int kMaxEm = 400;     // bounds the glyph bitmaps whatever height is asked for

struct StyleSource {
  FontFile file;
  bool embolden = false;
  bool slant = false;
};

// A strike: em pixels per em at a design resolution, optionally a cell of its own height (the
// difference goes above the letters). A strike that is not listed is one the stock fonts use; it
// is taken only when asked for by its exact height and width.
struct Strike {
  int em;
  int cell;  // 0: the cell the outline's design gives
  int dpi;
  bool listed;
};

struct Face {
  std::string name;
  bool scalable = false;
  BYTE pitch_family = 0;  // LOGFONT form: FIXED_PITCH or VARIABLE_PITCH, and the FF_ family
  StyleSource styles[4];  // by (bold ? 1 : 0) | (italic ? 2 : 0)
  std::vector<Strike> strikes;
};

struct Geometry {
  int em = kDefaultEm;
  int ascent = 0;
  int descent = 0;
  int dpi = kScreenDpi;
  bool operator<(const Geometry& o) const {
    return std::tie(em, ascent, descent, dpi) < std::tie(o.em, o.ascent, o.descent, o.dpi);
  }
};

// ---- What fontconfig finds ----

struct Installed {
  FontFile file;
  int weight = FC_WEIGHT_REGULAR;
  int slant = FC_SLANT_ROMAN;
  int width = FC_WIDTH_NORMAL;
  bool mono = false;
  // 1 for a Type 1 file: where a family comes in both forms, the OpenType or TrueType file is
  // taken, which FreeType opens in a small part of the time (it reads tables instead of the
  // whole font program).
  int slow_format = 0;
};
using Families = std::map<std::string, std::vector<Installed>, kernel::NameLess>;

Families FindInstalled(FcConfig* config) {
  Families families;
  if (!config) return families;
  FcPattern* pattern = FcPatternCreate();
  FcPatternAddBool(pattern, FC_SCALABLE, FcTrue);
  FcObjectSet* objects = FcObjectSetBuild(FC_FAMILY, FC_FILE, FC_INDEX, FC_WEIGHT, FC_SLANT, FC_WIDTH, FC_SPACING,
                                          FC_FONTFORMAT, static_cast<char*>(nullptr));
  FcFontSet* set = FcFontList(config, pattern, objects);
  for (int i = 0; set && i < set->nfont; ++i) {
    FcPattern* p = set->fonts[i];
    FcChar8* family = nullptr;
    FcChar8* file = nullptr;
    if (FcPatternGetString(p, FC_FAMILY, 0, &family) != FcResultMatch ||
        FcPatternGetString(p, FC_FILE, 0, &file) != FcResultMatch)
      continue;
    Installed f;
    f.file.path = reinterpret_cast<const char*>(file);
    FcPatternGetInteger(p, FC_INDEX, 0, &f.file.index);
    FcPatternGetInteger(p, FC_WEIGHT, 0, &f.weight);
    FcPatternGetInteger(p, FC_SLANT, 0, &f.slant);
    FcPatternGetInteger(p, FC_WIDTH, 0, &f.width);
    int spacing = FC_PROPORTIONAL;
    if (FcPatternGetInteger(p, FC_SPACING, 0, &spacing) == FcResultMatch) f.mono = spacing >= FC_MONO;
    FcChar8* format = nullptr;
    if (FcPatternGetString(p, FC_FONTFORMAT, 0, &format) == FcResultMatch)
      f.slow_format = std::strcmp(reinterpret_cast<const char*>(format), "Type 1") == 0 ? 1 : 0;
    families[reinterpret_cast<const char*>(family)].push_back(f);
  }
  if (set) FcFontSetDestroy(set);
  FcObjectSetDestroy(objects);
  FcPatternDestroy(pattern);
  // One order whatever order the file system gave: the same picture on every machine.
  for (auto& [name, files] : families)
    std::sort(files.begin(), files.end(), [](const Installed& a, const Installed& b) {
      return std::tie(a.width, a.weight, a.slant, a.slow_format, a.file.path, a.file.index) <
             std::tie(b.width, b.weight, b.slant, b.slow_format, b.file.path, b.file.index);
    });
  return families;
}

// The family fontconfig would use for a generic name ("sans-serif"), if it has one installed.
std::string MatchGeneric(FcConfig* config, const char* generic, const Families& families) {
  if (!config) return {};
  FcPattern* pattern = FcNameParse(reinterpret_cast<const FcChar8*>(generic));
  if (!pattern) return {};
  FcConfigSubstitute(config, pattern, FcMatchPattern);
  FcDefaultSubstitute(pattern);
  FcResult result;
  FcPattern* match = FcFontMatch(config, pattern, &result);
  std::string name;
  FcChar8* family = nullptr;
  if (match && FcPatternGetString(match, FC_FAMILY, 0, &family) == FcResultMatch &&
      families.count(reinterpret_cast<const char*>(family)))
    name = reinterpret_cast<const char*>(family);
  if (match) FcPatternDestroy(match);
  FcPatternDestroy(pattern);
  return name;
}

// The nearest installed file for a style; what the file lacks is synthesized.
StyleSource PickStyle(const std::vector<Installed>& files, bool bold, bool italic) {
  StyleSource s;
  if (files.empty()) {
    s.embolden = bold;
    s.slant = italic;
    return s;
  }
  const Installed* best = nullptr;
  int best_score = 0;
  for (const Installed& f : files) {
    int score = (f.width != FC_WIDTH_NORMAL ? 1000 : 0) +
                std::abs(f.weight - (bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR)) +
                ((f.slant != FC_SLANT_ROMAN) != italic ? 500 : 0);
    if (!best || score < best_score) {
      best = &f;
      best_score = score;
    }
  }
  s.file = best->file;
  s.embolden = bold && best->weight < FC_WEIGHT_DEMIBOLD;
  s.slant = italic && best->slant == FC_SLANT_ROMAN;
  return s;
}

void FillStyles(Face& face, const std::vector<Installed>& files) {
  for (int i = 0; i < 4; ++i) face.styles[i] = PickStyle(files, (i & 1) != 0, (i & 2) != 0);
}

// ---- The catalog ----

struct Catalog {
  std::vector<Face> faces;  // raster faces first
  size_t raster_count = 0;
};

std::vector<Strike> RasterStrikes() {
  std::vector<Strike> strikes;
  for (int dpi : {kScreenDpi, kLargeFontDpi})
    for (int points : kPointSizes) strikes.push_back({PointsToPixels(points, dpi), 0, dpi, true});
  return strikes;
}

// The faces from fontconfig's configuration, which it takes over.
Catalog BuildCatalog(FcConfig* config) {
  Catalog c;
  Families installed = FindInstalled(config);

  struct RasterSource {
    const char* name;
    const char* family;
    const char* generic;
    BYTE pitch_family;
  };
  const RasterSource sources[] = {
      {"Sans Serif", "DejaVu Sans", "sans-serif", VARIABLE_PITCH | FF_SWISS},
      {"Serif", "DejaVu Serif", "serif", VARIABLE_PITCH | FF_ROMAN},
      {"Fixed", "DejaVu Sans Mono", "monospace", FIXED_PITCH | FF_MODERN},
  };
  static const std::vector<Installed> kNothing;
  for (const RasterSource& src : sources) {
    Face f;
    f.name = src.name;
    f.pitch_family = src.pitch_family;
    std::string family = installed.count(src.family) ? src.family : MatchGeneric(config, src.generic, installed);
    if (family.empty())
      kernel::Diagnostic("fonts", std::string("no outline font found for the \"") + src.name +
                                      "\" face (fontconfig: " + src.generic + "); its text stays blank");
    FillStyles(f, family.empty() ? kNothing : installed.at(family));
    f.strikes = RasterStrikes();
    c.faces.push_back(std::move(f));
  }
  // The system font: a bold face 16 pixels high whose average width is 8, which the dialog
  // units are measured from.
  // A small strike below the listed sizes, for text asked smaller than the smallest of them (the
  // status bar takes its font 3 pixels smaller than the stock variable font). It is not offered
  // to the user as a size.
  c.faces[0].strikes.push_back({9, 10, kScreenDpi, false});
  c.faces[0].strikes.push_back({12, 16, kScreenDpi, false});  // last: the system font's strike
  c.raster_count = c.faces.size();

  for (const auto& [name, files] : installed) {
    Face f;
    f.name = name;
    f.scalable = true;
    bool fixed = std::any_of(files.begin(), files.end(), [](const Installed& i) { return i.mono; });
    bool serif = name.find("Serif") != std::string::npos && name.find("Sans") == std::string::npos;
    f.pitch_family = fixed   ? (FIXED_PITCH | FF_MODERN)
                     : serif ? (VARIABLE_PITCH | FF_ROMAN)
                             : (VARIABLE_PITCH | FF_SWISS);
    FillStyles(f, files);
    c.faces.push_back(std::move(f));
  }
  if (config) FcConfigDestroy(config);
  return c;
}

// Built once, by the first font call or by the preparation thread; everything the catalog and the
// glyph cache hold is touched only by that thread until it has been joined.
Catalog* the_catalog = nullptr;
std::thread* preparation = nullptr;

Catalog& TheCatalog() {
  if (!the_catalog) the_catalog = new Catalog(BuildCatalog(FcInitLoadConfigAndFonts()));
  return *the_catalog;
}

// Helper processes measuring the fonts (PrepareApart): each sends what it found down a pipe.
struct Helper {
  pid_t pid = -1;
  int pipe = -1;
};
std::vector<Helper>* helpers = nullptr;

void WriteCatalog(Writer& out, const Catalog& c) {
  out.Int(static_cast<int>(c.raster_count));
  out.Int(static_cast<int>(c.faces.size()));
  for (const Face& f : c.faces) {
    out.Text(f.name);
    out.Int(f.scalable ? 1 : 0);
    out.Int(f.pitch_family);
    for (const StyleSource& st : f.styles) {
      out.Text(st.file.path);
      out.Int(st.file.index);
      out.Int(st.embolden ? 1 : 0);
      out.Int(st.slant ? 1 : 0);
    }
    out.Int(static_cast<int>(f.strikes.size()));
    for (const Strike& k : f.strikes) {
      out.Int(k.em);
      out.Int(k.cell);
      out.Int(k.dpi);
      out.Int(k.listed ? 1 : 0);
    }
  }
}

bool ReadCatalog(Reader& in, Catalog& c) {
  c.raster_count = static_cast<size_t>(in.Int());
  for (int n = in.Count(15 * sizeof(int)); in.ok() && n > 0; --n) {
    Face f;
    f.name = in.Text();
    f.scalable = in.Int() != 0;
    f.pitch_family = static_cast<BYTE>(in.Int());
    for (StyleSource& st : f.styles) {
      st.file.path = in.Text();
      st.file.index = in.Int();
      st.embolden = in.Int() != 0;
      st.slant = in.Int() != 0;
    }
    for (int k = in.Count(4 * sizeof(int)); in.ok() && k > 0; --k) {
      Strike strike{};
      strike.em = in.Int();
      strike.cell = in.Int();
      strike.dpi = in.Int();
      strike.listed = in.Int() != 0;
      if (strike.em < 1 || strike.em > kMaxEm) return false;
      f.strikes.push_back(strike);
    }
    if (!f.scalable && f.strikes.empty()) return false;
    c.faces.push_back(std::move(f));
  }
  // The stock fonts take the first and third raster faces.
  return in.ok() && c.raster_count >= 3 && c.raster_count <= c.faces.size() && c.faces[2].strikes.size() >= 2;
}

// Everything a helper sent, read to its end; false when it did not finish its work.
bool ReadHelper(const Helper& h, std::string& out) {
  char buffer[65536];
  for (;;) {
    ssize_t n = read(h.pipe, buffer, sizeof buffer);
    if (n > 0) {
      out.append(buffer, static_cast<size_t>(n));
    } else if (n == 0) {
      break;
    } else if (errno != EINTR) {
      break;
    }
  }
  close(h.pipe);
  int status = 0;
  while (waitpid(h.pid, &status, 0) < 0 && errno == EINTR) {
  }
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// Takes over what the helpers measured; what did not come whole is measured here when asked for.
void TakeFromHelpers() {
  std::vector<Helper> all = std::move(*helpers);
  delete helpers;
  helpers = nullptr;
  for (size_t i = 0; i < all.size(); ++i) {
    std::string bytes;
    if (!ReadHelper(all[i], bytes)) continue;
    Reader in(bytes);
    Catalog c;
    // The catalog comes with each helper's measurements: they were made from it.
    if (!ReadCatalog(in, c)) continue;
    if (!the_catalog) {
      if (!TakeMeasurements(in) || !in.AtEnd()) continue;
      the_catalog = new Catalog(std::move(c));
    } else if (c.faces.size() == the_catalog->faces.size()) {
      TakeMeasurements(in);
    }
  }
}

void AwaitPreparation() {
  if (helpers) TakeFromHelpers();
  if (!preparation) return;
  preparation->join();
  delete preparation;
  preparation = nullptr;
}

int ScaleRound(long long units, int em, int units_per_em) {
  return static_cast<int>((units * em * 2 + units_per_em) / (2LL * units_per_em));
}

Geometry StrikeGeometry(const Face& face, const Strike& s) {
  const Design& d = DesignOf(face.styles[0].file);
  Geometry g;
  g.em = s.em;
  g.dpi = s.dpi;
  g.ascent = ScaleRound(d.ascender, s.em, d.units_per_em);
  g.descent = ScaleRound(d.descender, s.em, d.units_per_em);
  if (s.cell > 0) g.ascent = std::max(1, g.ascent + s.cell - (g.ascent + g.descent));
  return g;
}

// A scalable face at the height a LOGFONT asks for: a positive height is the cell, a negative
// one the em.
Geometry ScaledGeometry(const Face& face, int height) {
  const Design& d = DesignOf(face.styles[0].file);
  Geometry g;
  if (height > 0) {
    height = std::min(height, kMaxEm * 2);
    g.em = std::clamp(ScaleRound(height, d.units_per_em, d.ascender + d.descender), 1, kMaxEm);
    g.ascent = std::min(height, ScaleRound(d.ascender, g.em, d.units_per_em));
    g.descent = height - g.ascent;
    return g;
  }
  g.em = height < 0 ? std::clamp(-height, 1, kMaxEm) : kDefaultEm;
  g.ascent = ScaleRound(d.ascender, g.em, d.units_per_em);
  g.descent = ScaleRound(d.descender, g.em, d.units_per_em);
  return g;
}

struct Style {
  bool bold = false, italic = false, underline = false, strikeout = false;
  bool operator<(const Style& o) const {
    return std::tie(bold, italic, underline, strikeout) < std::tie(o.bold, o.italic, o.underline, o.strikeout);
  }
};

// The realized fonts live as long as the process, so that every font object can point at one.
struct Realized {
  RealizedFont font;
};

const RealizedFont& Build(size_t face_index, const Geometry& g, const Style& st) {
  using Key = std::tuple<size_t, Geometry, Style>;
  static auto* cache = new std::map<Key, std::unique_ptr<Realized>>;
  Key key{face_index, g, st};
  auto it = cache->find(key);
  if (it != cache->end()) return it->second->font;

  const Face& face = TheCatalog().faces[face_index];
  const StyleSource& src = face.styles[(st.bold ? 1 : 0) | (st.italic ? 2 : 0)];
  GlyphSet& set = Glyphs(src.file, g.em, src.embolden, src.slant);
  const Design& design = DesignOf(face.styles[0].file);

  auto r = std::make_unique<Realized>();
  RealizedFont& f = r->font;
  f.face_name = face.name;
  f.glyphs = &set;
  TEXTMETRIC& tm = f.metrics;
  tm.tmAscent = g.ascent;
  tm.tmDescent = g.descent;
  tm.tmHeight = g.ascent + g.descent;
  tm.tmInternalLeading = std::max(0, tm.tmHeight - g.em);
  tm.tmExternalLeading = ScaleRound(design.line_gap, g.em, design.units_per_em);
  f.clip_to_cell = !face.scalable;
  if (f.clip_to_cell) {
    // A strike is its pixels: its widths are those of the hinted glyphs it draws.
    set.LoadAllAdvances();
    int sum = 0, widest = 0;
    for (int c = 'a'; c <= 'z'; ++c) sum += set.advance(static_cast<unsigned char>(c));
    for (int c = 0x20; c <= 0xFF; ++c) widest = std::max(widest, set.advance(static_cast<unsigned char>(c)));
    tm.tmAveCharWidth = (sum + 13) / 26;
    tm.tmMaxCharWidth = widest;
  } else {
    // An outline face is described by its design, as scaled to the size: no glyph needs hinting
    // for that, so enumerating every installed family costs no more than reading its tables.
    const Design& style_design = DesignOf(src.file);
    const int extra = src.embolden ? 1 : 0;
    if (!style_design.readable) {
      tm.tmAveCharWidth = tm.tmMaxCharWidth = std::max(1, g.em / 2);
    } else {
      const auto& advance = style_design.advance;
      long long sum = 0, widest = 0;
      for (int c = 'a'; c <= 'z'; ++c) sum += advance[static_cast<size_t>(c)];
      for (int c = 0x20; c <= 0xFF; ++c) widest = std::max<long long>(widest, advance[static_cast<size_t>(c)]);
      tm.tmAveCharWidth = ScaleRound(sum, g.em, style_design.units_per_em * 26) + extra;
      tm.tmMaxCharWidth = ScaleRound(widest, g.em, style_design.units_per_em) + extra;
    }
  }
  tm.tmWeight = st.bold ? FW_BOLD : FW_NORMAL;
  tm.tmItalic = st.italic;
  tm.tmUnderlined = st.underline;
  tm.tmStruckOut = st.strikeout;
  tm.tmFirstChar = 0x20;
  tm.tmLastChar = 0xFF;
  tm.tmDefaultChar = 0x7F;  // drawn as the box that stands for any character without a glyph
  tm.tmBreakChar = 0x20;
  // fontconfig does not mark every monospaced family; the file itself tells.
  bool fixed = (face.pitch_family & 3) == FIXED_PITCH || design.fixed_pitch;
  int family = fixed ? FF_MODERN : (face.pitch_family & 0xF0);
  // The old pitch bit is set for variable pitch.
  tm.tmPitchAndFamily =
      static_cast<BYTE>(family | (fixed ? 0 : TMPF_FIXED_PITCH) | (face.scalable ? TMPF_VECTOR | TMPF_TRUETYPE : 0));
  tm.tmCharSet = ANSI_CHARSET;
  tm.tmOverhang = 0;
  tm.tmDigitizedAspectX = g.dpi;
  tm.tmDigitizedAspectY = g.dpi;

  f.line_thickness = std::max(1, g.em / 16);
  f.underline_row = std::min(g.ascent + std::max(0, (g.descent - 1) / 2), tm.tmHeight - f.line_thickness);
  f.strikeout_row = std::max(0, g.ascent - std::max(1, (g.em * 28 + 50) / 100));
  InkBound ink = set.ink_bound();
  if (ink.right > ink.left) {
    f.ink_left = ink.left;
    f.ink_right = ink.right;
    f.ink_top = tm.tmAscent + ink.top;
    f.ink_bottom = tm.tmAscent + ink.bottom;
  }
  if (f.clip_to_cell) {
    f.ink_top = std::max(f.ink_top, 0);
    f.ink_bottom = std::min(f.ink_bottom, static_cast<int>(tm.tmHeight));
  }
  return cache->emplace(key, std::move(r)).first->second->font;
}

Style StyleOf(const LOGFONT& lf) {
  Style st;
  st.bold = lf.lfWeight >= FW_SEMIBOLD;
  st.italic = lf.lfItalic != 0;
  st.underline = lf.lfUnderline != 0;
  st.strikeout = lf.lfStrikeOut != 0;
  return st;
}

std::string FaceName(const LOGFONT& lf) { return std::string(lf.lfFaceName, strnlen(lf.lfFaceName, LF_FACESIZE)); }

// A face by its own name, or -1.
int FindFace(const std::string& name) {
  const Catalog& c = TheCatalog();
  for (size_t i = 0; i < c.faces.size(); ++i)
    if (kernel::SameName(c.faces[i].name, name)) return static_cast<int>(i);
  return -1;
}

size_t ResolveFace(const LOGFONT& lf) {
  std::string name = FaceName(lf);
  if (!name.empty()) {
    int i = FindFace(name);
    if (i >= 0) return static_cast<size_t>(i);
    if (kernel::SameName(name, "sans-serif") || kernel::SameName(name, "sans")) return 0;
    if (kernel::SameName(name, "serif")) return 1;
    if (kernel::SameName(name, "monospace") || kernel::SameName(name, "mono")) return 2;
  }
  int pitch = lf.lfPitchAndFamily & 3, family = lf.lfPitchAndFamily & 0xF0;
  if (pitch == FIXED_PITCH || family == FF_MODERN) return 2;
  if (family == FF_ROMAN) return 1;
  return 0;
}

bool HeightMatches(const Geometry& g, int height) {
  return height > 0 ? g.ascent + g.descent == height : g.em == -height;
}

// The raster strike for a request: its exact height and width when a strike has both (also
// the unlisted and large-font ones); otherwise the largest display strike that is not taller
// than asked, or the smallest when all are.
const Strike& ChooseStrike(size_t face_index, const LOGFONT& lf, const Style& st) {
  const Face& face = TheCatalog().faces[face_index];
  int height = lf.lfHeight == 0 ? -kDefaultEm : lf.lfHeight;
  if (lf.lfWidth != 0) {
    auto pass = [&](auto&& wanted) -> const Strike* {
      for (const Strike& s : face.strikes) {
        if (!wanted(s)) continue;
        Geometry g = StrikeGeometry(face, s);
        if (!HeightMatches(g, height)) continue;
        // The enumeration describes each strike in its plain style, so a bold or italic request
        // made from that description carries the plain width.
        if (Build(face_index, g, st).metrics.tmAveCharWidth == lf.lfWidth ||
            Build(face_index, g, Style{}).metrics.tmAveCharWidth == lf.lfWidth)
          return &s;
      }
      return nullptr;
    };
    if (const Strike* s = pass([](const Strike& s) { return s.listed && s.dpi == kScreenDpi; })) return *s;
    if (const Strike* s = pass([](const Strike& s) { return !(s.listed && s.dpi == kScreenDpi); })) return *s;
  }
  const Strike* best = nullptr;
  const Strike* smallest = nullptr;
  int best_measure = 0, smallest_measure = 0;
  for (const Strike& s : face.strikes) {
    if (!s.listed || s.dpi != kScreenDpi) continue;
    Geometry g = StrikeGeometry(face, s);
    int measure = height > 0 ? g.ascent + g.descent : g.em;
    int target = height > 0 ? height : -height;
    if (!smallest || measure < smallest_measure) {
      smallest = &s;
      smallest_measure = measure;
    }
    if (measure <= target && (!best || measure > best_measure)) {
      best = &s;
      best_measure = measure;
    }
  }
  if (!best) {
    // Every listed size is taller than asked: an unlisted smaller strike that fits serves.
    for (const Strike& s : face.strikes) {
      if (s.listed || s.dpi != kScreenDpi) continue;
      Geometry g = StrikeGeometry(face, s);
      int measure = height > 0 ? g.ascent + g.descent : g.em;
      int target = height > 0 ? height : -height;
      if (measure <= target && (!best || measure > best_measure)) {
        best = &s;
        best_measure = measure;
      }
    }
  }
  return best ? *best : *smallest;
}

void DescribeFor(const Face& face, const RealizedFont& f, LOGFONT& lf) {
  bool fixed = !(f.metrics.tmPitchAndFamily & TMPF_FIXED_PITCH);
  lf = LOGFONT{};
  lf.lfHeight = f.metrics.tmHeight;
  lf.lfWidth = f.metrics.tmAveCharWidth;
  lf.lfWeight = f.metrics.tmWeight;
  lf.lfItalic = f.metrics.tmItalic;
  lf.lfUnderline = f.metrics.tmUnderlined;
  lf.lfStrikeOut = f.metrics.tmStruckOut;
  lf.lfCharSet = ANSI_CHARSET;
  lf.lfPitchAndFamily = static_cast<BYTE>((fixed ? FIXED_PITCH : VARIABLE_PITCH) | (f.metrics.tmPitchAndFamily & 0xF0));
  std::snprintf(lf.lfFaceName, LF_FACESIZE, "%s", face.name.c_str());
}

const RealizedFont* RealizeFont(const LOGFONT& logfont) {
  size_t face_index = ResolveFace(logfont);
  const Face& face = TheCatalog().faces[face_index];
  Style st = StyleOf(logfont);
  if (face.scalable) return &Build(face_index, ScaledGeometry(face, logfont.lfHeight), st);
  return &Build(face_index, StrikeGeometry(face, ChooseStrike(face_index, logfont, st)), st);
}

const RealizedFont* MakeStockFont(int index, LOGFONT* logfont) {
  const Catalog& c = TheCatalog();
  size_t face_index = 0;
  Strike strike = c.faces[0].strikes.front();  // the 8-point display strike
  Style st;
  switch (index) {
    case SYSTEM_FONT:
    case DEVICE_DEFAULT_FONT:
      strike = c.faces[0].strikes.back();
      st.bold = true;
      break;
    case ANSI_VAR_FONT: break;
    default:  // the fixed-pitch fonts: 10 points
      face_index = 2;
      strike = c.faces[2].strikes[1];
      break;
  }
  const Face& face = c.faces[face_index];
  const RealizedFont& f = Build(face_index, StrikeGeometry(face, strike), st);
  if (logfont) DescribeFor(face, f, *logfont);
  return &f;
}

int EnumerateFonts(const char* face_name, FONTENUMPROC proc, LPARAM data) {
  if (!proc) return 0;
  const Catalog& c = TheCatalog();
  int result = 1;
  auto report = [&](size_t face_index, const Geometry& g) {
    const Face& face = c.faces[face_index];
    const RealizedFont& f = Build(face_index, g, Style{});
    LOGFONT lf;
    DescribeFor(face, f, lf);
    TEXTMETRIC tm = f.metrics;
    result = proc(&lf, &tm, face.scalable ? TRUETYPE_FONTTYPE : RASTER_FONTTYPE, data);
    return result != 0;
  };
  std::string wanted = face_name ? std::string(face_name, strnlen(face_name, LF_FACESIZE)) : std::string();
  if (wanted.empty()) {
    for (size_t i = 0; i < c.faces.size(); ++i) {
      const Face& face = c.faces[i];
      Geometry g = face.scalable ? ScaledGeometry(face, 0) : StrikeGeometry(face, face.strikes.front());
      if (!report(i, g)) break;
    }
    return result;
  }
  int i = FindFace(wanted);
  if (i < 0) return result;
  const Face& face = c.faces[static_cast<size_t>(i)];
  if (face.scalable) {
    report(static_cast<size_t>(i), ScaledGeometry(face, 0));
    return result;
  }
  for (const Strike& s : face.strikes) {
    if (!s.listed) continue;
    if (!report(static_cast<size_t>(i), StrikeGeometry(face, s))) break;
  }
  return result;
}

int KeepGoing(const LOGFONT*, const TEXTMETRIC*, int, LPARAM) { return 1; }

}  // namespace

const RealizedFont* Realize(const LOGFONT& logfont) {
  AwaitPreparation();
  return RealizeFont(logfont);
}

const RealizedFont* StockFont(int index, LOGFONT* logfont) {
  AwaitPreparation();
  return MakeStockFont(index, logfont);
}

int Enumerate(const char* face_name, FONTENUMPROC proc, LPARAM data) {
  AwaitPreparation();
  return EnumerateFonts(face_name, proc, data);
}

namespace {

// What a program asks for first: the stock fonts, every face, and the first face's sizes; in
// two shares of about the same work (share 0 of 2, 1 of 2), or all of it (0 of 1).
void Prepare(int share, int shares) {
  // fontconfig's parser keeps the C locale of a thread of its own, whatever the process's locale
  // becomes meanwhile.
  locale_t c_locale = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(0));
  if (c_locale) uselocale(c_locale);
  try {
    Catalog& c = TheCatalog();
    if (share == 0) {
      for (int index : {SYSTEM_FONT, ANSI_VAR_FONT, ANSI_FIXED_FONT}) MakeStockFont(index, nullptr);
      EnumerateFonts(nullptr, KeepGoing, 0);
    }
    if (share == shares - 1 && !c.faces.empty()) EnumerateFonts(c.faces.front().name.c_str(), KeepGoing, 0);
  } catch (...) {
    // Whatever was not made here is made when it is first asked for.
  }
  if (c_locale) {
    uselocale(LC_GLOBAL_LOCALE);
    freelocale(c_locale);
  }
}

}  // namespace

void PrepareInBackground() {
  if (the_catalog || preparation || helpers) return;
  try {
    preparation = new std::thread([] { Prepare(0, 1); });
  } catch (...) {
    // No thread: the fonts are made as they are asked for.
  }
}

bool PrepareApart() {
  if (the_catalog || preparation || helpers) return false;
  helpers = new std::vector<Helper>;
  constexpr int kShares = 2;
  for (int share = 0; share < kShares; ++share) {
    int ends[2];
    if (pipe2(ends, O_CLOEXEC) != 0) break;
    pid_t pid = fork();
    if (pid == 0) {
      // The helper: measures its share, sends the catalog and what it measured, and ends without
      // running anything the program set up to run at its end.
      close(ends[0]);
      for (const Helper& h : *helpers) close(h.pipe);
      std::string bytes;
      Writer out(bytes);
      Prepare(share, kShares);
      if (!the_catalog) _exit(1);
      WriteCatalog(out, *the_catalog);
      WriteMeasurements(out);
      for (size_t sent = 0; sent < bytes.size();) {
        ssize_t n = write(ends[1], bytes.data() + sent, bytes.size() - sent);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) _exit(1);
        sent += static_cast<size_t>(n);
      }
      _exit(0);
    }
    close(ends[1]);
    if (pid < 0) {
      close(ends[0]);
      break;
    }
    helpers->push_back({pid, ends[0]});
  }
  if (!helpers->empty()) return true;
  delete helpers;
  helpers = nullptr;
  return false;
}

void FinishPreparation() { AwaitPreparation(); }

}  // namespace gdi::fonts
