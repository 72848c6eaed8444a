// The standard controls: static, button, edit and list box. Each kind keeps its state per window
// (user::PerWindow), so that a stale window handle finds nothing.
#pragma once
#include "user/per_window.h"
#include "win16.h"

#include <memory>
#include <string>

namespace user::controls {

inline constexpr char kButtonClass[] = "button";
inline constexpr char kEditClass[] = "edit";
inline constexpr char kStaticClass[] = "static";
inline constexpr char kListBoxClass[] = "listbox";

void RegisterButtonClass();
void RegisterEditClass();
void RegisterStaticClass();
void RegisterListBoxClass();

// ---- Shared by the controls ----

// The font to draw with: the one set by WM_SETFONT, else the system font.
HFONT FontOrSystem(HFONT font);

// A control's font (FontOrSystem) selected into a DC until Restore or the end of this object.
class SelectedFont {
 public:
  SelectedFont(HDC dc, HFONT font);
  ~SelectedFont() { Restore(); }
  SelectedFont(const SelectedFont&) = delete;
  SelectedFont& operator=(const SelectedFont&) = delete;
  void Restore();

 private:
  HDC dc_;
  HGDIOBJ old_;
};

// A control's painting: BeginPaint and EndPaint around it, and its client rectangle. Painting
// goes on only when the DC came: `if (!paint) return;`.
class ControlPaint {
 public:
  explicit ControlPaint(HWND window);
  ~ControlPaint();
  ControlPaint(const ControlPaint&) = delete;
  ControlPaint& operator=(const ControlPaint&) = delete;
  explicit operator bool() const { return dc_ != 0; }
  HDC dc() const { return dc_; }
  RECT client() const { return client_; }
  // Fills the client area with the brush the parent gives (ControlColors), which the DC's
  // colours then go with.
  void FillBackground(int ctlcolor_type);

 private:
  HWND window_;
  PAINTSTRUCT ps_{};
  HDC dc_;
  RECT client_{};
};

// The metrics of a control's font, and a DC of the control's window with that font selected
// for more measuring while this lives; measured() is false when no DC came.
class FontMeasure {
 public:
  FontMeasure(HWND window, HFONT font);
  ~FontMeasure();
  FontMeasure(const FontMeasure&) = delete;
  FontMeasure& operator=(const FontMeasure&) = delete;
  bool measured() const { return dc_ != 0; }
  HDC dc() const { return dc_; }
  const TEXTMETRIC& metrics() const { return metrics_; }

 private:
  HWND window_;
  HDC dc_;
  SelectedFont font_;
  TEXTMETRIC metrics_{};
};
// Asks the parent for the control's colours (WM_CTLCOLOR); sets the DC's text and background
// colours and returns the brush to fill with. Falls back to the window colours.
HBRUSH ControlColors(HWND control, HDC dc, int type);
// WM_COMMAND to the parent: the control's id, and (control, code) in lParam.
void NotifyParent(HWND control, WORD code);
// A rectangle in one colour, without keeping a brush.
void FillSolid(HDC dc, const RECT& rect, COLORREF color);
void HorizontalLine(HDC dc, int x0, int x1, int y, COLORREF color);  // x1 excluded
void VerticalLine(HDC dc, int x, int y0, int y1, COLORREF color);    // y1 excluded
// A picture of ASCII rows: each character found in `chars` is painted in the matching colour
// of `colors`; others are left alone.
void PaintPattern(HDC dc, int x, int y, const char* const* rows, int row_count, const char* chars,
                  const COLORREF* colors);
// The text of a window as a string (Windows-1252).
std::string WindowTextOf(HWND window);
// The mnemonic letter of a text ("&Open" gives 'O'), upper-cased; 0 when it has none.
unsigned char MnemonicOf(const char* text);

// The signed point packed in a mouse message's lParam.
inline POINT PointFromLParam(LPARAM lparam) {
  return POINT{static_cast<short>(LOWORD(lparam)), static_cast<short>(HIWORD(lparam))};
}

}  // namespace user::controls
