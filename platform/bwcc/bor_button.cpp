// BorBtn: the library's push button. Behaves as the standard push button; looks chunkier (a
// two-pixel bevel), carries a picture above its word for OK, Cancel, Yes and No, can show three
// bitmaps of the caller's in place of its face, and in BBS_BITMAP style is a message symbol.
#include "bwcc/bwcc_internal.h"
#include "user/user_internal.h"
#include "user/per_window.h"
#include "user/controls/controls.h"
#include "user/dialog_manager.h"

#include <algorithm>
#include <memory>

namespace bwcc {

namespace {

using user::controls::FillSolid;
using user::controls::HorizontalLine;
using user::controls::VerticalLine;

struct Faces {
  HBITMAP normal = 0, pressed = 0, focused = 0;
};

user::PerWindow<Faces>& FaceTable() {
  static user::PerWindow<Faces> faces;
  return faces;
}

Faces* FacesOf(HWND window) { return FaceTable().Get(window); }

void SetFaces(HWND window, const HBITMAP* bits) {
  Faces* faces = FaceTable().Ensure(window);
  if (!faces) return;
  faces->normal = bits[0];
  faces->pressed = bits[1];
  faces->focused = bits[2];
}

void DropFaces(HWND window) { FaceTable().Drop(window); }

bool IsBitmapStyle(HWND window) { return (GetWindowLong(window, GWL_STYLE) & BBS_BITMAP) != 0; }

// A bitmap that is still alive, with its size; false for 0 or a handle deleted meanwhile.
bool BitmapSize(HBITMAP bitmap, SIZE* size) {
  BITMAP info{};
  if (!bitmap || GetObject(bitmap, sizeof info, &info) == 0) return false;
  *size = SIZE{info.bmWidth, info.bmHeight};
  return size->cx > 0 && size->cy > 0;
}

// Draws the bitmap centred in `area` and clipped to it.
bool DrawBitmapCentred(HDC dc, HBITMAP bitmap, const RECT& area) {
  SIZE size;
  if (!BitmapSize(bitmap, &size)) return false;
  HDC memory = CreateCompatibleDC(dc);
  if (!memory) return false;
  HGDIOBJ old = SelectObject(memory, bitmap);
  int x = area.left + (area.right - area.left - size.cx) / 2;
  int y = area.top + (area.bottom - area.top - size.cy) / 2;
  int sx = 0, sy = 0, w = size.cx, h = size.cy;
  if (x < area.left) {
    sx = area.left - x;
    w -= sx;
    x = area.left;
  }
  if (y < area.top) {
    sy = area.top - y;
    h -= sy;
    y = area.top;
  }
  w = std::min(w, static_cast<int>(area.right - x));
  h = std::min(h, static_cast<int>(area.bottom - y));
  bool ok = old && w > 0 && h > 0 && BitBlt(dc, x, y, w, h, memory, sx, sy, SRCCOPY);
  if (old) SelectObject(memory, old);
  DeleteDC(memory);
  return ok;
}

// A disabled face of the caller's: every other pixel goes to the face colour, so it reads as
// greyed whatever the picture.
void Stipple(HDC dc, const RECT& area) {
  COLORREF face = GetSysColor(COLOR_BTNFACE);
  for (int y = area.top; y < area.bottom; ++y)
    for (int x = area.left + ((y - area.top) & 1); x < area.right; x += 2) SetPixel(dc, x, y, face);
}

// The outer frame: black, its corners left out so the button looks rounded; the default button
// gets a second ring. Returns the face inside.
RECT PaintFrame(HDC dc, const RECT& rc, bool is_default) {
  COLORREF frame = GetSysColor(COLOR_WINDOWFRAME);
  int w = rc.right, h = rc.bottom;
  HorizontalLine(dc, 1, w - 1, 0, frame);
  HorizontalLine(dc, 1, w - 1, h - 1, frame);
  VerticalLine(dc, 0, 1, h - 1, frame);
  VerticalLine(dc, w - 1, 1, h - 1, frame);
  int border = 1;
  if (is_default) {
    HorizontalLine(dc, 1, w - 1, 1, frame);
    HorizontalLine(dc, 1, w - 1, h - 2, frame);
    VerticalLine(dc, 1, 1, h - 1, frame);
    VerticalLine(dc, w - 2, 1, h - 1, frame);
    border = 2;
  }
  return RECT{border, border, w - border, h - border};
}

void PaintRaisedFace(HDC dc, const RECT& face, bool pushed) {
  FillSolid(dc, face, GetSysColor(COLOR_BTNFACE));
  COLORREF light = GetSysColor(COLOR_BTNHIGHLIGHT);
  COLORREF shadow = GetSysColor(COLOR_BTNSHADOW);
  if (pushed) {
    // Pressed in: the shadow falls along the top and left, the face has no highlight.
    HorizontalLine(dc, face.left, face.right, face.top, shadow);
    VerticalLine(dc, face.left, face.top, face.bottom, shadow);
    return;
  }
  RECT ring = face;
  for (int i = 0; i < 2; ++i) {
    Bevel(dc, ring, light, shadow);
    InflateRect(&ring, -1, -1);
  }
}

struct Label {
  std::string text;  // with its '&'
  RECT rect{};       // where it stands
  bool any = false;
};

Label MeasureLabel(HDC dc, const std::string& text) {
  Label label;
  label.text = text;
  if (text.empty()) return label;
  RECT calc{0, 0, 0, 0};
  DrawText(dc, text.c_str(), static_cast<int>(text.size()), &calc, DT_CALCRECT | DT_SINGLELINE);
  label.rect = calc;
  label.any = calc.right > calc.left;
  return label;
}

void PlaceAt(RECT* r, int x, int y) { OffsetRect(r, x - r->left, y - r->top); }

void PaintPushButton(HWND window, HDC dc, const RECT& rc) {
  DWORD style = static_cast<DWORD>(GetWindowLong(window, GWL_STYLE));
  bool is_default = (style & 0x0F) == BS_DEFPUSHBUTTON;
  LRESULT state = CallStandardButton(window, BM_GETSTATE, 0, 0);
  bool pushed = (state & BST_PUSHED) != 0;
  bool focused = (state & BST_FOCUS) != 0;
  bool enabled = IsWindowEnabled(window) != 0;
  if (rc.right < 6 || rc.bottom < 6) return;
  RECT face = PaintFrame(dc, rc, is_default);

  if (Faces* faces = FacesOf(window)) {
    HBITMAP chosen = pushed ? faces->pressed : focused ? faces->focused : faces->normal;
    SIZE ignored;
    if (!BitmapSize(chosen, &ignored)) chosen = faces->normal;
    FillSolid(dc, face, GetSysColor(COLOR_BTNFACE));
    if (DrawBitmapCentred(dc, chosen, face)) {
      if (!enabled) Stipple(dc, face);
      return;
    }
  }

  PaintRaisedFace(dc, face, pushed);
  RECT area = face;
  InflateRect(&area, -3, -3);
  if (pushed) OffsetRect(&area, 1, 1);
  int area_w = area.right - area.left, area_h = area.bottom - area.top;

  int id = GetDlgCtrlID(window);
  const char* const* glyph = StandardGlyph(id);
  std::string text = user::controls::WindowTextOf(window);
  if (glyph) text = WordWithMnemonic(StandardWord(id), text.c_str());

  HFONT font = static_cast<HFONT>(CallStandardButton(window, WM_GETFONT, 0, 0));
  user::controls::SelectedFont selected(dc, font);
  SetBkMode(dc, TRANSPARENT);
  SetTextColor(dc, GetSysColor(enabled ? COLOR_BTNTEXT : COLOR_GRAYTEXT));
  Label label = MeasureLabel(dc, text);
  int label_w = label.rect.right - label.rect.left, label_h = label.rect.bottom - label.rect.top;

  SIZE gs = PictureSize(glyph);
  RECT glyph_rect{};
  bool show_glyph = gs.cx > 0;
  bool show_label = label.any;
  if (show_glyph && show_label) {
    // A pixel between picture and word where there is room for it; the word's cell has blank
    // rows above its letters, so the two never touch without it either.
    int gap = area_h >= gs.cy + 1 + label_h ? 1 : 0;
    if (area_h >= gs.cy + gap + label_h) {
      int top = area.top + (area_h - (gs.cy + gap + label_h)) / 2;
      glyph_rect = RECT{0, 0, gs.cx, gs.cy};
      PlaceAt(&glyph_rect, area.left + (area_w - gs.cx) / 2, top);
      PlaceAt(&label.rect, area.left + (area_w - label_w) / 2, top + gs.cy + gap);
    } else if (area_w >= gs.cx + 3 + label_w) {
      int left = area.left + (area_w - (gs.cx + 3 + label_w)) / 2;
      glyph_rect = RECT{0, 0, gs.cx, gs.cy};
      PlaceAt(&glyph_rect, left, area.top + (area_h - gs.cy) / 2);
      PlaceAt(&label.rect, left + gs.cx + 3, area.top + (area_h - label_h) / 2);
    } else {
      show_label = false;  // too small for both: the picture says it alone
    }
  }
  if (show_glyph && !show_label) {
    glyph_rect = RECT{0, 0, gs.cx, gs.cy};
    PlaceAt(&glyph_rect, area.left + (area_w - gs.cx) / 2, area.top + (area_h - gs.cy) / 2);
  }
  if (!show_glyph && show_label)
    PlaceAt(&label.rect, area.left + (area_w - label_w) / 2, area.top + (area_h - label_h) / 2);

  // Nothing may spill onto the bevel or the frame.
  int saved = SaveDC(dc);
  IntersectClipRect(dc, face.left + 2, face.top + 2, face.right - 2, face.bottom - 2);
  if (show_glyph) DrawPicture(dc, glyph_rect.left, glyph_rect.top, glyph, !enabled);
  if (show_label) {
    RECT r = label.rect;
    DrawText(dc, label.text.c_str(), static_cast<int>(label.text.size()), &r, DT_SINGLELINE | DT_LEFT | DT_NOCLIP);
  }
  if (saved) RestoreDC(dc, saved);
  if (focused) {
    RECT focus = show_label ? label.rect : glyph_rect;
    InflateRect(&focus, 2, 1);
    RECT limit = face;
    InflateRect(&limit, -2, -2);
    RECT clipped;
    if ((show_label || show_glyph) && IntersectRect(&clipped, &focus, &limit)) DrawFocusRect(dc, &clipped);
  }
}

// BBS_BITMAP: the symbol for its id, or the caller's normal bitmap, on the dialog's face.
void PaintSymbol(HWND window, HDC dc, const RECT& rc) {
  bool enabled = IsWindowEnabled(window) != 0;
  const char* const* symbol = SymbolPicture(GetDlgCtrlID(window));
  if (symbol) {
    SIZE s = PictureSize(symbol);
    DrawPicture(dc, (rc.right - s.cx) / 2, (rc.bottom - s.cy) / 2, symbol, !enabled);
    return;
  }
  if (Faces* faces = FacesOf(window)) DrawBitmapCentred(dc, faces->normal, rc);
}

void Paint(HWND window) {
  user::controls::ControlPaint paint(window);
  if (!paint) return;
  paint.FillBackground(CTLCOLOR_BTN);  // what the frame's rounded corners leave out
  if (IsBitmapStyle(window))
    PaintSymbol(window, paint.dc(), paint.client());
  else
    PaintPushButton(window, paint.dc(), paint.client());
}

LRESULT ButtonProc(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
  switch (message) {
    case WM_NCCREATE: {
      // Only the push types make sense here; a template that says otherwise gets a push button.
      LONG style = GetWindowLong(window, GWL_STYLE);
      if ((style & 0x0F) != BS_PUSHBUTTON && (style & 0x0F) != BS_DEFPUSHBUTTON)
        SetWindowLong(window, GWL_STYLE, (style & ~0x0FL) | BS_PUSHBUTTON);
      break;
    }
    case WM_NCDESTROY: DropFaces(window); break;
    case WM_PAINT: Paint(window); return 0;
    case BBM_SETBITS: {
      const HBITMAP* bits = reinterpret_cast<const HBITMAP*>(lparam);
      if (!bits) return FALSE;
      SetFaces(window, bits);
      InvalidateRect(window, nullptr, FALSE);
      return TRUE;
    }
    default: break;
  }
  if (IsBitmapStyle(window)) {
    // A picture, not a button: no focus, no clicks, no default-button role.
    switch (message) {
      case WM_GETDLGCODE: return DLGC_STATIC;
      case WM_NCHITTEST: return HTTRANSPARENT;
      case WM_LBUTTONDOWN:
      case WM_LBUTTONDBLCLK:
      case WM_LBUTTONUP:
      case WM_MOUSEMOVE:
      case WM_KEYDOWN:
      case WM_KEYUP:
      case BM_SETSTATE:
      case BM_SETSTYLE: return 0;
      case WM_SETFOCUS: {
        // Nothing here takes the focus: pass it on as the dialog manager would.
        HWND parent = GetParent(window);
        HWND next = parent ? GetNextDlgTabItem(parent, window, FALSE) : 0;
        if (next && next != window) SetFocus(next);
        return 0;
      }
      default: break;
    }
  }
  return CallStandardButton(window, message, wparam, lparam);
}

}  // namespace

void RegisterButtonClass() { user::RegisterPlatformClass(BUTTON_CLASS, ButtonProc, 0, IDC_ARROW, 0); }

}  // namespace bwcc
