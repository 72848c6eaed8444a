// What the standard controls share: their fonts and colours, notifications and small drawing
// helpers.
#include "kernel/ansi_chars.h"
#include "user/controls/controls.h"
#include "user/user_internal.h"

#include <vector>

namespace user::controls {

// Gives the controls their drawing contexts, colours, text and parent notifications. ControlPaint
// and FontMeasure tie a device context to an object's lifetime, and SelectedFont remembers the
// font it replaced so that it can be put back. ControlColors asks the parent first and falls back
// to the system colours; the line helpers all end in FillSolid.
HFONT FontOrSystem(HFONT font) { return font ? font : static_cast<HFONT>(GetStockObject(SYSTEM_FONT)); }

SelectedFont::SelectedFont(HDC dc, HFONT font) : dc_(dc), old_(dc ? SelectObject(dc, FontOrSystem(font)) : 0) {}

void SelectedFont::Restore() {
  if (old_) SelectObject(dc_, old_);
  // Makes a second Restore do nothing.
  old_ = 0;
}

ControlPaint::ControlPaint(HWND window) : window_(window), dc_(BeginPaint(window, &ps_)) {
  if (dc_) GetClientRect(window, &client_);
}

ControlPaint::~ControlPaint() {
  if (dc_) EndPaint(window_, &ps_);
}

void ControlPaint::FillBackground(int ctlcolor_type) {
  HBRUSH brush = ControlColors(window_, dc_, ctlcolor_type);
  FillRect(dc_, &client_, brush);
}

FontMeasure::FontMeasure(HWND window, HFONT font) : window_(window), dc_(GetDC(window)), font_(dc_, font) {
  if (dc_) GetTextMetrics(dc_, &metrics_);
}

FontMeasure::~FontMeasure() {
  // Members are destroyed after this body, so the old font must be put back here, while the device
  // context is still held.
  font_.Restore();
  if (dc_) ReleaseDC(window_, dc_);
}

HBRUSH ControlColors(HWND control, HDC dc, int type) {
  HWND parent = GetParent(control);
  if (parent) {
    LRESULT brush = SendMessage(parent, WM_CTLCOLOR, dc, MAKELPARAM(control, type));
    // A parent that answers 0 has chosen nothing, and its colours are overwritten by the defaults
    // below. The brush stays with whoever supplied it; callers must not delete it.
    if (brush) return static_cast<HBRUSH>(brush);
  }
  SetTextColor(dc, GetSysColor(COLOR_WINDOWTEXT));
  SetBkColor(dc, GetSysColor(COLOR_WINDOW));
  return SysColorBrush(COLOR_WINDOW);
}

void NotifyParent(HWND control, WORD code) {
  HWND parent = GetParent(control);
  if (!parent) return;
  SendMessage(parent, WM_COMMAND, static_cast<WPARAM>(GetDlgCtrlID(control)), MAKELPARAM(control, code));
}

void FillSolid(HDC dc, const RECT& rect, COLORREF color) {
  // Keeps empty or inverted rectangles, such as a line whose end lies before its start, from being
  // drawn.
  if (rect.right <= rect.left || rect.bottom <= rect.top) return;
  HBRUSH brush = CreateSolidBrush(color);
  if (!brush) return;
  FillRect(dc, &rect, brush);
  DeleteObject(brush);
}

void HorizontalLine(HDC dc, int x0, int x1, int y, COLORREF color) { FillSolid(dc, RECT{x0, y, x1, y + 1}, color); }

void VerticalLine(HDC dc, int x, int y0, int y1, COLORREF color) { FillSolid(dc, RECT{x, y0, x + 1, y1}, color); }

void PaintPattern(HDC dc, int x, int y, const char* const* rows, int row_count, const char* chars,
                  const COLORREF* colors) {
  for (int r = 0; r < row_count; ++r) {
    const char* row = rows[r];
    for (int c = 0; row[c]; ++c) {
      for (int k = 0; chars[k]; ++k) {
        // A character missing from chars leaves its pixel untouched, which is how the "." in a
        // pattern stays transparent.
        if (chars[k] == row[c]) {
          SetPixel(dc, x + c, y + r, colors[k]);
          break;
        }
      }
    }
  }
}

std::string WindowTextOf(HWND window) {
  int length = GetWindowTextLength(window);
  if (length <= 0) return std::string();
  // One byte more than the text, for the terminating zero that GetWindowText writes.
  std::vector<char> buffer(static_cast<size_t>(length) + 1, 0);
  int got = GetWindowText(window, buffer.data(), length + 1);
  if (got < 0) got = 0;
  if (got > length) got = length;
  return std::string(buffer.data(), static_cast<size_t>(got));
}

unsigned char MnemonicOf(const char* text) {
  if (!text) return 0;
  for (const char* p = text; *p; ++p) {
    if (*p != '&') continue;
    if (p[1] == '&') {
      ++p;  // "&&" is a literal ampersand
      continue;
    }
    if (!p[1]) return 0;
    // "Save && E&xit" gives 'X': the pair is skipped and the next single ampersand decides. A lone
    // ampersand at the end gives 0.
    return kernel::AnsiToUpperChar(static_cast<unsigned char>(p[1]));
  }
  return 0;
}

}  // namespace user::controls
