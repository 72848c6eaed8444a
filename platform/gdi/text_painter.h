// Measuring and painting single-byte text in a DC's font; shared by the text calls.
#pragma once
#include "gdi/canvas.h"
#include "gdi/font_catalog.h"

namespace gdi {

// The font selected into a DC (the system font when the selection is gone).
const fonts::RealizedFont& SelectedFont(DeviceContext& dc);

// Width of count bytes of text, each followed by extra pixels.
int MeasureText(const fonts::RealizedFont& font, const char* text, int count, int extra);

// The DC's text alignment (SetTextAlign), as every text call applies it. The reference point is
// (x, y), or the current position with TA_UPDATECP; kept inside the coordinate range.
POINT TextReference(const DeviceContext& dc, int x, int y);
// The top of the character cell: at the reference y (TA_TOP), its baseline there (TA_BASELINE),
// or its bottom (TA_BOTTOM).
int AlignedTop(UINT align, int y, const TEXTMETRIC& metrics);
// The left end of a line `width` wide: at the reference x (TA_LEFT), centred on it (TA_CENTER),
// or ending there (TA_RIGHT).
int AlignedLeft(UINT align, int x, int width);
// With TA_UPDATECP the current position moves past the text: to its right end when it is
// left-aligned, to its left end when right-aligned; centred text leaves it where it was.
void MovePastText(DeviceContext& dc, int x, int width);

struct TextRun {
  int left = 0;  // surface coordinates: the pen's start and the top of the cell
  int top = 0;
  const char* text = nullptr;
  int count = 0;
  int extra = 0;            // pixels after each character
  const int* dx = nullptr;  // per-character advances instead of the font's
  bool opaque = false;      // fill the cell behind the text with the background colour
  int measured = -1;        // the width from MeasureText, when the caller has it already
};

// Paints the run in the DC's text colour (and background colour when opaque), with the font's
// underline and strike-out. Returns the run's width.
int PaintText(Canvas& canvas, const fonts::RealizedFont& font, const TextRun& run);
// TextOut and ExtTextOut on a printer context.
BOOL PrinterTextOut(DeviceContext& dc, int x, int y, const char* text, int count);

// Underlines one character cell [x, x + width) as a prefix mark: surface coordinates.
void PaintPrefixMark(Canvas& canvas, const fonts::RealizedFont& font, int x, int top, int width);

}  // namespace gdi
