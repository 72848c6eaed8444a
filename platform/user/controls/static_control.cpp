// The static control: a text (left, centred or right, word-wrapped, '&' underlining the
// mnemonic), an icon, or a filled or framed rectangle.
#include "user/controls/controls.h"
#include "user/user_internal.h"

namespace user::controls {

namespace {

// What a control remembers beyond its text and style. WM_CREATE, WM_SETTEXT and STM_SETICON set
// the icon, WM_SETFONT sets the font, and Paint reads both back when the control is next drawn.
// The handles are borrowed: nothing here deletes them.
struct StaticState {
  HFONT font = 0;
  HICON icon = 0;
};

user::PerWindow<StaticState>& Statics() {
  static user::PerWindow<StaticState> table;
  return table;
}

// The low four bits are one number, not separate flags, so they are masked off and compared whole:
// a style ending in 0x83 gives kind 3, and the 0x80 bit plays no part.
int Kind(HWND window) { return static_cast<int>(GetWindowLong(window, GWL_STYLE) & 0x0F); }

HICON IconFromName(HWND window, LPCSTR name) {
  if (!name || !*name) return 0;
  HINSTANCE instance = GetWindowWord(window, GWW_HINSTANCE);
  HICON icon = LoadIcon(instance, name);
  return icon ? icon : LoadIcon(0, name);
}

UINT TextFormat(DWORD style) {
  UINT format = DT_EXPANDTABS;
  switch (style & 0x0F) {
    case SS_CENTER: format |= DT_CENTER | DT_WORDBREAK; break;
    case SS_RIGHT: format |= DT_RIGHT | DT_WORDBREAK; break;
    case SS_SIMPLE: format |= DT_LEFT | DT_SINGLELINE; break;
    case SS_LEFTNOWORDWRAP: format |= DT_LEFT; break;
    // SS_LEFT lands here, and so does a kind with no case of its own: both are drawn as wrapped
    // left text.
    default: format |= DT_LEFT | DT_WORDBREAK; break;
  }
  // Without this flag DrawText takes '&' as the mnemonic mark, so "&Name" appears as "Name" with
  // the N underlined.
  if (style & SS_NOPREFIX) format |= DT_NOPREFIX;
  return format;
}

void Paint(HWND window, StaticState& state) {
  ControlPaint paint(window);
  if (!paint) return;
  HDC dc = paint.dc();
  RECT rc = paint.client();
  DWORD style = static_cast<DWORD>(GetWindowLong(window, GWL_STYLE));
  switch (style & 0x0F) {
    case SS_BLACKRECT: FillSolid(dc, rc, GetSysColor(COLOR_WINDOWFRAME)); break;
    case SS_GRAYRECT: FillSolid(dc, rc, GetSysColor(COLOR_BACKGROUND)); break;
    case SS_WHITERECT: FillSolid(dc, rc, GetSysColor(COLOR_WINDOW)); break;
    case SS_BLACKFRAME:
    case SS_GRAYFRAME:
    case SS_WHITEFRAME: {
      int index = (style & 0x0F) == SS_BLACKFRAME  ? COLOR_WINDOWFRAME
                  : (style & 0x0F) == SS_GRAYFRAME ? COLOR_BACKGROUND
                                                   : COLOR_WINDOW;
      HBRUSH brush = CreateSolidBrush(GetSysColor(index));
      if (brush) {
        FrameRect(dc, &rc, brush);
        // The brush is made anew for each paint, so leaving it undeleted would use up a GDI object
        // every time.
        DeleteObject(brush);
      }
      break;
    }
    case SS_ICON: {
      paint.FillBackground(CTLCOLOR_STATIC);
      if (state.icon) DrawIcon(dc, 0, 0, state.icon);
      break;
    }
    default: {
      // WM_ERASEBKGND draws nothing, so this fill is what removes the previous text; it must come
      // before the new text is drawn.
      paint.FillBackground(CTLCOLOR_STATIC);
      std::string text = WindowTextOf(window);
      if (!text.empty()) {
        SelectedFont font(dc, state.font);
        SetBkMode(dc, TRANSPARENT);
        // The colour is chosen at paint time, which is why WM_ENABLE has to invalidate the
        // control.
        if (!IsWindowEnabled(window)) SetTextColor(dc, GetSysColor(COLOR_GRAYTEXT));
        DrawText(dc, text.c_str(), static_cast<int>(text.size()), &rc, TextFormat(style));
      }
      break;
    }
  }
}

LRESULT StaticProc(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
  StaticState* state = Statics().ForMessage(window, message);
  if (!state) return DefWindowProc(window, message, wparam, lparam);
  switch (message) {
    case WM_CREATE: {
      // An icon control's caption is the name of its icon. The control then takes the system icon
      // size, whatever width and height it was created with.
      if (Kind(window) == SS_ICON) {
        const CREATESTRUCT* cs = reinterpret_cast<const CREATESTRUCT*>(lparam);
        state->icon = IconFromName(window, cs ? cs->lpszName : nullptr);
        SetWindowPos(window, 0, 0, 0, GetSystemMetrics(SM_CXICON), GetSystemMetrics(SM_CYICON),
                     SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
      }
      return 0;
    }
    case WM_SETTEXT: {
      // The default procedure stores the text first, so the repaint asked for below finds the new
      // one.
      LRESULT r = DefWindowProc(window, message, wparam, lparam);
      if (Kind(window) == SS_ICON) state->icon = IconFromName(window, reinterpret_cast<LPCSTR>(lparam));
      InvalidateRect(window, nullptr, TRUE);
      return r;
    }
    case STM_SETICON: {
      // The previous icon goes back to the caller, who can restore it later.
      HICON old = state->icon;
      state->icon = wparam;
      InvalidateRect(window, nullptr, TRUE);
      return old;
    }
    case STM_GETICON: return state->icon;
    case WM_SETFONT:
      state->font = wparam;
      // The low word of lparam is the sender's redraw flag; when it is zero the new font waits for
      // the next paint.
      if (LOWORD(lparam)) InvalidateRect(window, nullptr, TRUE);
      return 0;
    case WM_GETFONT: return state->font;
    case WM_ENABLE: InvalidateRect(window, nullptr, TRUE); return 0;
    case WM_ERASEBKGND: return 1;  // the paint fills the whole control
    case WM_PAINT: Paint(window, *state); return 0;
    case WM_GETDLGCODE: return DLGC_STATIC;
    case WM_NCHITTEST: return HTTRANSPARENT;  // clicks fall through to what lies beneath
    default: break;
  }
  return DefWindowProc(window, message, wparam, lparam);
}

}  // namespace

void RegisterStaticClass() { user::RegisterPlatformClass(kStaticClass, StaticProc, 0, IDC_ARROW, 0); }

}  // namespace user::controls
