// What a window does with a message its own procedure leaves to the platform: its frame,
// caption and system commands (move, size, minimize, maximize, restore, close) by mouse and by
// keyboard, its text, its background and its cursor.
#include "gdi/gdi_internal.h"
#include "user/window_manager.h"

#include <algorithm>
#include <cstring>

namespace user {

namespace {

// Pixels moved for each arrow key press in TrackWithKeys.
constexpr int kKeyboardStep = 8;

// The halves are signed, since a point left of or above the origin has negative coordinates: a low
// word of 0xFFFB is x = -5.
POINT PointFrom(LPARAM lp) { return {static_cast<int16_t>(LOWORD(lp)), static_cast<int16_t>(HIWORD(lp))}; }

HWND TopLevelHandle(HWND h) {
  Window* t = TopLevelOf(W(h));
  return t ? t->self : h;
}

bool IsMouseMessage(UINT m) {
  return (m >= WM_MOUSEFIRST && m <= WM_MOUSELAST) || (m >= WM_NCMOUSEMOVE && m <= WM_NCLBUTTONDBLCLK);
}
bool IsKeyMessage(UINT m) { return m >= WM_KEYFIRST && m <= WM_KEYLAST; }

// The defaults are filled in first, then the window's own procedure may change them. The tracking
// loops ask once, before they start, and use the same limits throughout.
MINMAXINFO TrackLimits(Window* w) {
  MINMAXINFO mmi;
  DefaultMinMaxInfo(w, mmi);
  SendMessage(w->self, WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&mmi));
  return mmi;
}

// The rectangle a drag gives: the edges named by the hit-test code follow the pointer, within
// the window's tracking limits.
gfx::Rect Dragged(const gfx::Rect& start, int hit, int dx, int dy, const MINMAXINFO& mmi) {
  gfx::Rect r = start;
  // A move keeps the size, so the limits don't apply.
  if (hit == HTCAPTION) return start.offset(dx, dy);
  bool left = hit == HTLEFT || hit == HTTOPLEFT || hit == HTBOTTOMLEFT;
  bool right = hit == HTRIGHT || hit == HTTOPRIGHT || hit == HTBOTTOMRIGHT;
  bool top = hit == HTTOP || hit == HTTOPLEFT || hit == HTTOPRIGHT;
  bool bottom = hit == HTBOTTOM || hit == HTBOTTOMLEFT || hit == HTBOTTOMRIGHT;
  // std::clamp needs its lower bound to be no greater than its upper one. A window can answer with
  // any numbers, so a negative minimum is raised to 0 and a maximum below the minimum is raised to
  // it.
  int min_w = std::max(0, static_cast<int>(mmi.ptMinTrackSize.x)),
      max_w = std::max(min_w, static_cast<int>(mmi.ptMaxTrackSize.x));
  int min_h = std::max(0, static_cast<int>(mmi.ptMinTrackSize.y)),
      max_h = std::max(min_h, static_cast<int>(mmi.ptMaxTrackSize.y));
  // The size is limited, not the edge, and the opposite edge stays fixed. With left 100, right 300
  // and a minimum width of 120, dragging the left edge by 150 asks for a width of 50, gets 120,
  // and puts the edge at 180.
  if (left) r.left = start.right - std::clamp(start.width() - dx, min_w, max_w);
  if (right) r.right = start.left + std::clamp(start.width() + dx, min_w, max_w);
  if (top) r.top = start.bottom - std::clamp(start.height() - dy, min_h, max_h);
  if (bottom) r.bottom = start.top + std::clamp(start.height() + dy, min_h, max_h);
  return r;
}

void PlaceAt(HWND h, const gfx::Rect& r) {
  SetWindowPos(h, 0, r.left, r.top, r.width(), r.height(), SWP_NOZORDER | SWP_NOACTIVATE);
}

// Moving or sizing with the mouse: the window follows the pointer until the button comes up;
// Escape puts it back.
void TrackWithMouse(HWND h, int hit, POINT start) {
  Window* w = W(h);
  if (!w) return;
  // Copied, because the window's own rectangle changes as it is dragged; both the pointer offsets
  // and Escape count from this one.
  gfx::Rect origin = w->rect;
  MINMAXINFO mmi = TrackLimits(w);
  HWND old_capture = SetCapture(h);
  for (;;) {
    MSG m;
    if (!NextTrackingMessage(m)) break;
    // A message dispatched below may have destroyed the window, so the handle is looked up again
    // each time round before anything is done to it.
    if (!W(h)) return;
    // A move or the release may have been queued before the capture was set, for whatever
    // window was under the pointer then: each is the drag's all the same.
    if (m.message == WM_MOUSEMOVE || m.message == WM_NCMOUSEMOVE) {
      // The offset is the whole way from the press, not from the last move, so a pointer that
      // overshoots a size limit and comes back meets the edge where it left it.
      PlaceAt(h, Dragged(origin, hit, m.pt.x - start.x, m.pt.y - start.y, mmi));
      continue;
    }
    if (m.message == WM_LBUTTONUP || m.message == WM_NCLBUTTONUP || m.message == WM_RBUTTONDOWN) break;
    if ((m.message == WM_KEYDOWN || m.message == WM_SYSKEYDOWN) && m.wParam == VK_ESCAPE) {
      PlaceAt(h, origin);
      break;
    }
    // Other input is dropped while the drag lasts; everything else, such as painting and timers,
    // is still dispatched so that windows stay alive.
    if (IsMouseMessage(m.message) || IsKeyMessage(m.message)) continue;
    DispatchMessage(&m);
  }
  // The capture is given back only if this window still has it; another window may have taken it
  // meanwhile. The earlier holder gets it back only if it still exists.
  if (S().capture == h) S().capture = W(old_capture) && old_capture != h ? old_capture : 0;
}

// Moving or sizing with the keyboard: the arrows move the window (or the chosen edges) by a few
// pixels, Enter keeps the result, Escape puts the window back.
void TrackWithKeys(HWND h, bool sizing) {
  Window* w = W(h);
  if (!w) return;
  gfx::Rect origin = w->rect;
  // The running result. Each key press starts from here, while origin stays untouched for Escape.
  gfx::Rect r = origin;
  MINMAXINFO mmi = TrackLimits(w);
  int horizontal = 0, vertical = 0;  // the edge being sized: -1 left/top, +1 right/bottom
  for (;;) {
    MSG m;
    if (!NextMessage(m)) break;
    if (!W(h)) return;
    if (m.message == WM_KEYDOWN || m.message == WM_SYSKEYDOWN) {
      int dx = 0, dy = 0;
      switch (m.wParam) {
        case VK_LEFT: dx = -kKeyboardStep; break;
        case VK_RIGHT: dx = kKeyboardStep; break;
        case VK_UP: dy = -kKeyboardStep; break;
        case VK_DOWN: dy = kKeyboardStep; break;
        case VK_RETURN: return;
        case VK_ESCAPE: PlaceAt(h, origin); return;
        default: continue;
      }
      if (!sizing) {
        r = r.offset(dx, dy);
      } else {
        // The first arrow on each axis picks the edge, and later arrows on that axis move the same
        // edge. From a width of 200, Left picks the left edge and widens to 208; Right then moves
        // that edge back, to 200.
        if (dx && !horizontal) horizontal = dx < 0 ? -1 : 1;
        if (dy && !vertical) vertical = dy < 0 ? -1 : 1;
        int hit = horizontal < 0 ? HTLEFT : horizontal > 0 ? HTRIGHT : 0;
        int vhit = vertical < 0 ? HTTOP : vertical > 0 ? HTBOTTOM : 0;
        if (hit) r = Dragged(r, hit, dx, 0, mmi);
        if (vhit) r = Dragged(r, vhit, 0, dy, mmi);
      }
      PlaceAt(h, r);
      continue;
    }
    // A click ends the mode and keeps the window where it is.
    if (m.message == WM_LBUTTONDOWN || m.message == WM_NCLBUTTONDOWN) return;
    if (IsMouseMessage(m.message) || IsKeyMessage(m.message)) continue;
    DispatchMessage(&m);
  }
}

// A minimize or maximize button: pressed while the pointer stays on it, the command when the
// button comes up over it.
void TrackCaptionButton(HWND h, int hit) {
  Window* w = W(h);
  if (!w) return;
  DrawCaptionButton(w, hit, true);
  bool pressed = true, released = false;
  HWND old_capture = SetCapture(h);
  for (;;) {
    MSG m;
    if (!NextTrackingMessage(m)) break;
    // Refreshed after every message, since a dispatched one may have destroyed the window.
    if (!(w = W(h))) return;
    const bool release = m.message == WM_LBUTTONUP || m.message == WM_NCLBUTTONUP;
    if (m.message == WM_MOUSEMOVE || m.message == WM_NCMOUSEMOVE || release) {
      // The release is tested as well, so the position where the button comes up decides, even if
      // no move was seen before it.
      bool over = DefaultHitTest(w, m.pt) == hit;
      if (over != pressed) {
        pressed = over;
        DrawCaptionButton(w, hit, pressed);
      }
      if (release) {
        released = true;
        break;
      }
      continue;
    }
    if (IsMouseMessage(m.message) || IsKeyMessage(m.message)) continue;
    DispatchMessage(&m);
  }
  if (S().capture == h) S().capture = W(old_capture) && old_capture != h ? old_capture : 0;
  if (!(w = W(h))) return;
  // The button is drawn up again before the command goes out, since the command can change the
  // window's size and frame.
  if (pressed) DrawCaptionButton(w, hit, false);
  // Only a release over the button is its command; a press that ended otherwise is none.
  if (!pressed || !released) return;
  // On a maximized window the maximize button restores.
  WPARAM command = hit == HTMINBUTTON ? SC_MINIMIZE : IsZoomed(h) ? SC_RESTORE : SC_MAXIMIZE;
  SendMessage(h, WM_SYSCOMMAND, command, MAKELPARAM(S().cursor.x, S().cursor.y));
}

LRESULT SysCommand(HWND h, WPARAM wparam, LPARAM lparam) {
  Window* w = W(h);
  // The low four bits say what part was grabbed, the rest is the command. SC_MOVE + HTCAPTION is
  // 0xF012: command 0xF010, area 2. Area 0 means the command came without a grabbed part, and the
  // keyboard loop runs.
  WPARAM command = wparam & 0xFFF0;
  int area = wparam & 0x000F;
  switch (command) {
    case SC_CLOSE: SendMessage(h, WM_CLOSE, 0, 0); return 0;
    case SC_MINIMIZE: ShowWindow(h, SW_MINIMIZE); return 0;
    case SC_MAXIMIZE: ShowWindow(h, SW_SHOWMAXIMIZED); return 0;
    case SC_RESTORE: ShowWindow(h, SW_RESTORE); return 0;
    case SC_MOVE:
      if (IsZoomed(h)) return 0;  // a maximized window stays where it is
      if (area)
        TrackWithMouse(h, HTCAPTION, PointFrom(lparam));
      else
        TrackWithKeys(h, false);
      return 0;
    case SC_SIZE:
      if (IsZoomed(h) || IsIconic(h) || !(w->style & WS_THICKFRAME)) return 0;
      // Undoes the coding in NcButtonDown, where edges count from 1 so that none is mistaken for
      // the keyboard's 0. HTBOTTOMRIGHT, 17, is sent as 8 and comes back as 10 + 8 - 1 = 17.
      if (area)
        TrackWithMouse(h, HTLEFT + area - 1, PointFrom(lparam));
      else
        TrackWithKeys(h, true);
      return 0;
    case SC_KEYMENU:
    case SC_MOUSEMENU:
      if (NonClient().key_menu) NonClient().key_menu(h, wparam, lparam);
      return 0;
    default: return 0;
  }
}

// Moves and sizes are sent to the window as WM_SYSCOMMAND instead of being started here, so its
// own procedure can refuse or replace them before SysCommand sees them.
LRESULT NcButtonDown(HWND h, WPARAM hit, LPARAM lparam) {
  Window* w = W(h);
  POINT pt = PointFrom(lparam);
  switch (static_cast<int16_t>(hit)) {
    case HTCAPTION: SendMessage(h, WM_SYSCOMMAND, SC_MOVE + HTCAPTION, lparam); return 0;
    case HTSYSMENU:
    case HTMENU:
    case HTVSCROLL:
    case HTHSCROLL:
      // Menus and scroll bars are tracked by a hook; while none is set, the press does nothing.
      if (NonClient().track) NonClient().track(h, static_cast<int16_t>(hit), pt);
      return 0;
    case HTMINBUTTON:
    case HTMAXBUTTON: TrackCaptionButton(h, static_cast<int16_t>(hit)); return 0;
    case HTLEFT:
    case HTRIGHT:
    case HTTOP:
    case HTTOPLEFT:
    case HTTOPRIGHT:
    case HTBOTTOM:
    case HTBOTTOMLEFT:
    case HTBOTTOMRIGHT:
      if (w->style & WS_THICKFRAME)
        SendMessage(h, WM_SYSCOMMAND, SC_SIZE + (static_cast<int16_t>(hit) - HTLEFT + 1), lparam);
      return 0;
    default: return 0;
  }
}

LRESULT NcDoubleClick(HWND h, WPARAM hit, LPARAM lparam) {
  Window* w = W(h);
  switch (static_cast<int16_t>(hit)) {
    case HTCAPTION:
      // A minimized window is restored whatever its style; otherwise the caption toggles between
      // maximized and restored, and only if the window has a maximize box.
      if (IsIconic(h))
        SendMessage(h, WM_SYSCOMMAND, SC_RESTORE, 0);
      else if (w->style & WS_MAXIMIZEBOX)
        SendMessage(h, WM_SYSCOMMAND, IsZoomed(h) ? SC_RESTORE : SC_MAXIMIZE, 0);
      return 0;
    case HTSYSMENU:
      // A double-click on the system menu box closes the window.
      SendMessage(h, WM_SYSCOMMAND, SC_CLOSE, 0);
      return 0;
    default:
      // Elsewhere (a scroll arrow, a caption button, a border) the second press is a press.
      return NcButtonDown(h, hit, lparam);
  }
}

LRESULT SetCursorDefault(HWND h, WPARAM wparam, LPARAM lparam) {
  Window* w = W(h);
  int hit = static_cast<int16_t>(LOWORD(lparam));
  UINT mouse = HIWORD(lparam);
  // A parent may choose the cursor for its children.
  if ((w->style & WS_CHILD) && W(w->parent) && SendMessage(w->parent, WM_SETCURSOR, wparam, lparam)) return TRUE;
  switch (hit) {
    case HTERROR:
      // The high word is the mouse message behind this one, so a press beeps and mere movement
      // stays silent.
      if (mouse == WM_LBUTTONDOWN || mouse == WM_RBUTTONDOWN) MessageBeep(0);
      SetCursor(LoadCursor(0, IDC_ARROW));
      return TRUE;
    case HTCLIENT:
      if (w->cls->cursor) {
        SetCursor(w->cls->cursor);
        return TRUE;
      }
      // With no class cursor nothing is set, and FALSE tells the sender so.
      return FALSE;
    // Loading on every mouse move is cheap: LoadCursor returns the handle it made the first time.
    case HTLEFT:
    case HTRIGHT: SetCursor(LoadCursor(0, IDC_SIZEWE)); return TRUE;
    case HTTOP:
    case HTBOTTOM: SetCursor(LoadCursor(0, IDC_SIZENS)); return TRUE;
    case HTTOPLEFT:
    case HTBOTTOMRIGHT: SetCursor(LoadCursor(0, IDC_SIZENWSE)); return TRUE;
    case HTTOPRIGHT:
    case HTBOTTOMLEFT: SetCursor(LoadCursor(0, IDC_SIZENESW)); return TRUE;
    default: SetCursor(LoadCursor(0, IDC_ARROW)); return TRUE;
  }
}

LRESULT Wheel(HWND h, WPARAM wparam, LPARAM lparam) {
  Window* w = W(h);
  NonClientPart& nc = NonClient();
  if (nc.scroll_bar_visible && nc.scroll_bar_visible(h, SB_VERT)) {
    // One notch is 120 and scrolls three lines. A delta of 240 sends six SB_LINEUP and then
    // SB_ENDSCROLL; one of 60 comes to zero notches and sends nothing.
    int notches = static_cast<int16_t>(wparam) / 120;
    int code = notches > 0 ? SB_LINEUP : SB_LINEDOWN;
    // The window may be destroyed by its own scroll handler, so it is checked before each line.
    for (int i = 0; i < 3 * std::abs(notches) && W(h); ++i) SendMessage(h, WM_VSCROLL, static_cast<WPARAM>(code), 0);
    if (W(h) && notches) SendMessage(h, WM_VSCROLL, SB_ENDSCROLL, 0);
    return 0;
  }
  // A child without a vertical scroll bar hands the wheel to its parent, so it climbs until some
  // window takes it.
  if ((w->style & WS_CHILD) && W(w->parent)) return SendMessage(w->parent, WM_MOUSEWHEEL, wparam, lparam);
  return 0;
}

LRESULT Activate(HWND h, WPARAM wparam) {
  Window* w = W(h);
  if (wparam == WA_INACTIVE || IsIconicWindow(w)) return 0;
  // The window gets back the focus it had when it was last active.
  HWND f = w->last_focus;
  Window* fw = W(f);
  // The remembered window may since have been destroyed, moved elsewhere, hidden or disabled; then
  // the focus goes to the window itself.
  if (fw && (f == h || IsChild(h, f)) && IsWindowVisible(f) && !(fw->style & WS_DISABLED))
    SetFocus(f);
  else
    SetFocus(h);
  return 0;
}

}  // namespace

}  // namespace user

using user::S;
using user::W;
using user::Window;

// Much of this works by sending further messages. A press on the caption arrives as
// WM_NCLBUTTONDOWN, NcButtonDown turns it into WM_SYSCOMMAND, and once the window's procedure has
// passed that back here, SysCommand runs the tracking loop, which returns when the drag is over. A
// handle with no window gives 0.
LRESULT DefWindowProc(HWND h, UINT message, WPARAM wparam, LPARAM lparam) {
  Window* w = W(h);
  if (!w) return 0;
  user::State& s = S();
  switch (message) {
    case WM_NCCREATE: {
      auto* cs = reinterpret_cast<const CREATESTRUCT*>(lparam);
      // A resource number in place of a name is not a pointer, so it must not be read as text.
      if (cs && cs->lpszName && !IS_INTRESOURCE(cs->lpszName)) user::SetWindowTextField(w, cs->lpszName);
      return TRUE;
    }
    case WM_NCCALCSIZE: {
      auto* r = reinterpret_cast<RECT*>(lparam);
      if (!r) return 0;
      // The frame is worked out for a rectangle at the origin and then shifted back. For {100, 50,
      // 400, 250} it is given {0, 0, 300, 200}; a client area of {4, 24, 296, 196} would come back
      // as {104, 74, 396, 246}.
      user::FrameLayout f = user::ComputeFrame(w, {0, 0, r->right - r->left, r->bottom - r->top});
      *r = {r->left + f.client.left, r->top + f.client.top, r->left + f.client.right, r->top + f.client.bottom};
      return 0;
    }
    case WM_NCHITTEST: return user::DefaultHitTest(w, user::PointFrom(lparam));
    case WM_NCPAINT: user::DefaultNcPaint(w); return 0;
    case WM_NCACTIVATE:
      w->nc_active = wparam != 0;
      // Only marks the frame as out of date; nothing is drawn here.
      w->nc_dirty = true;
      return TRUE;
    case WM_ACTIVATE: return user::Activate(h, wparam);
    case WM_MOUSEACTIVATE:
      if ((w->style & WS_CHILD) && W(w->parent)) {
        LRESULT r = SendMessage(w->parent, WM_MOUSEACTIVATE, wparam, lparam);
        // A parent's nonzero answer stands; zero leaves the choice to the child.
        if (r) return r;
      }
      return MA_ACTIVATE;
    case WM_SETCURSOR: return user::SetCursorDefault(h, wparam, lparam);
    case WM_ERASEBKGND: {
      HBRUSH brush = user::ClassBrush(w->cls->background);
      // Returning 0 says that the background has not been erased.
      if (!brush || !wparam) return 0;
      RECT r{0, 0, w->client.width(), w->client.height()};
      gdi::EraseBackground(static_cast<HDC>(wparam), r, brush);
      return 1;
    }
    case WM_ICONERASEBKGND: return 0;
    case WM_PAINT: {
      PAINTSTRUCT ps;
      // Painting nothing still has to validate the window, or WM_PAINT would keep coming.
      BeginPaint(h, &ps);
      EndPaint(h, &ps);
      return 0;
    }
    case WM_SETTEXT: user::SetWindowTextField(w, reinterpret_cast<const char*>(lparam)); return TRUE;
    case WM_GETTEXT: {
      auto* buffer = reinterpret_cast<char*>(lparam);
      if (!buffer || wparam == 0) return 0;
      // The count includes the terminating zero: "Hello" with a count of 4 copies "Hel" and
      // returns 3. A count of 0 is turned away above, since subtracting 1 would wrap round to a
      // huge size.
      size_t n = std::min(w->text.size(), static_cast<size_t>(wparam) - 1);
      std::memcpy(buffer, w->text.data(), n);
      buffer[n] = 0;
      return static_cast<LRESULT>(n);
    }
    case WM_GETTEXTLENGTH: return static_cast<LRESULT>(w->text.size());
    case WM_CLOSE: DestroyWindow(h); return 0;
    case WM_QUERYENDSESSION:
    case WM_QUERYOPEN: return TRUE;
    case WM_SYSCOMMAND: return user::SysCommand(h, wparam, lparam);
    case WM_SYSKEYDOWN:
      // Bit 29 is set while Alt is down. The command goes to the top-level window, so Alt+F4 in a
      // child closes the whole window.
      if (wparam == VK_F4 && (lparam & (1L << 29))) SendMessage(user::TopLevelHandle(h), WM_SYSCOMMAND, SC_CLOSE, 0);
      return 0;
    case WM_SYSKEYUP:
      // Alt pressed and released alone, or F10, opens the menu bar.
      if ((wparam == VK_MENU && s.alt_alone) || wparam == VK_F10) {
        // Cleared first, so that one press of Alt opens the menu once.
        s.alt_alone = false;
        SendMessage(user::TopLevelHandle(h), WM_SYSCOMMAND, SC_KEYMENU, 0);
      }
      return 0;
    case WM_SYSCHAR:
      // With Alt down, the character travels in lparam so the menu can look for its mnemonic.
      if (lparam & (1L << 29))
        SendMessage(user::TopLevelHandle(h), WM_SYSCOMMAND, SC_KEYMENU, static_cast<LPARAM>(wparam));
      else
        MessageBeep(0);
      return 0;
    case WM_NCLBUTTONDOWN: return user::NcButtonDown(h, wparam, lparam);
    case WM_NCLBUTTONDBLCLK: return user::NcDoubleClick(h, wparam, lparam);
    case WM_MOUSEWHEEL: return user::Wheel(h, wparam, lparam);
    case WM_CTLCOLOR: {
      HDC dc = static_cast<HDC>(wparam);
      // A scroll bar gets just a brush. Other controls also have their text and background colours
      // set in the DC, to match the brush returned.
      if (HIWORD(lparam) == CTLCOLOR_SCROLLBAR) return user::SysColorBrush(COLOR_SCROLLBAR);
      SetBkColor(dc, GetSysColor(COLOR_WINDOW));
      SetTextColor(dc, GetSysColor(COLOR_WINDOWTEXT));
      return user::SysColorBrush(COLOR_WINDOW);
    }
    case WM_CANCELMODE:
      // Another window's capture is left alone.
      if (s.capture == h) ReleaseCapture();
      return 0;
    case WM_SETREDRAW: w->no_redraw = wparam == 0; return 0;
    case WM_QUERYDRAGICON: return w->cls->icon;
    default: return 0;
  }
}
