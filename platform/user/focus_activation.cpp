// The active top-level window, the keyboard focus and the mouse capture.
#include "user/window_manager.h"

namespace user {

namespace {

// Keeps the active window, focus and capture handles of the shared state in step as windows are
// activated, focused or taken away. SetFocus and ActivateWindow call each other: focusing a
// control first activates its top-level window, and activation clears a focus left in another one.
// The state changes before the messages that announce it, and their handlers may destroy windows
// or move activation again, so handles are looked up afresh after sending.
bool OwnedBy(const Window* w, HWND owner) {
  for (int guard = 0; w && w->owner && guard < 64; ++guard) {
    if (w->owner == owner) return true;
    w = W(w->owner);
  }
  return false;
}

// Windows owned by `going`, directly or through other owners, are refused along with it.
bool CanActivate(const Window* w, const Window* going) {
  return w && w != going && !w->destroying && (w->style & WS_VISIBLE) && !(w->style & WS_DISABLED) &&
         !(w->style & WS_CHILD) && !(going && OwnedBy(w, going->self));
}

}  // namespace

void ActivateWindow(HWND h, int how) {
  State& s = S();
  Window* w = TopLevelOf(W(h));
  if (!w) return;
  h = w->self;
  HWND old = s.active;
  if (old == h) return;
  s.active = h;
  if (Window* o = W(old)) {
    SendMessage(old, WM_NCACTIVATE, FALSE, 0);
    SendMessage(old, WM_ACTIVATE, WA_INACTIVE, MAKELPARAM(h, IsIconicWindow(W(old)) ? 1 : 0));
    if ((o = W(old)) && IsIconicWindow(o)) InvalidateIconLabel(o);
  }
  // A handler may have activated another window or destroyed this one; the newer state then
  // stands.
  if (s.active != h || !W(h)) return;
  SetWindowPos(h, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
  if (s.active != h || !W(h)) return;
  SendMessage(h, WM_NCACTIVATE, TRUE, 0);
  if (s.active != h || !W(h)) return;
  SendMessage(h, WM_ACTIVATE, static_cast<WPARAM>(how), MAKELPARAM(old, IsIconicWindow(W(h)) ? 1 : 0));
  if ((w = W(h)) && IsIconicWindow(w)) InvalidateIconLabel(w);
  // The focus never stays in a window that is no longer active.
  if (s.active == h && s.focus) {
    Window* f = TopLevelOf(W(s.focus));
    if (f && f->self != h) SetFocus(0);
  }
  UpdateHostWindow();
}

bool ActivateNextWindow(Window* going) {
  State& s = S();
  Window* next = nullptr;
  // The owner comes first, then the first suitable child of the desktop.
  if (Window* owner = W(going->owner); CanActivate(owner, going)) next = owner;
  if (!next)
    if (Window* desk = W(s.desktop))
      for (HWND t : desk->children)
        if (Window* c = W(t); CanActivate(c, going)) {
          next = c;
          break;
        }
  if (!next) return false;
  ActivateWindow(next->self, WA_ACTIVE);
  return true;
}

void ActivateAnotherThan(Window* going) {
  State& s = S();
  Window* act = W(s.active);
  // Nothing to do unless activation rests on `going` or a window it owns.
  if (!act || (act != going && !OwnedBy(act, going->self))) return;
  if (ActivateNextWindow(going)) return;
  HWND old = s.active;
  // With no successor, both handles are cleared before the messages, so handlers already see no
  // active window or focus.
  s.active = 0;
  HWND focus = s.focus;
  s.focus = 0;
  if (W(focus)) SendMessage(focus, WM_KILLFOCUS, 0, 0);
  if (W(old)) {
    SendMessage(old, WM_NCACTIVATE, FALSE, 0);
    SendMessage(old, WM_ACTIVATE, WA_INACTIVE, 0);
  }
}

void FocusLeaving(Window* going) {
  State& s = S();
  if (!s.focus || (s.focus != going->self && !IsChild(going->self, s.focus))) return;
  Window* parent = (going->style & WS_CHILD) ? W(going->parent) : nullptr;
  // A child passes the focus to its parent, unless that is being destroyed too or is the desktop.
  if (parent && !parent->destroying && parent->self != s.desktop) {
    SetFocus(parent->self);
    return;
  }
  HWND focus = s.focus;
  s.focus = 0;
  if (W(focus)) SendMessage(focus, WM_KILLFOCUS, 0, 0);
}

}  // namespace user

using user::S;
using user::W;
using user::Window;

HWND SetFocus(HWND h) {
  user::State& s = S();
  HWND old = s.focus;
  if (h == old) return old;
  if (h) {
    Window* w = W(h);
    if (!w || w->destroying) return 0;
    Window* top = user::TopLevelOf(w);
    if (top && top->self != s.active) {
      user::ActivateWindow(top->self, WA_ACTIVE);
      // Handlers run by the activation may already have focused this window, or destroyed it.
      if (s.focus == h || !W(h)) return old;
    }
    if ((top = user::TopLevelOf(W(h)))) top->last_focus = h;
  }
  // Read again, since activation may have moved the focus; `old` remains the return value.
  HWND losing = s.focus;
  s.focus = h;
  if (losing && W(losing)) SendMessage(losing, WM_KILLFOCUS, h, 0);
  // Skipped when the loser's handler moved the focus elsewhere or destroyed the window.
  if (h && s.focus == h && W(h)) SendMessage(h, WM_SETFOCUS, losing, 0);
  return old;
}

HWND GetFocus() { return S().focus; }

HWND SetActiveWindow(HWND h) {
  user::State& s = S();
  HWND old = s.active;
  Window* w = W(h);
  if (!w || (w->style & WS_CHILD) || !user::IsTopLevel(w)) return 0;
  user::ActivateWindow(h, WA_ACTIVE);
  return old;
}

HWND GetActiveWindow() { return S().active; }

HWND SetCapture(HWND h) {
  user::State& s = S();
  HWND old = s.capture;
  // An unknown handle leaves the capture as it is; ReleaseCapture clears it.
  if (W(h)) s.capture = h;
  return old;
}

void ReleaseCapture() { S().capture = 0; }

HWND GetCapture() { return S().capture; }
