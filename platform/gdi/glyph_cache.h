// Glyphs rendered by FreeType, 1 bit per pixel, kept per font file, pixel size and synthesized
// style for as long as the process runs. Nothing is rendered before it is drawn: a glyph set
// knows its advances after one hinting pass, and each glyph's pixels are made the first time the
// glyph is asked for. Each file is opened once, whatever sizes and styles are made from it.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace gdi::fonts {

// One rendered character: its advance and its set pixels as horizontal runs.
struct Glyph {
  struct Run {
    int16_t y;   // row, counted from the glyph's top
    int16_t x0;  // first pixel, from the glyph's left
    int16_t x1;  // one past the last pixel
  };
  int advance = 0;
  int left = 0;  // the glyph's left edge, from the pen position
  int top = 0;   // the glyph's top row, above the baseline
  std::vector<Run> runs;
  // The box around the runs, from the glyph's left edge and top row; empty for a blank glyph.
  // Text drawing uses it to pass over glyphs that lie outside the clipping.
  int ink_x0 = 0, ink_y0 = 0, ink_x1 = 0, ink_y1 = 0;
  // The runs as offsets into a surface `stride` pixels wide from the glyph's top left pixel, made
  // for the last surface it was painted on (the screen, nearly always).
  struct Span {
    int32_t offset;
    int32_t length;
  };
  mutable std::vector<Span> spans;
  mutable ptrdiff_t spans_stride = 0;
  const std::vector<Span>& SpansFor(ptrdiff_t stride) const {
    if (spans_stride != stride) {
      spans.clear();
      for (const Run& r : runs) spans.push_back({static_cast<int32_t>(r.y * stride + r.x0), r.x1 - r.x0});
      spans_stride = stride;
    }
    return spans;
  }
};

struct FontFile {
  std::string path;  // empty: no file (nothing installed), glyphs are blank
  int index = 0;     // face within the file
  bool operator<(const FontFile& o) const { return path != o.path ? path < o.path : index < o.index; }
  bool operator==(const FontFile& o) const = default;
};

// A file's design, in font units: what the cell is made of, the box every glyph of the file lies
// in, and each Windows-1252 byte's advance as the outline has it (before hinting).
struct Design {
  int units_per_em = 2048;
  int ascender = 1901;  // above the baseline
  int descender = 483;  // below the baseline, positive
  int line_gap = 0;
  bool fixed_pitch = false;
  bool readable = false;                           // false: no file, or one FreeType cannot read; its glyphs are blank
  int x_min = 0, y_min = 0, x_max = 0, y_max = 0;  // y upwards from the baseline
  std::array<int, 256> advance{};
};
const Design& DesignOf(const FontFile& file);

// Bytes for handing fonts measured in one process of the program to another (a helper forked
// from it): plain values appended in the machine's own layout, read back with every length
// checked. A Reader that ran past its end stays failed.
class Writer {
 public:
  explicit Writer(std::string& out) : out_(out) {}
  void Int(int v) { out_.append(reinterpret_cast<const char*>(&v), sizeof v); }
  void Text(const std::string& s) {
    Int(static_cast<int>(s.size()));
    out_ += s;
  }

 private:
  std::string& out_;
};
class Reader {
 public:
  Reader(const std::string& in, size_t pos = 0) : in_(in), pos_(pos) {}
  bool ok() const { return ok_; }
  int Int() {
    int v = 0;
    if (!ok_ || in_.size() - pos_ < sizeof v) return Fail();
    std::memcpy(&v, in_.data() + pos_, sizeof v);
    pos_ += sizeof v;
    return v;
  }
  // A count of things to follow, each at least `least` bytes: one the input cannot hold fails.
  int Count(size_t least) {
    int n = Int();
    if (n < 0 || static_cast<size_t>(n) > (in_.size() - pos_) / least) return Fail();
    return n;
  }
  std::string Text() {
    int n = Count(1);
    if (!ok_) return {};
    std::string s = in_.substr(pos_, static_cast<size_t>(n));
    pos_ += static_cast<size_t>(n);
    return s;
  }
  bool AtEnd() const { return ok_ && pos_ == in_.size(); }

 private:
  int Fail() {
    ok_ = false;
    return 0;
  }
  const std::string& in_;
  size_t pos_;
  bool ok_ = true;
};

// Each file's design read so far and every advance hinted so far, as bytes; TakeMeasurements
// adopts such bytes (only what is not known here yet) and is false, adopting nothing, when they
// are not whole.
void WriteMeasurements(Writer& out);
bool TakeMeasurements(Reader& in);

// Where any glyph of a set may put pixels, in pixels from the pen position (x) and from the
// baseline (y, downwards): a bound made from the file's box, so that it is known before a glyph
// is rendered. Empty (left == right) when the set draws nothing.
struct InkBound {
  int left = 0, right = 0, top = 0, bottom = 0;
};

// The glyphs of one file at em pixels; embolden and slant make up for a missing bold or italic file.
class GlyphSet {
 public:
  GlyphSet(const FontFile& file, int em, bool embolden, bool slant);
  GlyphSet(const GlyphSet&) = delete;
  GlyphSet& operator=(const GlyphSet&) = delete;

  // A byte's advance: one hinting pass of its glyph the first time, without rendering it.
  int advance(unsigned char c) { return state_[c] != kUnknown ? glyphs_[c].advance : LoadAdvance(c); }
  // A byte's glyph, rendered the first time it is asked for. Bytes without a character get the box.
  const Glyph& glyph(unsigned char c) { return state_[c] == kRendered ? glyphs_[c] : Render(c); }
  // The advances of all 256 bytes at once, for metrics that look at every character.
  void LoadAllAdvances();
  InkBound ink_bound() const;
  // The advances hinted so far (-1: not yet), and adopting such advances measured elsewhere.
  std::array<int, 256> MeasuredAdvances() const;
  void TakeAdvances(const std::array<int, 256>& advances);

 private:
  enum State : uint8_t { kUnknown, kMeasured, kRendered };
  int LoadAdvance(unsigned char c);
  const Glyph& Render(unsigned char c);
  bool Ready();  // the file's face at this size; false when there is nothing to render from

  FontFile file_;
  int em_;
  bool embolden_, slant_;
  void* size_ = nullptr;  // FT_Size, owned by the file's face
  bool tried_ = false;
  std::array<Glyph, 256> glyphs_;
  std::array<State, 256> state_{};
};

GlyphSet& Glyphs(const FontFile& file, int em, bool embolden, bool slant);

}  // namespace gdi::fonts
