// BorCheck and BorRadio: check boxes and radio buttons pressed into the dialog's face. They
// behave as the standard ones (the auto styles check themselves, a radio button unchecks the
// rest of its group, Space and the mouse click them); only the look is the library's.
#include "bwcc/bwcc_internal.h"
#include "user/user_internal.h"
#include "user/controls/controls.h"

namespace bwcc {

namespace {

using user::controls::PaintPattern;

// 13 x 13: s shadow and h highlight (the outer ring), k black and f face (the inner ring),
// i the inside, m the check mark.
const char* const kCheckRows[] = {
    "ssssssssssssh", "skkkkkkkkkkfh", "skiiiiiiiiifh", "skiiiiiiimmfh", "skiiiiiimmifh",
    "skiiiiimmmifh", "skimmiimmmifh", "skiimmmmmiifh", "skiiimmmiiifh", "skiiiimiiiifh",
    "skiiiiiiiiifh", "skffffffffffh", "shhhhhhhhhhhh",
};
constexpr int kCheckSize = 13;

// 12 x 12, the same colours round; d the dot of the chosen button.
const char* const kRadioRows[] = {
    "....ssss....", "..sskkkkss..", ".skkiiiikfh.", ".skiiiiiifh.", "skiiddddiifh", "skiiddddiifh",
    "skiiddddiifh", "skiiddddiifh", ".skiiiiiifh.", ".sffiiiiffh.", "..hhffffhh..", "....hhhh....",
};
constexpr int kRadioSize = 12;

bool IsRadio(HWND window) {
  int type = static_cast<int>(GetWindowLong(window, GWL_STYLE) & 0x0F);
  return type == BS_RADIOBUTTON || type == BS_AUTORADIOBUTTON;
}

void Paint(HWND window) {
  user::controls::ControlPaint paint(window);
  if (!paint) return;
  HDC dc = paint.dc();
  const RECT rc = paint.client();
  DWORD style = static_cast<DWORD>(GetWindowLong(window, GWL_STYLE));
  bool radio = IsRadio(window);
  bool left_text = (style & BS_LEFTTEXT) != 0;
  bool enabled = IsWindowEnabled(window) != 0;
  LRESULT state = CallStandardButton(window, BM_GETSTATE, 0, 0);
  int check = static_cast<int>(state & 0x03);
  bool pushed = (state & BST_PUSHED) != 0;
  bool focused = (state & BST_FOCUS) != 0;

  paint.FillBackground(CTLCOLOR_BTN);

  int size = radio ? kRadioSize : kCheckSize;
  int bx = left_text ? rc.right - size : 0;
  int by = (rc.bottom - size) / 2;
  if (by < 0) by = 0;
  COLORREF inside = GetSysColor(pushed || !enabled ? COLOR_BTNFACE : COLOR_WINDOW);
  COLORREF mark = GetSysColor(!enabled || check == BST_INDETERMINATE ? COLOR_BTNSHADOW : COLOR_WINDOWTEXT);
  COLORREF ring[4] = {GetSysColor(COLOR_BTNSHADOW), GetSysColor(COLOR_BTNHIGHLIGHT), GetSysColor(COLOR_WINDOWFRAME),
                      GetSysColor(COLOR_BTNFACE)};
  COLORREF colors[6] = {ring[0], ring[1], ring[2], ring[3], inside, check ? mark : inside};
  if (radio)
    PaintPattern(dc, bx, by, kRadioRows, kRadioSize, "shkfid", colors);
  else
    PaintPattern(dc, bx, by, kCheckRows, kCheckSize, "shkfim", colors);

  std::string text = user::controls::WindowTextOf(window);
  if (!text.empty()) {
    RECT area = left_text ? RECT{0, 0, rc.right - size - 4, rc.bottom} : RECT{size + 4, 0, rc.right, rc.bottom};
    HFONT font = static_cast<HFONT>(CallStandardButton(window, WM_GETFONT, 0, 0));
    user::controls::SelectedFont selected(dc, font);
    SetBkMode(dc, TRANSPARENT);
    if (!enabled) SetTextColor(dc, GetSysColor(COLOR_GRAYTEXT));
    RECT calc{0, 0, 0, 0};
    DrawText(dc, text.c_str(), static_cast<int>(text.size()), &calc, DT_CALCRECT | DT_SINGLELINE);
    int w = calc.right - calc.left, h = calc.bottom - calc.top;
    int x = left_text ? area.right - w : area.left;
    int y = area.top + (area.bottom - area.top - h) / 2;
    RECT where{x, y, x + w, y + h};
    RECT r = where;
    DrawText(dc, text.c_str(), static_cast<int>(text.size()), &r, DT_SINGLELINE | DT_LEFT | DT_NOCLIP);
    if (focused) {
      RECT focus{where.left - 1, where.top, where.right + 1, where.bottom};
      RECT clipped;
      if (IntersectRect(&clipped, &focus, &rc)) DrawFocusRect(dc, &clipped);
    }
  }
}

// A template that gives no button type of the right kind gets the automatic one: these classes
// exist to be check boxes and radio buttons.
void SettleType(HWND window, bool radio) {
  LONG style = GetWindowLong(window, GWL_STYLE);
  int type = static_cast<int>(style & 0x0F);
  bool fits = radio ? (type == BS_RADIOBUTTON || type == BS_AUTORADIOBUTTON)
                    : (type == BS_CHECKBOX || type == BS_AUTOCHECKBOX || type == BS_3STATE || type == BS_AUTO3STATE);
  if (!fits) SetWindowLong(window, GWL_STYLE, (style & ~0x0FL) | (radio ? BS_AUTORADIOBUTTON : BS_AUTOCHECKBOX));
}

LRESULT CheckProc(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
  if (message == WM_NCCREATE) SettleType(window, false);
  if (message == WM_PAINT) {
    Paint(window);
    return 0;
  }
  return CallStandardButton(window, message, wparam, lparam);
}

LRESULT RadioProc(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
  if (message == WM_NCCREATE) SettleType(window, true);
  if (message == WM_PAINT) {
    Paint(window);
    return 0;
  }
  return CallStandardButton(window, message, wparam, lparam);
}

void Register(const char* name, WNDPROC proc) { user::RegisterPlatformClass(name, proc, 0, IDC_ARROW, 0); }

}  // namespace

void RegisterCheckAndRadioClasses() {
  Register(CHECK_CLASS, CheckProc);
  Register(RADIO_CLASS, RadioProc);
}

}  // namespace bwcc
