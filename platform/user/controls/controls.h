// The standard controls: static, button, edit and list box. Each keeps its state in a table of
// its own, found through the first word of the window's extra bytes, so that a stale window
// handle finds nothing.
#pragma once
#include "kernel/handle_table.h"
#include "win16.h"

#include <memory>
#include <string>

namespace user::controls {

inline constexpr char kButtonClass[] = "button";
inline constexpr char kEditClass[] = "edit";
inline constexpr char kStaticClass[] = "static";
inline constexpr char kListBoxClass[] = "listbox";

// The extra bytes each control class reserves: the word that finds its state.
inline constexpr int kControlExtraBytes = 2;

void RegisterButtonClass();
void RegisterEditClass();
void RegisterStaticClass();
void RegisterListBoxClass();
// Drop the state of every control of the kind (the window manager is being reset).
void ResetButtons();
void ResetEdits();
void ResetStatics();
void ResetListBoxes();

template <class T>
class StateTable {
 public:
  // The control's state, made on first use; nullptr when the window cannot hold it.
  T* Ensure(HWND window) {
    if (T* s = Get(window)) return s;
    WORD key = table_.add(std::make_unique<T>());
    if (!key) return nullptr;
    SetWindowWord(window, 0, key);
    if (GetWindowWord(window, 0) != key) {
      table_.remove(key);
      return nullptr;
    }
    return table_.get(key);
  }
  T* Get(HWND window) const { return window ? table_.get(GetWindowWord(window, 0)) : nullptr; }
  void Drop(HWND window) {
    WORD key = GetWindowWord(window, 0);
    if (key && table_.get(key)) {
      SetWindowWord(window, 0, 0);
      table_.remove(key);
    }
  }
  void Clear() { table_.clear(); }

 private:
  kernel::HandleTable<T> table_{kernel::HandleKind::Private};
};

// ---- Shared by the controls ----

// The font to draw with: the one set by WM_SETFONT, else the system font.
HFONT FontOrSystem(HFONT font);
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
