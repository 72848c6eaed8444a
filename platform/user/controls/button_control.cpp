// The button control: push buttons (the default one with a thicker frame), check boxes, radio
// buttons and group boxes, drawn in the 3.x look with the system colours.
#include "user/controls/controls.h"
#include "user/user_internal.h"
#include "user/dialog_manager.h"

namespace user::controls {

namespace {

// A single window procedure serves the whole class, and the low four style bits decide at each
// message which kind of button the window is. ButtonProc keeps one ButtonState per window; mouse,
// key and focus messages change it and invalidate the window, and WM_PAINT later draws from it. A
// press starts with the left button or Space going down, and a release that counts ends in
// Clicked, which updates the auto styles and then tells the parent. StopTracking drops a press
// without a click when the window is disabled, loses the focus or gets WM_CANCELMODE.
struct ButtonState {
  HFONT font = 0;
  // Push types report 0 from BM_GETCHECK and BM_GETSTATE whatever stands here.
  int check = BST_UNCHECKED;
  bool pushed = false;  // drawn pressed
  bool focused = false;
  // Stays true while the pointer is dragged off the button and pushed goes false, so dragging back
  // presses it again.
  bool tracking = false;  // the left mouse button went down on it and is still held
  bool space = false;     // Space went down on it and is still held
};

user::PerWindow<ButtonState>& Buttons() {
  static user::PerWindow<ButtonState> table;
  return table;
}

DWORD StyleOf(HWND window) { return static_cast<DWORD>(GetWindowLong(window, GWL_STYLE)); }
// The type is a number in the low four bits, not a set of flags, so it must be compared whole.
// BS_LEFTTEXT lies above these bits and is tested separately.
int TypeOf(DWORD style) { return static_cast<int>(style & 0x0F); }

bool IsPushType(int type) {
  return type == BS_PUSHBUTTON || type == BS_DEFPUSHBUTTON || type == BS_USERBUTTON || type == BS_OWNERDRAW;
}
bool IsCheckType(int type) {
  return type == BS_CHECKBOX || type == BS_AUTOCHECKBOX || type == BS_3STATE || type == BS_AUTO3STATE;
}
bool IsRadioType(int type) { return type == BS_RADIOBUTTON || type == BS_AUTORADIOBUTTON; }
bool IsThreeState(int type) { return type == BS_3STATE || type == BS_AUTO3STATE; }

// The other buttons of a radio button's group: from the control that starts the group up to the
// next one that starts another.
void UncheckRestOfGroup(HWND window) {
  // With radio buttons A (WS_GROUP), B and C followed by an OK button (WS_GROUP), a click on C
  // walks back to A, then clears A and B, skips C and stops at OK. Without a WS_GROUP before it,
  // the group starts at the first sibling.
  HWND first = window;
  while (!(GetWindowLong(first, GWL_STYLE) & WS_GROUP)) {
    HWND prev = GetWindow(first, GW_HWNDPREV);
    if (!prev) break;
    first = prev;
  }
  for (HWND w = first; w; w = GetWindow(w, GW_HWNDNEXT)) {
    // The first control usually carries WS_GROUP itself, so without the exception the walk would
    // end before it began.
    if (w != first && (GetWindowLong(w, GWL_STYLE) & WS_GROUP)) break;
    if (w == window) continue;
    // The control is asked what it is rather than judged by its style bits, which mean something
    // else in other window classes.
    if (SendMessage(w, WM_GETDLGCODE, 0, 0) & DLGC_RADIOBUTTON) SendMessage(w, BM_SETCHECK, BST_UNCHECKED, 0);
  }
}

void Redraw(HWND window) { InvalidateRect(window, nullptr, FALSE); }

// A press that came up inside: the auto styles change their own state, then the parent hears.
void Clicked(HWND window) {
  ButtonState* state = Buttons().Get(window);
  if (!state) return;
  int type = TypeOf(StyleOf(window));
  if (type == BS_AUTOCHECKBOX) {
    // Anything but checked becomes checked, so an indeterminate state left from an earlier style
    // also goes to checked.
    state->check = state->check == BST_CHECKED ? BST_UNCHECKED : BST_CHECKED;
    Redraw(window);
  } else if (type == BS_AUTO3STATE) {
    // Cycles 0, 1, 2, 0: unchecked, checked, indeterminate and back.
    state->check = (state->check + 1) % 3;
    Redraw(window);
  } else if (type == BS_AUTORADIOBUTTON) {
    if (state->check != BST_CHECKED) {
      state->check = BST_CHECKED;
      Redraw(window);
    }
    // Runs even when this button was already checked, so a second checked button in the group is
    // still cleared.
    UncheckRestOfGroup(window);
  }
  // Comes last so that a parent reading the check state in its handler sees the new one. The state
  // pointer is not used afterwards, as the handler may destroy the window. The non-auto styles do
  // nothing but this; their parent sets the check with BM_SETCHECK.
  NotifyParent(window, BN_CLICKED);
}

void StopTracking(HWND window, ButtonState& state) {
  // Taken before the flags are cleared, so that a call with no press under way causes no repaint.
  bool was = state.pushed || state.tracking || state.space;
  state.tracking = false;
  state.space = false;
  state.pushed = false;
  // The capture is released only if this window holds it; otherwise another window's drag would be
  // broken off. The flags are already clear, so a message arriving during the release finds no
  // press.
  if (GetCapture() == window) ReleaseCapture();
  if (was) Redraw(window);
}

struct TextBox {
  RECT rect{};  // where the text stands
  bool any = false;
};

// The text's own rectangle, placed in `area` as `format` (DT_CENTER or DT_LEFT, vertically
// centred) would place it.
TextBox MeasureText(HDC dc, const std::string& text, const RECT& area, bool centre) {
  // The caller must have selected the font into dc already, or the size is that of another font.
  // Empty text leaves any false, and then neither text nor focus rectangle is drawn.
  TextBox box;
  if (text.empty()) return box;
  RECT calc{0, 0, area.right - area.left, area.bottom - area.top};
  DrawText(dc, text.c_str(), static_cast<int>(text.size()), &calc, DT_CALCRECT | DT_SINGLELINE);
  int w = calc.right - calc.left;
  int h = calc.bottom - calc.top;
  // In an area from 4 to 64, text 20 wide starts at 4 + (60 - 20) / 2 = 24. Text wider than the
  // area gets a start left of it and hangs over both sides.
  int x = centre ? area.left + (area.right - area.left - w) / 2 : area.left;
  int y = area.top + (area.bottom - area.top - h) / 2;
  box.rect = RECT{x, y, x + w, y + h};
  box.any = true;
  return box;
}

void DrawFocusAround(HDC dc, const TextBox& box, const RECT& limit) {
  if (!box.any) return;
  RECT focus{box.rect.left - 1, box.rect.top, box.rect.right + 1, box.rect.bottom};
  RECT clipped;
  // DrawFocusRect inverts pixels, so drawing it twice would remove it; the painters repaint the
  // ground beneath it first. Clipping keeps the rectangle of a long text inside the control.
  if (IntersectRect(&clipped, &focus, &limit)) DrawFocusRect(dc, &clipped);
}

void PaintPushButton(HWND window, HDC dc, const RECT& rc, const ButtonState& state, int type, const std::string& text) {
  HBRUSH background = ControlColors(window, dc, CTLCOLOR_BTN);
  FillRect(dc, &rc, background);  // shows in the corners the rounded frame leaves out
  int w = rc.right, h = rc.bottom;
  if (w < 4 || h < 4) return;
  COLORREF frame = GetSysColor(COLOR_WINDOWFRAME);
  // The four lines stop short of the corners: at a width of 50 this one covers x 1 to 48, and
  // pixels 0 and 49 keep the parent's background, which makes the frame look rounded.
  HorizontalLine(dc, 1, w - 1, 0, frame);
  HorizontalLine(dc, 1, w - 1, h - 1, frame);
  VerticalLine(dc, 0, 1, h - 1, frame);
  VerticalLine(dc, w - 1, 1, h - 1, frame);
  int border = 1;
  if (type == BS_DEFPUSHBUTTON) {
    RECT inner{1, 1, w - 1, h - 1};
    HBRUSH brush = CreateSolidBrush(frame);
    if (brush) {
      FrameRect(dc, &inner, brush);
      DeleteObject(brush);
    }
    border = 2;
  }
  // A default button of 50 x 20 has its face from 2 to 48 across and 2 to 18 down; any other push
  // button gains one pixel on each side.
  RECT face{border, border, w - border, h - border};
  FillSolid(dc, face, GetSysColor(COLOR_BTNFACE));
  COLORREF shadow = GetSysColor(COLOR_BTNSHADOW);
  if (state.pushed) {
    HorizontalLine(dc, face.left, face.right, face.top, shadow);
    VerticalLine(dc, face.left, face.top, face.bottom, shadow);
  } else {
    COLORREF light = GetSysColor(COLOR_BTNHIGHLIGHT);
    // The light edges end one pixel early, leaving the top right and bottom left corners to the
    // shadow, which is two pixels thick on the right and bottom.
    HorizontalLine(dc, face.left, face.right - 1, face.top, light);
    VerticalLine(dc, face.left, face.top, face.bottom - 1, light);
    HorizontalLine(dc, face.left, face.right, face.bottom - 1, shadow);
    VerticalLine(dc, face.right - 1, face.top, face.bottom, shadow);
    HorizontalLine(dc, face.left + 1, face.right - 1, face.bottom - 2, shadow);
    VerticalLine(dc, face.right - 2, face.top + 1, face.bottom - 1, shadow);
  }
  RECT area = face;
  InflateRect(&area, -2, -2);
  // The label moves with the pressed face, and the focus rectangle follows because it is built
  // from the measured text.
  if (state.pushed) OffsetRect(&area, 1, 1);
  SelectedFont font(dc, state.font);
  SetBkMode(dc, TRANSPARENT);
  SetTextColor(dc, GetSysColor(IsWindowEnabled(window) ? COLOR_BTNTEXT : COLOR_GRAYTEXT));
  TextBox box = MeasureText(dc, text, area, true);
  if (box.any) {
    RECT r = box.rect;
    DrawText(dc, text.c_str(), static_cast<int>(text.size()), &r, DT_SINGLELINE | DT_LEFT | DT_NOCLIP);
  }
  if (state.focused) {
    RECT limit = face;
    InflateRect(&limit, -1, -1);
    DrawFocusAround(dc, box, limit);
  }
}

// 12 x 12 radio button: o outline, i inside, d the dot of a chosen button.
const char* const kRadioRows[] = {
    "....oooo....", "..ooiiiioo..", ".oiiiiiiiio.", ".oiiiiiiiio.", "oiiiddddiiio", "oiiddddddiio",
    "oiiddddddiio", "oiiiddddiiio", ".oiiiiiiiio.", ".oiiiiiiiio.", "..ooiiiioo..", "....oooo....",
};
constexpr int kRadioSize = 12;
constexpr int kCheckSize = 13;

void PaintCheckOrRadio(HWND window, HDC dc, const RECT& rc, const ButtonState& state, DWORD style,
                       const std::string& text) {
  int type = TypeOf(style);
  bool radio = IsRadioType(type);
  bool left_text = (style & BS_LEFTTEXT) != 0;
  HBRUSH background = ControlColors(window, dc, CTLCOLOR_BTN);
  FillRect(dc, &rc, background);
  int size = radio ? kRadioSize : kCheckSize;
  int bx = left_text ? rc.right - size : 0;
  int by = (rc.bottom - size) / 2;
  // In a control lower than the box, the top of the box stays visible and the bottom is cut off.
  if (by < 0) by = 0;
  COLORREF frame = GetSysColor(COLOR_WINDOWFRAME);
  COLORREF inside = GetSysColor(state.pushed ? COLOR_BTNFACE : COLOR_WINDOW);
  COLORREF mark = GetSysColor(IsWindowEnabled(window) ? COLOR_WINDOWTEXT : COLOR_GRAYTEXT);
  if (radio) {
    // The colours pair by position with the letters of "oid". An unchosen button paints its dot in
    // the inside colour, so those pixels are covered too.
    COLORREF colors[3] = {frame, inside, state.check ? mark : inside};
    PaintPattern(dc, bx, by, kRadioRows, kRadioSize, "oid", colors);
  } else {
    RECT box{bx, by, bx + size, by + size};
    FillSolid(dc, box, frame);
    RECT in = box;
    // While pressed, the frame is two pixels thick instead of one; the cross starts two pixels in
    // and fits either way.
    InflateRect(&in, state.pushed ? -2 : -1, state.pushed ? -2 : -1);
    if (state.check == BST_INDETERMINATE) {
      FillSolid(dc, in, GetSysColor(COLOR_BTNFACE));
      mark = GetSysColor(COLOR_BTNSHADOW);
    } else {
      FillSolid(dc, in, inside);
    }
    if (state.check != BST_UNCHECKED) {
      // The 3.x check box shows its mark as a cross from corner to corner.
      for (int i = 0; i < size - 4; ++i) {
        // For size 13, i runs from 0 to 8: one stroke goes from x 2 to 10, the other from 10 to 2,
        // and they meet at 6.
        SetPixel(dc, bx + 2 + i, by + 2 + i, mark);
        SetPixel(dc, bx + size - 3 - i, by + 2 + i, mark);
      }
    }
  }
  // Four pixels separate box and text: in a check box 100 wide the text area is 17 to 100, or 0 to
  // 83 with BS_LEFTTEXT.
  RECT area = left_text ? RECT{0, 0, rc.right - size - 4, rc.bottom} : RECT{size + 4, 0, rc.right, rc.bottom};
  SelectedFont font(dc, state.font);
  SetBkMode(dc, TRANSPARENT);
  if (!IsWindowEnabled(window)) SetTextColor(dc, GetSysColor(COLOR_GRAYTEXT));
  TextBox box = MeasureText(dc, text, area, false);
  if (box.any) {
    RECT r = box.rect;
    DrawText(dc, text.c_str(), static_cast<int>(text.size()), &r, DT_SINGLELINE | DT_LEFT | DT_NOCLIP);
  }
  if (state.focused) DrawFocusAround(dc, box, rc);
}

void PaintGroupBox(HWND window, HDC dc, const RECT& rc, const ButtonState& state, const std::string& text) {
  HBRUSH background = ControlColors(window, dc, CTLCOLOR_BTN);
  SelectedFont font(dc, state.font);
  TEXTMETRIC tm{};
  GetTextMetrics(dc, &tm);
  // The top edge runs through the middle of the title line: a font 16 high puts it at y 8.
  int top = tm.tmHeight / 2;
  COLORREF frame = GetSysColor(COLOR_WINDOWFRAME);
  // Only the frame and the title: the inside belongs to the controls the box groups.
  HorizontalLine(dc, 0, rc.right, top, frame);
  HorizontalLine(dc, 0, rc.right, rc.bottom - 1, frame);
  VerticalLine(dc, 0, top, rc.bottom, frame);
  VerticalLine(dc, rc.right - 1, top, rc.bottom, frame);
  if (!text.empty()) {
    int indent = tm.tmAveCharWidth > 0 ? tm.tmAveCharWidth : 8;
    RECT area{indent, 0, rc.right - indent, tm.tmHeight};
    TextBox box = MeasureText(dc, text, area, false);
    if (box.any) {
      // The frame is already drawn, so this strip, two pixels wider than the title on both sides,
      // wipes the gap in which the title stands.
      RECT behind{box.rect.left - 2, 0, box.rect.right + 2, tm.tmHeight};
      FillRect(dc, &behind, background);
      SetBkMode(dc, TRANSPARENT);
      if (!IsWindowEnabled(window)) SetTextColor(dc, GetSysColor(COLOR_GRAYTEXT));
      RECT r{box.rect.left, 0, box.rect.right, tm.tmHeight};
      DrawText(dc, text.c_str(), static_cast<int>(text.size()), &r, DT_SINGLELINE | DT_LEFT | DT_NOCLIP);
    }
  }
}

void Paint(HWND window, const ButtonState& state) {
  ControlPaint paint(window);
  if (!paint) return;
  HDC dc = paint.dc();
  const RECT rc = paint.client();
  DWORD style = StyleOf(window);
  int type = TypeOf(style);
  std::string text = WindowTextOf(window);
  // Types not recognised by these tests are painted as push buttons.
  if (type == BS_GROUPBOX)
    PaintGroupBox(window, dc, rc, state, text);
  else if (IsCheckType(type) || IsRadioType(type))
    PaintCheckOrRadio(window, dc, rc, state, style, text);
  else
    PaintPushButton(window, dc, rc, state, type, text);
}

LRESULT ButtonProc(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
  ButtonState* state = Buttons().ForMessage(window, message);
  if (!state) return DefWindowProc(window, message, wparam, lparam);
  int type = TypeOf(StyleOf(window));
  switch (message) {
    case WM_GETDLGCODE:
      if (type == BS_GROUPBOX) return DLGC_STATIC;
      if (IsRadioType(type)) return DLGC_BUTTON | DLGC_RADIOBUTTON;
      if (IsCheckType(type)) return DLGC_BUTTON;
      return DLGC_BUTTON | (type == BS_DEFPUSHBUTTON ? DLGC_DEFPUSHBUTTON : DLGC_UNDEFPUSHBUTTON);
    case WM_NCHITTEST:
      // Lets the mouse through to the windows beneath, so the frame does not block the controls it
      // surrounds.
      if (type == BS_GROUPBOX) return HTTRANSPARENT;
      break;
    case WM_SETFONT:
      state->font = wparam;
      if (LOWORD(lparam)) Redraw(window);
      return 0;
    case WM_GETFONT: return state->font;
    case WM_SETTEXT: {
      LRESULT r = DefWindowProc(window, message, wparam, lparam);
      InvalidateRect(window, nullptr, TRUE);
      return r;
    }
    case WM_ENABLE:
      // Ends a press under way, so that a disabled button neither keeps the capture nor clicks
      // later.
      if (!wparam) StopTracking(window, *state);
      Redraw(window);
      return 0;
    case WM_ERASEBKGND: return 1;  // the paint covers every pixel it owns
    case WM_PAINT: Paint(window, *state); return 0;
    case WM_SETFOCUS:
      state->focused = true;
      Redraw(window);
      dialog::ControlFocused(window);
      return 0;
    case WM_KILLFOCUS:
      state->focused = false;
      StopTracking(window, *state);
      Redraw(window);
      return 0;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
      if (type == BS_GROUPBOX) return 0;
      // The focus moves before the press is recorded; if a handler destroys the window meanwhile,
      // the lookup below gives null and no capture is taken.
      if (GetFocus() != window) SetFocus(window);
      state = Buttons().Get(window);  // the focus change ran other code
      if (!state) return 0;
      // The capture brings moves and the release here even when they happen outside the button.
      SetCapture(window);
      state->tracking = true;
      state->pushed = true;
      Redraw(window);
      return 0;
    case WM_MOUSEMOVE:
      if (state->tracking) {
        RECT rc;
        GetClientRect(window, &rc);
        bool inside = PtInRect(&rc, PointFromLParam(lparam)) != 0;
        if (inside != state->pushed) {
          state->pushed = inside;
          Redraw(window);
        }
      }
      return 0;
    case WM_LBUTTONUP:
      if (state->tracking) {
        RECT rc;
        GetClientRect(window, &rc);
        bool inside = PtInRect(&rc, PointFromLParam(lparam)) != 0;
        // The press is over and the capture free before the parent hears of the click, since its
        // handler may open a dialog or destroy this window.
        StopTracking(window, *state);
        if (inside) Clicked(window);
      }
      return 0;
    case WM_CANCELMODE: StopTracking(window, *state); return 0;
    case WM_KEYDOWN:
      // The space flag swallows no second press: repeats of a held key, and Space during a mouse
      // press, go to the default handling.
      if (wparam == VK_SPACE && type != BS_GROUPBOX && !state->tracking && !state->space) {
        state->space = true;
        state->pushed = true;
        Redraw(window);
        return 0;
      }
      break;
    case WM_KEYUP:
      // A Space that went down in another window and comes up here is no click.
      if (wparam == VK_SPACE && state->space) {
        state->space = false;
        state->pushed = false;
        Redraw(window);
        Clicked(window);
        return 0;
      }
      break;
    case BM_GETCHECK: return IsPushType(type) ? 0 : state->check;
    case BM_SETCHECK: {
      if (IsPushType(type) || type == BS_GROUPBOX) return 0;
      int check = static_cast<int>(wparam);
      if (check > BST_INDETERMINATE) check = BST_CHECKED;
      // A two-state button asked for 2 becomes checked, as does any type asked for 3. No
      // notification is sent, so a parent may set the check from its BN_CLICKED handler without
      // being called again.
      if (check == BST_INDETERMINATE && !IsThreeState(type)) check = BST_CHECKED;
      if (check != state->check) {
        state->check = check;
        Redraw(window);
      }
      return 0;
    }
    case BM_GETSTATE:
      // The check value fills the low two bits, with the flags above: a checked button with the
      // focus gives 1 | 8 = 9.
      return (IsPushType(type) ? 0 : state->check) | (state->pushed ? BST_PUSHED : 0) |
             (state->focused ? BST_FOCUS : 0);
    case BM_SETSTATE: {
      bool pushed = wparam != 0;
      if (pushed != state->pushed) {
        // Changes the look alone: no capture, no tracking and no click follow.
        state->pushed = pushed;
        Redraw(window);
      }
      return 0;
    }
    case BM_SETSTYLE: {
      DWORD style = StyleOf(window);
      // Replaces the type and keeps all other bits: 0x50010001 with wparam 0 becomes 0x50010000,
      // turning a default button into a plain one.
      DWORD changed = (style & ~0x0FUL) | (wparam & 0x0F);
      if (changed != style) SetWindowLong(window, GWL_STYLE, static_cast<LONG>(changed));
      if (LOWORD(lparam)) {
        InvalidateRect(window, nullptr, FALSE);
        UpdateWindow(window);
      }
      return 0;
    }
    default: break;
  }
  return DefWindowProc(window, message, wparam, lparam);
}

}  // namespace

void RegisterButtonClass() { user::RegisterPlatformClass(kButtonClass, ButtonProc, 0, IDC_ARROW, 0); }

}  // namespace user::controls
