// Fonts in device contexts and single-line text: creating fonts, metrics, extents, TextOut and
// ExtTextOut, font enumeration.
#include "gdi/text_painter.h"

#include "gdi/gdi_internal.h"

#include <algorithm>
#include <climits>
#include <cstring>

namespace gdi {

const fonts::RealizedFont& SelectedFont(DeviceContext& dc) {
  Font* f = Get<Font>(dc.state.font);
  if (!f) f = Get<Font>(StockObject(SYSTEM_FONT));
  if (!f->realized) f->realized = fonts::Realize(f->logfont);
  return *f->realized;
}

int MeasureText(const fonts::RealizedFont& font, const char* text, int count, int extra) {
  int w = 0;
  for (int i = 0; i < count; ++i) w += font.advance(static_cast<unsigned char>(text[i])) + extra;
  return w;
}

namespace {

bool Meets(const std::vector<gfx::Rect>& clip, const gfx::Rect& box) {
  for (const gfx::Rect& c : clip)
    if (!c.intersect(box).empty()) return true;
  return false;
}

}  // namespace

int PaintText(Canvas& c, const fonts::RealizedFont& font, const TextRun& run) {
  const TEXTMETRIC& tm = font.metrics;
  // The pen's leftmost and rightmost positions bound where the glyphs go; advances may be
  // negative (a negative extra, or the caller's own widths).
  long long pen = run.left, lowest = pen, highest = pen;
  if (run.measured >= 0 && !run.dx && run.extra >= 0) {
    // The caller has the width, and the pen only moves right.
    highest = pen += run.measured;
  } else {
    for (int i = 0; i < run.count; ++i) {
      pen += run.dx ? run.dx[i] : font.advance(static_cast<unsigned char>(run.text[i])) + run.extra;
      lowest = std::min(lowest, pen);
      highest = std::max(highest, pen);
    }
  }
  int width = static_cast<int>(pen - run.left);

  // Nothing to do when no pixel the run could touch is inside the clipping: the rows above and
  // below a repainted strip cost no more than this.
  gfx::Rect reach;
  if (run.count > 0 && font.ink_right > font.ink_left)
    reach = MovedRect(lowest + font.ink_left, font.ink_top, highest + font.ink_right, font.ink_bottom, {0, run.top});
  if (run.opaque || tm.tmUnderlined || tm.tmStruckOut) {
    // The cell, and the lines, wherever the font puts them.
    int cell_top = 0, cell_bottom = tm.tmHeight;
    auto line = [&](int row) {
      cell_top = std::min(cell_top, row);
      cell_bottom = std::max(cell_bottom, row + font.line_thickness);
    };
    if (tm.tmUnderlined) line(font.underline_row);
    if (tm.tmStruckOut) line(font.strikeout_row);
    reach =
        reach.unite(MovedRect(run.left, cell_top, static_cast<long long>(run.left) + width, cell_bottom, {0, run.top}));
  }
  if (reach.empty() || reach.intersect(c.clip_bounds()).empty() || !Meets(c.clip(), reach)) return width;

  if (run.opaque) {
    // A cell the background erase has just filled with this very colour is already as it should be.
    const gfx::Rect cell{run.left, run.top, run.left + width, run.top + tm.tmHeight};
    const Ink background = c.SolidInk(c.state().bk_color);
    if (!StillErased(c, cell, background.solid)) c.FillRect(cell, background);
  }

  Ink ink = c.SolidInk(c.state().text_color);
  int baseline = run.top + tm.tmAscent;
  // Accents over small capitals reach a row above some cells; a raster strike keeps them inside.
  int first_row = font.clip_to_cell ? run.top : INT_MIN, end_row = font.clip_to_cell ? run.top + tm.tmHeight : INT_MAX;
  const gfx::Rect& bounds = c.clip_bounds();
  // A glyph wholly inside one piece of the clipping (and inside the cell, for a strike), as most
  // are, is painted straight into the rows; the piece that held the last one is tried first.
  const gfx::Rect rows{INT_MIN, first_row, INT_MAX, end_row};
  gfx::Rect open;
  auto inside = [](const gfx::Rect& box, const gfx::Rect& r) {
    return box.left >= r.left && box.right <= r.right && box.top >= r.top && box.bottom <= r.bottom;
  };
  uint32_t* const pixels = c.surface().data();
  const ptrdiff_t stride = c.surface().width();
  const uint32_t colour = ink.solid;  // kept in a register: the stores below could alias the Ink
  // The box around what the straight path painted, kept as plain numbers.
  int painted_left = INT_MAX, painted_top = INT_MAX, painted_right = INT_MIN, painted_bottom = INT_MIN;
  int x = run.left;
  for (int i = 0; i < run.count; ++i) {
    const auto ch = static_cast<unsigned char>(run.text[i]);
    const int pen = x;
    // A character scrolled out of sight is not even rendered.
    if (pen + font.ink_right <= bounds.left || pen + font.ink_left >= bounds.right) {
      x += run.dx ? run.dx[i] : font.advance(ch) + run.extra;
      continue;
    }
    const fonts::Glyph& g = font.glyph(ch);
    x += run.dx ? run.dx[i] : g.advance + run.extra;
    if (g.runs.empty()) continue;
    const int gx = pen + g.left, gy = baseline - g.top;
    const gfx::Rect box{gx + g.ink_x0, gy + g.ink_y0, gx + g.ink_x1, gy + g.ink_y1};
    if (!inside(box, open)) {
      // Glyphs wholly outside the clipping are passed over.
      if (box.right <= bounds.left || box.left >= bounds.right || box.bottom <= bounds.top || box.top >= bounds.bottom)
        continue;
      open = gfx::Rect{};
      for (const gfx::Rect& piece : c.clip())
        if (inside(box, piece)) open = piece.intersect(rows);
    }
    if (inside(box, open)) {
      uint32_t* const origin = pixels + gy * stride + gx;
      for (const fonts::Glyph::Span& span : g.SpansFor(stride)) {
        uint32_t* p = origin + span.offset;
        p[0] = colour;  // a run holds at least one pixel
        for (int k = 1; k < span.length; ++k) p[k] = colour;
      }
      painted_left = std::min(painted_left, box.left);
      painted_top = std::min(painted_top, box.top);
      painted_right = std::max(painted_right, box.right);
      painted_bottom = std::max(painted_bottom, box.bottom);
      continue;
    }
    for (const fonts::Glyph::Run& r : g.runs) {
      int row = gy + r.y;
      if (row >= first_row && row < end_row) c.FillSpan(row, gx + r.x0, gx + r.x1, ink);
    }
  }
  if (painted_left < painted_right) c.Touch({painted_left, painted_top, painted_right, painted_bottom});
  if (tm.tmUnderlined)
    c.FillRect(
        {run.left, run.top + font.underline_row, run.left + width, run.top + font.underline_row + font.line_thickness},
        ink);
  if (tm.tmStruckOut)
    c.FillRect(
        {run.left, run.top + font.strikeout_row, run.left + width, run.top + font.strikeout_row + font.line_thickness},
        ink);
  return width;
}

void PaintPrefixMark(Canvas& c, const fonts::RealizedFont& font, int x, int top, int width) {
  int row = top + font.underline_row;
  c.FillRect({x, row, x + width, row + 1}, c.SolidInk(c.state().text_color));
}

POINT TextReference(const DeviceContext& dc, int x, int y) {
  if (dc.state.text_align & TA_UPDATECP) {
    x = dc.state.position.x;
    y = dc.state.position.y;
  }
  return POINT{ClampCoordinate(x), ClampCoordinate(y)};
}

int AlignedTop(UINT align, int y, const TEXTMETRIC& metrics) {
  switch (align & TA_BASELINE) {
    case TA_BOTTOM: return y - metrics.tmHeight;
    case TA_BASELINE: return y - metrics.tmAscent;
    default: return y;
  }
}

int AlignedLeft(UINT align, int x, int width) {
  switch (align & TA_CENTER) {
    case TA_RIGHT: return x - width;
    case TA_CENTER: return x - width / 2;
    default: return x;
  }
}

void MovePastText(DeviceContext& dc, int x, int width) {
  const UINT align = dc.state.text_align;
  if (!(align & TA_UPDATECP)) return;
  if ((align & TA_CENTER) == TA_LEFT)
    dc.state.position.x = ClampCoordinate(static_cast<long long>(x) + width);
  else if ((align & TA_CENTER) == TA_RIGHT)
    dc.state.position.x = ClampCoordinate(static_cast<long long>(x) - width);
}

// A printer draws in its device font alone, aligned as the DC asks; the options and widths of
// ExtTextOut that only a raster font could honour are not offered there.
BOOL PrinterTextOut(DeviceContext& d, int x, int y, const char* text, int count) {
  const TEXTMETRIC& tm = d.printer->Metrics();
  const int width = std::clamp(d.printer->TextWidth(text, count), -kCoordinateLimit, kCoordinateLimit);
  const UINT align = d.state.text_align;
  const POINT at = TextReference(d, x, y);
  MovePastText(d, at.x, width);
  POINT o = LogicalToDeviceOffset(d);
  return d.printer->Text(ClampCoordinate(static_cast<long long>(AlignedLeft(align, at.x, width)) + o.x),
                         ClampCoordinate(static_cast<long long>(AlignedTop(align, at.y, tm)) + o.y), text, count,
                         d.state.text_color)
             ? TRUE
             : FALSE;
}

}  // namespace gdi

using namespace gdi;

HFONT CreateFontIndirect(const LOGFONT* logfont) {
  if (!logfont) return 0;
  auto f = std::make_unique<Font>();
  f->logfont = *logfont;
  f->logfont.lfFaceName[LF_FACESIZE - 1] = 0;
  return AddObject(std::move(f));
}

HFONT CreateFont(int height, int width, int escapement, int orientation, int weight, BYTE italic, BYTE underline,
                 BYTE strikeout, BYTE charset, BYTE out_precision, BYTE clip_precision, BYTE quality,
                 BYTE pitch_and_family, LPCSTR face) {
  LOGFONT lf{};
  lf.lfHeight = height;
  lf.lfWidth = width;
  lf.lfEscapement = escapement;
  lf.lfOrientation = orientation;
  lf.lfWeight = weight;
  lf.lfItalic = italic;
  lf.lfUnderline = underline;
  lf.lfStrikeOut = strikeout;
  lf.lfCharSet = charset;
  lf.lfOutPrecision = out_precision;
  lf.lfClipPrecision = clip_precision;
  lf.lfQuality = quality;
  lf.lfPitchAndFamily = pitch_and_family;
  if (face) std::strncpy(lf.lfFaceName, face, LF_FACESIZE - 1);
  return CreateFontIndirect(&lf);
}

BOOL GetTextMetrics(HDC dc, TEXTMETRIC* metrics) {
  DeviceContext* d = FindDC(dc);
  if (!d || !metrics) return FALSE;
  *metrics = d->printer ? d->printer->Metrics() : SelectedFont(*d).metrics;
  return TRUE;
}

int GetTextFace(HDC dc, int size, LPSTR face) {
  DeviceContext* d = FindDC(dc);
  if (!d) return 0;
  const std::string& name = SelectedFont(*d).face_name;
  if (!face) return static_cast<int>(name.size()) + 1;
  if (size <= 0) return 0;
  size_t n = std::min(name.size(), static_cast<size_t>(size - 1));
  std::memcpy(face, name.data(), n);
  face[n] = 0;
  return static_cast<int>(n);
}

int SetTextCharacterExtra(HDC dc, int extra) {
  DeviceContext* d = FindDC(dc);
  if (!d) return 0;
  int previous = d->state.char_extra;
  d->state.char_extra = std::clamp(extra, -1024, 1024);
  return previous;
}

BOOL GetTextExtentPoint(HDC dc, LPCSTR text, int count, SIZE* size) {
  DeviceContext* d = FindDC(dc);
  if (!d || !size || count < 0 || (!text && count > 0)) return FALSE;
  if (d->printer) {
    size->cx = d->printer->TextWidth(text, count) + count * d->state.char_extra;
    size->cy = d->printer->Metrics().tmHeight;
    return TRUE;
  }
  const fonts::RealizedFont& f = SelectedFont(*d);
  size->cx = MeasureText(f, text, count, d->state.char_extra);
  size->cy = f.metrics.tmHeight;
  return TRUE;
}

DWORD GetTextExtent(HDC dc, LPCSTR text, int count) {
  SIZE s;
  if (!GetTextExtentPoint(dc, text, count, &s)) return 0;
  return static_cast<DWORD>(MAKELONG(static_cast<WORD>(std::clamp(s.cx, 0, 0xFFFF)), static_cast<WORD>(s.cy)));
}

BOOL ExtTextOut(HDC dc, int x, int y, UINT options, const RECT* rect, LPCSTR text, UINT count, const int* dx) {
  DeviceContext* d = FindDC(dc);
  if (!d || (!text && count > 0) || count > 0x7FFF) return FALSE;
  if (d->printer) return PrinterTextOut(*d, x, y, text, static_cast<int>(count));
  const fonts::RealizedFont& f = SelectedFont(*d);
  int n = static_cast<int>(count);
  const UINT align = d->state.text_align;
  const POINT at = TextReference(*d, x, y);
  const int top = AlignedTop(align, at.y, f.metrics);
  // A line of text above or below the clipping draws nothing and moves no pen: a repaint of a
  // strip of a long list passes over the other rows here, without measuring them.
  if (!(align & TA_UPDATECP) && !(rect && (options & ETO_OPAQUE)) && TargetSurface(*d)) {
    int first = std::min({0, f.ink_top, f.underline_row, f.strikeout_row});
    int end = std::max({static_cast<int>(f.metrics.tmHeight), f.ink_bottom, f.underline_row + f.line_thickness,
                        f.strikeout_row + f.line_thickness});
    const gfx::Rect& bounds = EffectiveClipBounds(*d);
    const long long row = static_cast<long long>(top) + LogicalToSurfaceOffset(*d).y;
    if (row + end <= bounds.top || row + first >= bounds.bottom) return TRUE;
  }
  int measured = 0;
  if (dx)
    for (int i = 0; i < n; ++i) measured += dx[i];
  else
    measured = MeasureText(f, text, n, d->state.char_extra);
  const int width = std::clamp(measured, -kCoordinateLimit, kCoordinateLimit);
  const int left = AlignedLeft(align, at.x, width);
  MovePastText(*d, at.x, width);

  Canvas c(dc);
  if (!c.ok()) return FALSE;
  POINT o = c.offset();
  if (rect && (options & (ETO_OPAQUE | ETO_CLIPPED))) {
    gfx::Rect r = MovedRect(rect->left, rect->top, rect->right, rect->bottom, o);
    if (options & ETO_OPAQUE) c.FillRect(r, c.SolidInk(d->state.bk_color));
    if (options & ETO_CLIPPED) c.Restrict(r);
  }
  TextRun run;
  run.left = left + o.x;
  run.top = top + o.y;
  run.text = text;
  run.count = n;
  run.extra = d->state.char_extra;
  run.dx = dx;
  run.opaque = d->state.bk_mode == OPAQUE;
  if (!dx && measured == width) run.measured = width;
  PaintText(c, f, run);
  return TRUE;
}

BOOL TextOut(HDC dc, int x, int y, LPCSTR text, int count) {
  if (count < 0) return FALSE;
  return ExtTextOut(dc, x, y, 0, nullptr, text, static_cast<UINT>(count), nullptr);
}

void gdi::PrepareFonts() { fonts::PrepareInBackground(); }
bool gdi::PrepareFontsApart() { return fonts::PrepareApart(); }
void gdi::FinishPreparingFonts() { fonts::FinishPreparation(); }

int EnumFonts(HDC dc, LPCSTR face, FONTENUMPROC proc, LPARAM data) {
  if (dc && !FindDC(dc)) return 0;
  return fonts::Enumerate(face, proc, data);
}
