// Host input becomes messages: keys for the focus, typed characters, the mouse for the window
// under the pointer (or the capture), double-clicks decided here by time and distance, and the
// host's own events (close, resize, expose). Events are taken from the host one at a time, as
// the queue needs them, so that what a message's handler changes (the capture, the focus, a
// window shown) applies to the input that follows it.
#include "user/window_manager.h"

#include <algorithm>
#include <cstdlib>

namespace user {

namespace {

constexpr size_t kMaxRawInput = 512;

void SetKey(BYTE* table, int vk, bool down) {
  vk &= 0xFF;
  if (down) {
    if (!(table[vk] & 0x80)) table[vk] ^= 0x01;
    table[vk] |= 0x80;
  } else {
    table[vk] &= static_cast<BYTE>(~0x80);
  }
}

int ButtonKey(int button) {
  switch (button) {
    case 1: return VK_LBUTTON;
    case 2: return VK_RBUTTON;
    case 3: return VK_MBUTTON;
    default: return 0;
  }
}

void Track(BYTE* keys, POINT& cursor, const host::Event& e) {
  switch (e.type) {
    case host::EventType::KeyDown: SetKey(keys, e.vk, true); break;
    case host::EventType::KeyUp: SetKey(keys, e.vk, false); break;
    case host::EventType::MouseMove:
    case host::EventType::Wheel: cursor = {e.x, e.y}; break;
    case host::EventType::ButtonDown:
    case host::EventType::ButtonUp:
      cursor = {e.x, e.y};
      if (int vk = ButtonKey(e.button)) SetKey(keys, vk, e.type == host::EventType::ButtonDown);
      break;
    case host::EventType::FocusLost:
      for (int i = 0; i < 256; ++i) keys[i] &= static_cast<BYTE>(~0x80);
      break;
    default: break;
  }
}

WPARAM MouseKeys(const BYTE* keys) {
  WPARAM mk = 0;
  if (keys[VK_LBUTTON] & 0x80) mk |= MK_LBUTTON;
  if (keys[VK_RBUTTON] & 0x80) mk |= MK_RBUTTON;
  if (keys[VK_MBUTTON] & 0x80) mk |= MK_MBUTTON;
  if (keys[VK_SHIFT] & 0x80) mk |= MK_SHIFT;
  if (keys[VK_CONTROL] & 0x80) mk |= MK_CONTROL;
  return mk;
}

bool Disabled(const Window* w) {
  if (!w || (w->style & WS_DISABLED)) return true;
  const Window* top = TopLevelOf(const_cast<Window*>(w));
  return top && (top->style & WS_DISABLED);
}

// The window the mouse is over: the deepest shown child, passing over disabled children and
// those that call themselves transparent.
HWND InputWindowAt(POINT pt, LRESULT* hit) {
  State& s = S();
  Window* desk = W(s.desktop);
  if (!desk) return 0;
  for (HWND t : desk->children) {
    Window* w = W(t);
    if (!w || !(w->style & WS_VISIBLE) || !ScreenRectOf(w).contains(pt.x, pt.y)) continue;
    for (bool deeper = true; deeper && !IsIconicWindow(w);) {
      deeper = false;
      if (!ClientRectOnScreen(w).contains(pt.x, pt.y)) break;
      for (HWND c : w->children) {
        Window* cw = W(c);
        if (cw && (cw->style & WS_VISIBLE) && !(cw->style & WS_DISABLED) && ScreenRectOf(cw).contains(pt.x, pt.y)) {
          w = cw;
          deeper = true;
          break;
        }
      }
    }
    HWND h = w->self;
    *hit = SendMessage(h, WM_NCHITTEST, 0, MAKELPARAM(pt.x, pt.y));
    while (*hit == HTTRANSPARENT && W(h) && (W(h)->style & WS_CHILD)) {
      h = W(h)->parent;
      *hit = SendMessage(h, WM_NCHITTEST, 0, MAKELPARAM(pt.x, pt.y));
    }
    return W(h) ? h : 0;
  }
  *hit = HTCLIENT;
  return s.desktop;
}

bool IsDoubleClick(HWND target, int button, bool client, POINT pt, uint32_t time) {
  State& s = S();
  Window* w = W(target);
  ClickRecord& last = s.last_click;
  bool wanted = !client || (w && (w->cls->style & CS_DBLCLKS));
  bool dbl = wanted && last.valid && last.window == target && last.button == button && last.client == client &&
             time - last.time <= GetDoubleClickTime() &&
             std::abs(pt.x - last.pt.x) <= GetSystemMetrics(SM_CXDOUBLECLK) / 2 &&
             std::abs(pt.y - last.pt.y) <= GetSystemMetrics(SM_CYDOUBLECLK) / 2;
  if (dbl)
    last.valid = false;  // a third press starts afresh
  else
    last = ClickRecord{true, target, button, client, time, pt};
  return dbl;
}

LPARAM Packed(int x, int y) { return MAKELPARAM(x, y); }

void MouseInput(const host::Event& e) {
  State& s = S();
  POINT pt{e.x, e.y};
  bool move = e.type == host::EventType::MouseMove;
  bool down = e.type == host::EventType::ButtonDown;
  int vk = move ? 0 : ButtonKey(e.button);
  if (!move && !vk) return;
  s.cursor = pt;
  if (vk) SetKey(s.keys, vk, down);
  if (down) s.alt_alone = false;
  // The old platform's middle button had no messages of its own that the program uses.
  if (e.button == 3 && !move) return;
  UINT base = e.button == 2 ? WM_RBUTTONDOWN : WM_LBUTTONDOWN;
  UINT client_message = move ? WM_MOUSEMOVE : down ? base : base + 1;
  WPARAM mk = MouseKeys(s.keys);

  if (Window* c = W(s.capture)) {
    POINT o = ClientOrigin(c);
    UINT m = client_message;
    if (down && IsDoubleClick(c->self, e.button, true, pt, e.time)) m = base + 2;
    PostInput(MSG{c->self, m, mk, Packed(pt.x - o.x, pt.y - o.y), e.time, pt});
    return;
  }

  LRESULT hit = HTNOWHERE;
  HWND target = InputWindowAt(pt, &hit);
  Window* w = W(target);
  if (!w) return;
  if (Disabled(w)) {
    // A disabled window takes nothing; its default cursor handling beeps at a press.
    SendMessage(target, WM_SETCURSOR, target, MAKELPARAM(static_cast<WORD>(HTERROR), client_message));
    return;
  }
  Window* top = TopLevelOf(w);
  if (down && top && top->self != s.active) {
    HWND t = top->self;
    LRESULT r = SendMessage(target, WM_MOUSEACTIVATE, t, MAKELPARAM(static_cast<WORD>(hit), client_message));
    if (r != MA_NOACTIVATE && r != MA_NOACTIVATEANDEAT && W(t)) ActivateWindow(t, WA_CLICKACTIVE);
    if (r == MA_ACTIVATEANDEAT || r == MA_NOACTIVATEANDEAT) return;
    if (!(w = W(target))) return;
  }
  SendMessage(target, WM_SETCURSOR, target, MAKELPARAM(static_cast<WORD>(hit), client_message));
  if (!(w = W(target))) return;
  if (hit == HTCLIENT) {
    UINT m = client_message;
    if (down && IsDoubleClick(target, e.button, true, pt, e.time)) m = base + 2;
    POINT o = ClientOrigin(w);
    PostInput(MSG{target, m, mk, Packed(pt.x - o.x, pt.y - o.y), e.time, pt});
    return;
  }
  UINT m;
  if (move)
    m = WM_NCMOUSEMOVE;
  else if (e.button != 1)
    return;
  else if (down)
    m = IsDoubleClick(target, 1, false, pt, e.time) ? WM_NCLBUTTONDBLCLK : WM_NCLBUTTONDOWN;
  else
    m = WM_NCLBUTTONUP;
  PostInput(MSG{target, m, static_cast<WPARAM>(hit), Packed(pt.x, pt.y), e.time, pt});
}

HWND KeyTarget() {
  State& s = S();
  HWND target = s.focus ? s.focus : s.active;
  Window* w = W(target);
  if (!w || Disabled(w)) return 0;
  return target;
}

void KeyInput(const host::Event& e, bool down) {
  State& s = S();
  int vk = e.vk & 0xFF;
  bool was_down = (s.keys[vk] & 0x80) != 0;
  SetKey(s.keys, vk, down);
  if (down) {
    if (vk == VK_MENU) {
      if (!was_down) s.alt_alone = true;
    } else {
      s.alt_alone = false;
    }
  }
  if (vk == VK_MENU && !down) s.alt_char = 0;
  HWND target = KeyTarget();
  if (!target) return;
  bool alt = (s.keys[VK_MENU] & 0x80) != 0 || (vk == VK_MENU && down);
  // Keys with Alt held, F10, and every key while nothing has the focus are system keys.
  bool sys = alt || vk == VK_MENU || vk == VK_F10 || !s.focus;
  UINT m = down ? (sys ? WM_SYSKEYDOWN : WM_KEYDOWN) : (sys ? WM_SYSKEYUP : WM_KEYUP);
  DWORD bits = 1;
  if (alt) bits |= 1u << 29;
  if (!down || was_down) bits |= 1u << 30;
  if (!down) bits |= 1u << 31;
  PostInput(MSG{target, m, static_cast<WPARAM>(vk), static_cast<LPARAM>(bits), e.time, s.cursor});
}

void TextInput(const host::Event& e) {
  State& s = S();
  if (!e.ch) return;
  bool alt = (s.keys[VK_MENU] & 0x80) != 0;
  if (alt && s.alt_char) {
    // The host's own text for an Alt+key whose mnemonic TranslateMessage has already made.
    unsigned char lower = (e.ch >= 'A' && e.ch <= 'Z') ? static_cast<unsigned char>(e.ch + 32) : e.ch;
    bool same = lower == s.alt_char;
    s.alt_char = 0;
    if (same) return;
  }
  HWND target = KeyTarget();
  if (!target) return;
  UINT m = (alt || !s.focus) ? WM_SYSCHAR : WM_CHAR;
  DWORD bits = 1 | (alt ? 1u << 29 : 0);
  PostInput(MSG{target, m, static_cast<WPARAM>(e.ch), static_cast<LPARAM>(bits), e.time, s.cursor});
}

void WheelInput(const host::Event& e) {
  State& s = S();
  POINT pt{e.x, e.y};
  s.cursor = pt;
  HWND target = s.capture;
  if (!W(target)) {
    LRESULT hit;
    target = InputWindowAt(pt, &hit);
  }
  Window* w = W(target);
  if (!w || Disabled(w) || target == s.desktop) return;
  int delta = std::clamp(e.wheel * 120, -32768, 32767);
  PostInput(
      MSG{target, WM_MOUSEWHEEL, static_cast<WPARAM>(static_cast<int16_t>(delta)), Packed(pt.x, pt.y), e.time, pt});
}

// What the window manager did to the host window becomes the main window's own move, size
// and state, without telling the host again. The state comes first, whichever event brought
// it, so that the size of a maximized window never becomes the normal placement; the rectangle
// is always the host's, whatever order the desktop told things in.
void HostPlaced(const host::Event& e) {
  State& s = S();
  Window* w = W(s.host_window);
  if (!w) return;
  HWND h = w->self;
  s.placing_from_host = true;
  int command = e.state == host::WindowState::Minimized   ? SW_SHOWMINNOACTIVE
                : e.state == host::WindowState::Maximized ? SW_SHOWMAXIMIZED
                                                          : SW_RESTORE;
  bool already = e.state == host::WindowState::Minimized   ? IsIconicWindow(w)
                 : e.state == host::WindowState::Maximized ? (w->style & WS_MAXIMIZE) && !IsIconicWindow(w)
                                                           : !(w->style & (WS_MINIMIZE | WS_MAXIMIZE));
  if (!already) ShowWindow(h, command);
  if ((w = W(h)) && !IsIconicWindow(w)) {
    if (e.type == host::EventType::Resize && e.w > 0 && e.h > 0)
      SetWindowPos(h, 0, 0, 0, e.w, e.h, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    else if (e.type == host::EventType::Moved)
      SetWindowPos(h, 0, e.x, e.y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
  }
  s.placing_from_host = false;
}

void HostResize(int width, int height) {
  State& s = S();
  if (width <= 0 || height <= 0) return;
  SizeScreen(width, height, gfx::PixelFromColorref(s.sys_colors[COLOR_BACKGROUND]));
  if (Window* desk = W(s.desktop)) {
    desk->rect = s.screen.bounds();
    desk->client = {0, 0, width, height};
  }
  s.viewport = s.display_area = s.screen.bounds();
  LayoutMaximizedWindows();
  InvalidateSubtree(W(s.desktop));
  RefreshDCs();
  s.dirty = s.screen.bounds();
}

// A host that lends the screen its picture makes that picture anew whenever its window's size is
// reported, even an unchanged one: the screen moves into the new one and is drawn again whole.
void FollowHostPicture() {
  State& s = S();
  if (!s.host) return;
  uint32_t* shown = s.host->Framebuffer(s.screen.width(), s.screen.height());
  if (shown == s.screen.data() || (!shown && !s.screen.adopted())) return;
  SizeScreen(s.screen.width(), s.screen.height(), gfx::PixelFromColorref(s.sys_colors[COLOR_BACKGROUND]));
  InvalidateSubtree(W(s.desktop));
  RefreshDCs();
  s.dirty = s.screen.bounds();
}

void Convert(const host::Event& e) {
  State& s = S();
  switch (e.type) {
    case host::EventType::KeyDown: KeyInput(e, true); break;
    case host::EventType::KeyUp: KeyInput(e, false); break;
    case host::EventType::Text: TextInput(e); break;
    case host::EventType::MouseMove:
    case host::EventType::ButtonDown:
    case host::EventType::ButtonUp: MouseInput(e); break;
    case host::EventType::Wheel: WheelInput(e); break;
    case host::EventType::Close: {
      // Closing the host window is the main window's Close, but never while it is disabled
      // (under a modal dialog or a print job).
      UpdateHostWindow();
      Window* main = W(s.main_window);
      if (main && !main->destroying && !(main->style & WS_DISABLED))
        PostMessage(main->self, WM_SYSCOMMAND, SC_CLOSE, 0);
      break;
    }
    case host::EventType::Terminate:
      s.terminate_pending = true;
      DeliverPendingTerminate();
      break;
    case host::EventType::Resize:
      if (s.integrated && s.host_window)
        HostPlaced(e);
      else
        HostResize(e.w, e.h);
      FollowHostPicture();
      break;
    case host::EventType::Moved:
    case host::EventType::State:
      if (s.integrated) HostPlaced(e);
      break;
    case host::EventType::Expose: s.dirty = s.screen.bounds(); break;
    case host::EventType::FocusLost:
      Track(s.keys, s.cursor, e);
      s.alt_alone = false;
      break;
    case host::EventType::FocusGained: break;
  }
}

}  // namespace

// The host's positions are surface pixels; the platform's are screen coordinates.
host::Event ToScreen(host::Event e) {
  switch (e.type) {
    case host::EventType::MouseMove:
    case host::EventType::ButtonDown:
    case host::EventType::ButtonUp:
    case host::EventType::Wheel:
      e.x += S().viewport.left;
      e.y += S().viewport.top;
      break;
    default: break;
  }
  return e;
}

void KeepHostEvent(const host::Event& from_host) {
  State& s = S();
  host::Event e = ToScreen(from_host);
  Track(s.async_keys, s.async_cursor, e);
  s.raw_input.push_back(e);
}

void PullHostEvents() {
  State& s = S();
  host::Event e;
  while (s.host && s.raw_input.size() < kMaxRawInput && s.host->PollEvent(e)) KeepHostEvent(e);
}

void ConvertInputBeforeQueued() {
  State& s = S();
  PullHostEvents();
  while (!s.raw_input.empty() && !s.queue.empty() &&
         static_cast<int32_t>(s.raw_input.front().time - s.queue.front().time) <= 0)
    ConvertNextInput();
}

bool ConvertNextInput() {
  State& s = S();
  host::Event e;
  if (!s.raw_input.empty()) {
    e = s.raw_input.front();
    s.raw_input.pop_front();
  } else {
    if (!s.host || !s.host->PollEvent(e)) return false;
    e = ToScreen(e);
    Track(s.async_keys, s.async_cursor, e);
  }
  Convert(e);
  return true;
}

}  // namespace user

using user::S;

int GetKeyState(int vk) {
  BYTE b = S().keys[vk & 0xFF];
  return static_cast<int16_t>(((b & 0x80) ? 0x8000 : 0) | (b & 0x01));
}

// Both tell the state as it is now: what the host has already reported counts, whether or not
// the queue has come to it.
int GetAsyncKeyState(int vk) {
  user::PullHostEvents();
  BYTE b = S().async_keys[vk & 0xFF];
  return static_cast<int16_t>((b & 0x80) ? 0x8000 : 0);
}

void GetCursorPos(POINT* point) {
  user::PullHostEvents();
  if (point) *point = S().async_cursor;
}

BOOL MessageBeep(UINT) {
  ++S().beeps;
  return TRUE;
}
