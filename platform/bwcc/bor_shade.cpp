// BorShade: decoration of the dialog's face, never addressed and never clicked. A recessed frame
// (a groove around a group of controls) or a dip line pressed into the face, and the same raised
// out of it.
//
// A frame covers the controls it surrounds, and a window hides whatever lies below it, so every
// shade is kept at the bottom of its siblings: below them it shows only where no control stands.
// That also makes a control that shares its id with a shade the one that GetDlgItem finds.
#include "bwcc/bwcc_internal.h"
#include "user/user_internal.h"
#include "user/controls/controls.h"

#include <vector>

namespace bwcc {

namespace {

int ShadeStyle(HWND window) { return static_cast<int>(GetWindowLong(window, GWL_STYLE) & BSS_STYLEMASK); }

// Two pixels: the first line in `first`, the one below (or right of) it in `second`.
void PaintLine(HDC dc, const RECT& rc, bool horizontal, COLORREF first, COLORREF second) {
  if (horizontal) {
    int y = (rc.bottom - 2) / 2;
    if (y < 0) y = 0;
    user::controls::HorizontalLine(dc, 0, rc.right, y, first);
    user::controls::HorizontalLine(dc, 0, rc.right, y + 1, second);
  } else {
    int x = (rc.right - 2) / 2;
    if (x < 0) x = 0;
    user::controls::VerticalLine(dc, x, 0, rc.bottom, first);
    user::controls::VerticalLine(dc, x + 1, 0, rc.bottom, second);
  }
}

// A recessed frame: the shadow along the top and left, the highlight along the bottom and right,
// so the face inside looks sunk below the rest. Raised, the two swap.
void PaintFrame(HDC dc, const RECT& rc, bool raised) {
  COLORREF light = GetSysColor(COLOR_BTNHIGHLIGHT);
  COLORREF shadow = GetSysColor(COLOR_BTNSHADOW);
  if (raised)
    Bevel(dc, rc, light, shadow);
  else
    Bevel(dc, rc, shadow, light);
}

void Paint(HWND window) {
  user::controls::ControlPaint paint(window);
  if (!paint) return;
  paint.FillBackground(CTLCOLOR_STATIC);
  HDC dc = paint.dc();
  const RECT rc = paint.client();
  COLORREF light = GetSysColor(COLOR_BTNHIGHLIGHT);
  COLORREF shadow = GetSysColor(COLOR_BTNSHADOW);
  switch (ShadeStyle(window)) {
    case BSS_GROUP: PaintFrame(dc, rc, false); break;
    case BSS_RGROUP: PaintFrame(dc, rc, true); break;
    case BSS_HDIP: PaintLine(dc, rc, true, shadow, light); break;
    case BSS_VDIP: PaintLine(dc, rc, false, shadow, light); break;
    case BSS_HBUMP: PaintLine(dc, rc, true, light, shadow); break;
    case BSS_VBUMP: PaintLine(dc, rc, false, light, shadow); break;
    default: break;  // an unknown style shows the face only
  }
}

LRESULT ShadeProc(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
  switch (message) {
    case WM_NCHITTEST: return HTTRANSPARENT;
    case WM_GETDLGCODE: return DLGC_STATIC;
    case WM_ERASEBKGND: return 1;  // the paint fills every pixel
    case WM_PAINT: Paint(window); return 0;
    case WM_ENABLE: return 0;
    default: break;
  }
  return DefWindowProc(window, message, wparam, lparam);
}

}  // namespace

bool IsShade(HWND window) {
  char name[16];
  return GetClassName(window, name, sizeof name) > 0 && lstrcmpi(name, SHADE_CLASS) == 0;
}

void SinkShades(HWND parent) {
  // Collect first: moving a window changes the sibling walk.
  std::vector<HWND> shades;
  bool misplaced = false;  // a control lies below a shade
  for (HWND w = GetWindow(parent, GW_CHILD); w; w = GetWindow(w, GW_HWNDNEXT)) {
    if (IsShade(w))
      shades.push_back(w);
    else if (!shades.empty())
      misplaced = true;
  }
  if (!misplaced) return;
  // Top first, so the shades keep their order among themselves.
  for (HWND shade : shades) SetWindowPos(shade, HWND_BOTTOM, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
}

void RegisterShadeClass() { user::RegisterPlatformClass(SHADE_CLASS, ShadeProc, 0, IDC_ARROW, 0); }

}  // namespace bwcc
