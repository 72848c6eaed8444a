// Text laid out for the window side: DrawText (lines, word breaks, alignment, tabs, '&' prefixes),
// tabbed text, and grayed text.
#include "gdi/gdi_internal.h"
#include "gdi/text_painter.h"
#include "win16_user.h"

#include <algorithm>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

namespace gdi {
namespace {

// Where tabs stop: either every `every` pixels, or at the given positions and then every `every`
// pixels past the last; all measured from origin.
struct TabStops {
  int origin = 0;
  int every = 64;
  const int* positions = nullptr;
  int count = 0;
  // Takes the first listed stop strictly past x, so the positions are expected in rising order,
  // and text that ends exactly on a stop moves on to the next one.
  int Next(int x) const {
    for (int i = 0; i < count; ++i)
      if (origin + positions[i] > x) return origin + positions[i];
    // The even grid is counted from origin. With origin 10, every 64 and x 74, from is 64 and the
    // result is 10 + (1 + 1) * 64 = 138. The division needs every to be at least 1, which the code
    // that fills it ensures.
    int from = x - origin;
    return origin + (from / every + 1) * every;
  }
};

// Walks text from x, calling piece(x, start, count) for each run between tabs and
// gap(from, to) for the room a tab takes. Returns the x after the last character.
int WalkTabs(const fonts::RealizedFont& font, const char* text, int count, int extra, int x, const TabStops* tabs,
             const std::function<void(int, int, int)>& piece, const std::function<void(int, int)>& gap) {
  int start = 0;
  // The extra pass at i == count flushes the last piece; text[count] itself is never read, because
  // each access first checks i < count.
  for (int i = 0; i <= count; ++i) {
    // Without tab stops a tab character stays in its piece and is measured and drawn like any
    // other character.
    bool tab = i < count && tabs && text[i] == '\t';
    if (i < count && !tab) continue;
    if (i > start) {
      if (piece) piece(x, start, i - start);
      x += MeasureText(font, text + start, i - start, extra);
    }
    if (tab) {
      // The stop depends on the running x, so a walk gives the same widths again only if x and the
      // stops' origin are shifted by the same amount.
      int to = tabs->Next(x);
      if (gap) gap(x, to);
      x = to;
    }
    start = i + 1;
  }
  return x;
}

// One line with its prefixes already removed; marks are indexes into text as it is here, not into
// the caller's string.
struct Line {
  std::string text;
  std::vector<int> marks;  // characters underlined by an '&' before them
};

// Takes the '&' prefixes out of a line: "&File" shows "File" with F underlined, "&&" shows "&".
Line TakePrefixes(const char* text, int count, bool prefixes) {
  Line line;
  for (int i = 0; i < count; ++i) {
    char c = text[i];
    if (prefixes && c == '&') {
      if (i + 1 < count && text[i + 1] == '&') {
        line.text += '&';
        ++i;
      } else if (i + 1 < count) {
        // The mark is the index that the next character will get: for "&File" text is still empty,
        // so 0 is stored and F lands there. An '&' at the very end marks nothing and is dropped.
        line.marks.push_back(static_cast<int>(line.text.size()));
      }
      continue;
    }
    line.text += c;
  }
  return line;
}

// Measures from x = 0, so the stops must still have origin 0 when this is called.
int LineWidth(const fonts::RealizedFont& font, const Line& line, int extra, const TabStops* tabs) {
  return WalkTabs(font, line.text.data(), static_cast<int>(line.text.size()), extra, 0, tabs, nullptr, nullptr);
}

// Splits a line at blanks so that each part fits in width; a word wider than width is broken
// after its last character that fits (at least one a line), so that none of it is cut off.
std::vector<Line> BreakWords(const fonts::RealizedFont& font, const Line& line, int width, int extra,
                             const TabStops* tabs) {
  std::vector<Line> out;
  const std::string& s = line.text;
  size_t begin = 0;
  // The second condition lets an empty line through once, so that it still yields one empty part
  // and keeps its height.
  while (begin < s.size() || out.empty()) {
    // fit is the end of the last word accepted for this part; npos means that none has been
    // accepted yet.
    size_t end = begin, fit = std::string::npos;
    while (end < s.size()) {
      size_t word_end = end;
      while (word_end < s.size() && s[word_end] == ' ') ++word_end;
      while (word_end < s.size() && s[word_end] != ' ') ++word_end;
      // A word is taken together with the blanks before it, and the whole candidate is measured
      // from begin, since a tab's width depends on what precedes it.
      Line candidate{s.substr(begin, word_end - begin), {}};
      // The first word is accepted whatever its width; otherwise a word that is too wide would
      // leave the part empty and the loop would not advance.
      if (fit != std::string::npos && LineWidth(font, candidate, extra, tabs) > width) break;
      fit = word_end;
      end = word_end;
    }
    // Reached with npos only for empty text, where the inner loop did not run.
    if (fit == std::string::npos) fit = s.size();
    if (fit - begin > 1 && LineWidth(font, Line{s.substr(begin, fit - begin), {}}, extra, tabs) > width) {
      // Grows the cut while one more character still fits. With 8-pixel characters and width 50,
      // six take 48 and seven take 56, so the cut ends after six. Starting at one character
      // guarantees progress even when width is zero or negative.
      size_t cut = begin + 1;
      while (cut < fit && LineWidth(font, Line{s.substr(begin, cut + 1 - begin), {}}, extra, tabs) <= width) ++cut;
      fit = cut;
    }
    Line part{s.substr(begin, fit - begin), {}};
    // Marks are moved to the part's own start: a mark at 7 in a part that begins at 6 becomes 1.
    for (int m : line.marks)
      if (m >= static_cast<int>(begin) && m < static_cast<int>(fit)) part.marks.push_back(m - static_cast<int>(begin));
    while (!part.text.empty() && part.text.back() == ' ') part.text.pop_back();  // blanks at a break take no room
    out.push_back(std::move(part));
    // Blanks after the break are skipped, so the next part starts with a word and trailing blanks
    // do not open another line.
    begin = fit;
    while (begin < s.size() && s[begin] == ' ') ++begin;
    if (begin >= s.size()) break;
  }
  return out;
}

// Paints with the same walk that measures, so pieces land where the measured widths say they do.
void PaintPieces(Canvas& c, const fonts::RealizedFont& font, const char* text, int count, int x, int top, int extra,
                 const TabStops* tabs, bool opaque) {
  Ink bk = c.SolidInk(c.state().bk_color);
  WalkTabs(
      font, text, count, extra, x, tabs,
      [&](int px, int start, int n) {
        TextRun run;
        run.left = px;
        run.top = top;
        run.text = text + start;
        run.count = n;
        run.extra = extra;
        run.opaque = opaque;
        PaintText(c, font, run);
      },
      [&](int from, int to) {
        // No glyph cell covers a tab's room, so opaque text has to fill it here to give an
        // unbroken background.
        if (opaque) c.FillRect({from, top, to, top + font.metrics.tmHeight}, bk);
      });
}

}  // namespace
}  // namespace gdi

using namespace gdi;

int DrawText(HDC dc, LPCSTR text, int count, RECT* rect, UINT format) {
  DeviceContext* d = FindDC(dc);
  if (!d || !rect || !text) return 0;
  // A negative count means that the text ends at its null character.
  if (count < 0) count = static_cast<int>(std::strlen(text));
  const fonts::RealizedFont& font = SelectedFont(*d);
  const TEXTMETRIC& tm = font.metrics;
  int tab_chars = 8;
  if (format & DT_TABSTOP) {
    // A tab size of 4 in the high byte gives stops four characters apart, and 0 counts as 1. Flags
    // that live in that byte, such as DT_CALCRECT and DT_NOCLIP, therefore have no effect together
    // with DT_TABSTOP.
    tab_chars = std::max(1, static_cast<int>((format >> 8) & 0xFF));
    format &= 0xFF;  // the high byte held the tab size, not flags
  }
  int extra = d->state.char_extra;
  TabStops stops;
  stops.every = std::max(1, tab_chars * tm.tmAveCharWidth);
  // tabs points at stops itself, so the origin set later for each painted line is seen through it.
  const TabStops* tabs = (format & DT_EXPANDTABS) ? &stops : nullptr;
  bool prefixes = !(format & DT_NOPREFIX);
  int line_height = tm.tmHeight + ((format & DT_EXTERNALLEADING) ? tm.tmExternalLeading : 0);
  RECT box = {ClampCoordinate(rect->left), ClampCoordinate(rect->top), ClampCoordinate(rect->right),
              ClampCoordinate(rect->bottom)};
  int box_width = box.right - box.left;

  std::vector<Line> lines;
  // A single line is not split: carriage returns and line feeds stay in it as ordinary characters.
  if (format & DT_SINGLELINE) {
    lines.push_back(TakePrefixes(text, count, prefixes));
  } else {
    int start = 0;
    for (;;) {
      int end = start;
      while (end < count && text[end] != '\r' && text[end] != '\n') ++end;
      Line line = TakePrefixes(text + start, end - start, prefixes);
      if (format & DT_WORDBREAK) {
        for (Line& part : BreakWords(font, line, box_width, extra, tabs)) lines.push_back(std::move(part));
      } else {
        lines.push_back(std::move(line));
      }
      if (end >= count) break;
      // A carriage return followed by a line feed is one break; either of them alone is a break
      // too.
      if (text[end] == '\r' && end + 1 < count && text[end + 1] == '\n') ++end;
      start = end + 1;
      if (start >= count) break;  // a closing line break opens no empty line
    }
  }

  int height = line_height * static_cast<int>(lines.size());
  int top = box.top;
  if (format & DT_SINGLELINE) {
    if (format & DT_VCENTER)
      top = box.top + (box.bottom - box.top - line_height) / 2;
    else if (format & DT_BOTTOM)
      top = box.bottom - line_height;
  }
  std::vector<int> widths;
  int widest = 0;
  for (const Line& line : lines) {
    widths.push_back(LineWidth(font, line, extra, tabs));
    widest = std::max(widest, widths.back());
  }

  if (format & DT_CALCRECT) {
    // Text broken into several lines keeps the caller's width, because the breaks were chosen for
    // it; otherwise the right edge moves to the widest line. Left and top are not written.
    if (lines.size() <= 1 || !(format & DT_WORDBREAK)) rect->right = box.left + widest;
    rect->bottom = box.top + height;
    return height;
  }

  Canvas c(dc);
  // The height is still returned when there is nothing to draw on.
  if (!c.ok()) return height;
  POINT o = c.offset();
  if (!(format & DT_NOCLIP)) c.Restrict(MovedRect(box.left, box.top, box.right, box.bottom, o));
  bool opaque = d->state.bk_mode == OPAQUE;
  for (size_t i = 0; i < lines.size(); ++i) {
    const Line& line = lines[i];
    int x = box.left;
    if (format & DT_CENTER)
      x = box.left + (box_width - widths[i]) / 2;
    else if (format & DT_RIGHT)
      x = box.right - widths[i];
    int y = top + static_cast<int>(i) * line_height;
    int sx = x + o.x, sy = y + o.y;
    // The stops start at the line's own left edge on the surface, matching the measurement from 0;
    // otherwise centred or right-aligned lines with tabs would not have their measured width.
    stops.origin = sx;
    PaintPieces(c, font, line.text.data(), static_cast<int>(line.text.size()), sx, sy, extra, tabs, opaque);
    for (int m : line.marks) {
      // BreakWords strips blanks at the end of a part but keeps their marks, so a mark may point
      // past the text.
      if (m >= static_cast<int>(line.text.size())) continue;
      int before = WalkTabs(font, line.text.data(), m, extra, sx, tabs, nullptr, nullptr);
      int w = font.advance(static_cast<unsigned char>(line.text[static_cast<size_t>(m)]));
      PaintPrefixMark(c, font, before, sy, w);
    }
  }
  return height;
}

namespace {

// A single positive value sets an even spacing, several values are a list of positions, and
// anything else leaves stops every eight average characters. The list is not copied, so the
// caller's array must outlive the result.
TabStops MakeStops(const fonts::RealizedFont& font, int tab_count, const int* tabs, int origin) {
  TabStops stops;
  stops.origin = origin;
  stops.every = std::max(1, 8 * font.metrics.tmAveCharWidth);
  if (tabs && tab_count == 1 && tabs[0] > 0) {
    stops.every = tabs[0];
  } else if (tabs && tab_count > 1) {
    stops.positions = tabs;
    stops.count = tab_count;
  }
  return stops;
}

}  // namespace

LONG TabbedTextOut(HDC dc, int x, int y, LPCSTR text, int count, int tab_count, const int* tabs, int origin) {
  DeviceContext* d = FindDC(dc);
  // Null text is accepted when count is 0.
  if (!d || count < 0 || (!text && count > 0)) return 0;
  const fonts::RealizedFont& font = SelectedFont(*d);
  const UINT align = d->state.text_align;
  const POINT at = TextReference(*d, x, y);
  origin = ClampCoordinate(origin);
  const int top = AlignedTop(align, at.y, font.metrics);
  // The line is laid out from the reference point, then moved as a whole, its tab stops with it.
  TabStops logical = MakeStops(font, tab_count, tabs, origin);
  const int width =
      std::clamp(WalkTabs(font, text, count, d->state.char_extra, at.x, &logical, nullptr, nullptr) - at.x,
                 -kCoordinateLimit, kCoordinateLimit);
  const int left = AlignedLeft(align, at.x, width);
  // The position is updated before the canvas is checked, so it happens even when nothing can be
  // drawn.
  MovePastText(*d, at.x, width);
  // The width goes in the low word and the height in the high word: 100 by 16 gives 0x00100064.
  LONG extent = MAKELONG(static_cast<WORD>(std::clamp(width, 0, 0xFFFF)), static_cast<WORD>(font.metrics.tmHeight));

  Canvas c(dc);
  if (!c.ok()) return extent;
  POINT o = c.offset();
  // The origin gets the same shift as the text. If at.x is 100, left is 40 and the offset is 5,
  // text moves from 100 to 45 and an origin of 100 also becomes 45, so each tab keeps its measured
  // room. The sum is made in long long so that it cannot overflow before it is clamped.
  TabStops stops =
      MakeStops(font, tab_count, tabs, ClampCoordinate(static_cast<long long>(origin) + (left - at.x) + o.x));
  PaintPieces(c, font, text, count, left + o.x, top + o.y, d->state.char_extra, &stops, d->state.bk_mode == OPAQUE);
  return extent;
}

DWORD GetTabbedTextExtent(HDC dc, LPCSTR text, int count, int tab_count, const int* tabs) {
  DeviceContext* d = FindDC(dc);
  if (!d || count < 0 || (!text && count > 0)) return 0;
  const fonts::RealizedFont& font = SelectedFont(*d);
  TabStops stops = MakeStops(font, tab_count, tabs, 0);
  int width = WalkTabs(font, text, count, d->state.char_extra, 0, &stops, nullptr, nullptr);
  return static_cast<DWORD>(
      MAKELONG(static_cast<WORD>(std::clamp(width, 0, 0xFFFF)), static_cast<WORD>(font.metrics.tmHeight)));
}

// Grayed text: the text is drawn into a monochrome bitmap (by the caller's procedure, or as plain
// text), and every other of its pixels is painted with the brush.
BOOL GrayString(HDC dc, HBRUSH brush, void* output_proc, LPARAM data, int count, int x, int y, int w, int h) {
  using OutputProc = BOOL (*)(HDC, LPARAM, int);
  DeviceContext* d = FindDC(dc);
  if (!d) return FALSE;
  auto proc = reinterpret_cast<OutputProc>(output_proc);
  // data is the text only when there is no procedure; otherwise it is passed through untouched.
  const char* text = reinterpret_cast<const char*>(data);
  if (!proc) {
    if (!text) return FALSE;
    if (count <= 0) count = static_cast<int>(std::strlen(text));
    if (w == 0 || h == 0) {
      SIZE size;
      GetTextExtentPoint(dc, text, count, &size);
      if (w == 0) w = size.cx;
      if (h == 0) h = size.cy;
    }
  }
  // Without a procedure an empty area counts as success with nothing to draw. A procedure must
  // come with a size, since its output cannot be measured here.
  if (w <= 0 || h <= 0) return proc ? FALSE : TRUE;
  if (w > 8192 || h > 8192) return FALSE;
  x = ClampCoordinate(x);
  y = ClampCoordinate(y);

  HDC mem = CreateCompatibleDC(dc);
  HBITMAP mask = CreateBitmap(w, h, 1, 1, nullptr);
  if (!mem || !mask) {
    if (mem) DeleteDC(mem);
    if (mask) DeleteObject(mask);
    return FALSE;
  }
  HBITMAP old_bitmap = static_cast<HBITMAP>(SelectObject(mem, mask));
  RECT all{0, 0, w, h};
  // White ground and black text make every 0 pixel of the mask a pixel of ink.
  FillRect(mem, &all, StockObject(WHITE_BRUSH));
  HFONT old_font = static_cast<HFONT>(SelectObject(mem, d->state.font));
  SetTextColor(mem, RGB(0, 0, 0));
  SetBkMode(mem, TRANSPARENT);
  BOOL drawn = proc ? proc(mem, data, count) : TextOut(mem, 0, 0, text, count);
  if (drawn) {
    Canvas c(dc);
    if (c.ok()) {
      Ink ink;
      // A handle that gives no brush ink falls back to the text colour of the target.
      if (!c.BrushInk(brush, ink)) ink = c.SolidInk(d->state.text_color);
      POINT o = c.offset();
      const gfx::Surface& bits = *BitmapSurface(mask);
      for (int row = 0; row < h; ++row) {
        int sy = y + o.y + row;
        for (int col = 0; col < w; ++col) {
          int sx = x + o.x + col;
          // The checkerboard follows surface coordinates, not the text's corner, so neighbouring
          // grayed strings share one pattern: (10, 4) may be painted, (11, 4) is left alone.
          if (bits.get(col, row) != 0 || ((sx + sy) & 1)) continue;
          c.Plot(sx, sy, ink.at(sx, sy));
        }
      }
    }
  }
  SelectObject(mem, old_font);
  // The mask has to leave the memory DC before it is deleted, because DeleteObject refuses a
  // bitmap that is still selected.
  SelectObject(mem, old_bitmap);
  DeleteDC(mem);
  DeleteObject(mask);
  return drawn ? TRUE : FALSE;
}
