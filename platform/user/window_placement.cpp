// Where windows are: rectangles, the Z order, visible regions, moving, sizing, showing, hiding,
// minimizing and maximizing, and the repainting that each change makes necessary.
#include "user/window_manager.h"

#include <algorithm>
#include <cstdlib>

namespace user {

namespace {

// Computes where each window lies and what of it can be seen, and carries out each change of
// place, size, order or state. Rectangles are stored relative to the parent's client area and
// turned into screen coordinates by climbing the parents. ShowWindow, MoveWindow and the minimize,
// maximize and restore steps end in SetWindowPos, which compares the visible region before and
// after, moves or invalidates pixels, and then sends the messages. A message handler may destroy
// the window, so code here looks the handle up again after anything that can send one. In
// integrated mode the host window takes its own path through HostWindowPlaced.
constexpr int kIconCell = 76;       // the spacing of icons along the bottom of the screen
constexpr int kIconLabelRoom = 24;  // under each icon, for its title

// A window without a parent, such as the desktop, is measured from 0, 0; this ends the climb that
// ClientOrigin makes through here.
POINT ParentClientOrigin(const Window* w) {
  Window* p = W(w->parent);
  return p ? ClientOrigin(p) : POINT{0, 0};
}

// Drawing is held back for the locked window and everything inside it, so the parents are searched
// as well.
bool InLockedWindow(const Window* w) {
  HWND locked = S().lock_update;
  if (!locked) return false;
  for (; w; w = W(w->parent))
    if (w->self == locked) return true;
  return false;
}

// Gives, in screen coordinates, the part of a window that really shows. It starts from the
// window's rectangle, cuts it to every parent's client area and to the viewport, then takes away
// what lies above. OccupiedRegion leaves the children in; VisibleRegion takes them out.
gfx::Region RegionOf(const Window* w, bool client_only, bool clip_children) {
  State& s = S();
  if (!w || !ReallyVisible(w) || InLockedWindow(w)) return {};
  gfx::Rect r = client_only ? ClientRectOnScreen(w) : ScreenRectOf(w);
  for (Window* p = W(w->parent); p; p = W(p->parent)) r = r.intersect(ClientRectOnScreen(p));
  r = r.intersect(s.viewport);
  gfx::Region region(r);
  if (region.empty()) return region;
  // Every window above it, and above each of its parents, covers it.
  for (const Window* c = w; c && c->parent; c = W(c->parent)) {
    Window* p = W(c->parent);
    if (!p) break;
    for (HWND sib : p->children) {
      // Children are listed from the top down, so the windows before this one cover it and those
      // after it do not.
      if (sib == c->self) break;
      Window* o = W(sib);
      if (o && (o->style & WS_VISIBLE)) region.subtract(ScreenRectOf(o));
    }
  }
  if (clip_children && !IsIconicWindow(w)) {
    // A child shows only inside the client area; where it reaches past it, the frame stays ours.
    const gfx::Rect inside = ClientRectOnScreen(w);
    for (HWND ch : w->children) {
      Window* o = W(ch);
      if (o && (o->style & WS_VISIBLE)) region.subtract(ScreenRectOf(o).intersect(inside));
    }
  }
  return region;
}

// Marks a window and its descendants for repainting where they show inside the region. Each window
// takes only the pixels its children do not cover, so the recursion shares the region out without
// overlap between parent and child.
void InvalidateScreenIn(Window* w, const gfx::Region& region, const gfx::Rect& bounds) {
  if (!(w->style & WS_VISIBLE)) return;
  // Children show only inside their parent, so a parent that misses the bounds lets the whole
  // branch be skipped.
  if (ScreenRectOf(w).intersect(bounds).empty()) return;
  gfx::Region vis = RegionOf(w, false, true);
  vis.intersect(region);
  if (!vis.empty()) {
    gfx::Rect cr = ClientRectOnScreen(w);
    gfx::Region client_part = vis;
    client_part.intersect(cr);
    gfx::Region frame_part = vis;
    frame_part.subtract(cr);
    if (!frame_part.empty()) w->nc_dirty = true;
    if (!client_part.empty()) {
      POINT o = ClientOrigin(w);
      // Update regions are kept in client coordinates, while the visible part was worked out on
      // the screen.
      client_part.offset(-o.x, -o.y);
      w->update.add(client_part);
      w->erase = true;
    }
  }
  // The children of a minimized window are not shown, so they are left alone.
  if (IsIconicWindow(w)) return;
  std::vector<HWND> children = w->children;
  for (HWND c : children)
    if (Window* cw = W(c)) InvalidateScreenIn(cw, region, bounds);
}

// A window goes back to its earlier slot if no other icon has taken it, so icons do not wander.
// Otherwise it gets the lowest free one: with 0, 1 and 3 taken, slot 2. The endless loop does end,
// because the list of taken slots is finite.
int ChooseIconSlot(Window* w) {
  Window* p = W(w->parent);
  std::vector<int> used;
  if (p)
    for (HWND h : p->children)
      if (Window* o = W(h); o && o != w && IsIconicWindow(o) && o->icon_slot >= 0) used.push_back(o->icon_slot);
  auto free = [&](int slot) { return std::find(used.begin(), used.end(), slot) == used.end(); };
  if (w->icon_slot >= 0 && free(w->icon_slot)) return w->icon_slot;
  for (int slot = 0;; ++slot)
    if (free(slot)) return slot;
}

// Slots fill from the left along the bottom, then row by row upwards. With a 640 by 480 parent and
// 32-pixel icons, a row holds 640 / 76 = 8; slot 9 is row 1, column 1, so x = 76 + 22 = 98 and y =
// 480 - 32 - 24 - 64 = 360.
gfx::Rect IconRectForSlot(const Window* w, int slot) {
  Window* p = W(w->parent);
  int pw = p ? p->client.width() : S().screen.width();
  int ph = p ? p->client.height() : S().screen.height();
  int cx = GetSystemMetrics(SM_CXICON), cy = GetSystemMetrics(SM_CYICON);
  // At least one per row, or a parent narrower than a cell would make the division below divide by
  // zero.
  int per_row = std::max(1, pw / kIconCell);
  int row = slot / per_row, col = slot % per_row;
  int x = col * kIconCell + (kIconCell - cx) / 2;
  int y = ph - cy - kIconLabelRoom - row * (cy + kIconLabelRoom + 8);
  return {x, y, x + cx, y + cy};
}

UINT SizeType(const Window* w) {
  // Tested first, so a window with both style bits set is reported as minimized.
  if (w->style & WS_MINIMIZE) return SIZE_MINIMIZED;
  if (w->style & WS_MAXIMIZE) return SIZE_MAXIMIZED;
  return SIZE_RESTORED;
}

void Restack(Window* w, HWND after) {
  Window* p = W(w->parent);
  if (!p) return;
  auto& list = p->children;
  // Taken out before the search, so the position found is right for the insertion: moving C behind
  // A in A, B, C gives A, C, B.
  list.erase(std::remove(list.begin(), list.end(), w->self), list.end());
  if (after == HWND_BOTTOM) {
    list.push_back(w->self);
  } else {
    // HWND_TOP and a window that is not in the list both give end(), which puts w at the front,
    // the top.
    auto it = after == HWND_TOP ? list.end() : std::find(list.begin(), list.end(), after);
    list.insert(it == list.end() ? list.begin() : it + 1, w->self);
  }
  FixZOrder();
}

// The program may change the defaults in its WM_GETMINMAXINFO handler, so the result is only known
// after the message; the caller must look w up again.
gfx::Rect MaximizedRect(Window* w) {
  MINMAXINFO mmi;
  DefaultMinMaxInfo(w, mmi);
  SendMessage(w->self, WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&mmi));
  return {mmi.ptMaxPosition.x, mmi.ptMaxPosition.y, mmi.ptMaxPosition.x + mmi.ptMaxSize.x,
          mmi.ptMaxPosition.y + mmi.ptMaxSize.y};
}

// SWP_FRAMECHANGED has the client area worked out again even if the size stays the same, since the
// minimize and maximize styles have just changed.
void Place(Window* w, const gfx::Rect& r) {
  SetWindowPos(w->self, 0, r.left, r.top, r.width(), r.height(), SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
}

void Minimize(Window* w) {
  if (IsIconicWindow(w)) return;
  HWND h = w->self;
  // A maximized window already has its normal rectangle saved; saving again would replace it with
  // the maximized one.
  if (!(w->style & WS_MAXIMIZE)) w->normal = w->rect;
  w->restore_maximized = (w->style & WS_MAXIMIZE) != 0;
  if (IsHostWindow(w)) {
    // The desktop shows the minimized host window; it keeps its place and size meanwhile.
    w->style = (w->style | WS_MINIMIZE) & ~WS_MAXIMIZE;
    State& s = S();
    if (s.focus && (s.focus == h || IsChild(h, s.focus))) SetFocus(0);
    HostWindowStateChanged(w);
    // This path does not go through SetWindowPos, which sends WM_SIZE for other windows, so it is
    // sent here.
    if ((w = W(h)) && w->created)
      SendMessage(h, WM_SIZE, SIZE_MINIMIZED, MAKELPARAM(w->client.width(), w->client.height()));
    return;
  }
  w->icon_slot = ChooseIconSlot(w);
  w->style = (w->style | WS_MINIMIZE) & ~WS_MAXIMIZE;
  State& s = S();
  // The keys of a minimized window come to it as system keys, with no focus anywhere.
  if (s.focus && (s.focus == h || IsChild(h, s.focus))) SetFocus(0);
  if ((w = W(h))) Place(w, IconRectForSlot(w, w->icon_slot));
  if ((w = W(h))) InvalidateIconLabel(w);
}

void Maximize(Window* w) {
  if ((w->style & WS_MAXIMIZE) && !IsIconicWindow(w)) return;
  HWND h = w->self;
  const bool hosted = IsHostWindow(w);
  bool was_iconic = IsIconicWindow(w);
  if (!was_iconic)
    w->normal = w->rect;
  else if (!hosted)
    InvalidateIconLabel(w);
  // From here on the window counts as maximized; the code below relies on was_iconic for what it
  // was before.
  w->style = (w->style | WS_MAXIMIZE) & ~WS_MINIMIZE;
  if (hosted && S().placing_from_host) {
    // The desktop maximized the host window: it tells its size and place itself, and what it
    // gives (less its own panels and caption) is not ours to guess.
    if (was_iconic) InvalidateSubtree(w);
    if (w->created) SendMessage(h, WM_SIZE, SIZE_MAXIMIZED, MAKELPARAM(w->client.width(), w->client.height()));
    return;
  }
  HostWindowStateChanged(w);
  gfx::Rect r = MaximizedRect(w);
  // The rectangle was computed through a message, so the window may be gone by now.
  if ((w = W(h))) Place(w, r);
  // If the host window comes back to the rectangle it had, HostWindowPlaced sees no change and
  // returns early, so the repaint is asked for here.
  if ((w = W(h)) && IsHostWindow(w) && was_iconic) InvalidateSubtree(w);
}

// SW_RESTORE brings a minimized window back as it was before, maximized or not; SW_SHOWNORMAL
// always to its normal rectangle.
void Restore(Window* w, bool as_before) {
  if (!(w->style & (WS_MINIMIZE | WS_MAXIMIZE))) return;
  bool was_iconic = IsIconicWindow(w);
  if (was_iconic) {
    if (!IsHostWindow(w)) InvalidateIconLabel(w);
    if (w->restore_maximized && as_before) {
      w->restore_maximized = false;
      // Called while WS_MINIMIZE is still set. If it were cleared first, Maximize would take the
      // window for a normal one and save its icon rectangle as the one to restore.
      Maximize(w);
      return;
    }
  }
  w->style &= ~(WS_MINIMIZE | WS_MAXIMIZE);
  HWND h = w->self;
  HostWindowStateChanged(w);
  if (!(w = W(h))) return;
  // Noted before Place, which makes the two rectangles equal.
  bool same = w->rect == w->normal;
  Place(w, w->normal);
  // Back from the desktop's minimized state at the same place: everything is shown again.
  if ((w = W(h)) && IsHostWindow(w) && (was_iconic || same)) {
    InvalidateSubtree(w);
    if (w->created) SendMessage(h, WM_SIZE, SIZE_RESTORED, MAKELPARAM(w->client.width(), w->client.height()));
  }
}

}  // namespace

gfx::Rect ScreenRectOf(const Window* w) {
  POINT o = ParentClientOrigin(w);
  return w->rect.offset(o.x, o.y);
}

// The sum over the chain: each level adds its window corner and the offset of its client area
// inside the window. A window at 10, 10 with its client at 4, 24, in a parent whose client starts
// at 100, 50, gives 114, 84.
POINT ClientOrigin(const Window* w) {
  POINT o = ParentClientOrigin(w);
  return {o.x + w->rect.left + w->client.left, o.y + w->rect.top + w->client.top};
}

gfx::Rect ClientRectOnScreen(const Window* w) {
  POINT o = ClientOrigin(w);
  return {o.x, o.y, o.x + w->client.width(), o.y + w->client.height()};
}

bool ReallyVisible(const Window* w) {
  if (!w) return false;
  for (const Window* c = w; c; c = W(c->parent)) {
    if (!(c->style & WS_VISIBLE)) return false;
    // The window itself may be minimized and still count, since its icon is on the screen; only
    // its children are hidden by that.
    if (c != w && IsIconicWindow(c)) return false;
  }
  return true;
}

gfx::Region OccupiedRegion(const Window* w) { return RegionOf(w, false, false); }

gfx::Rect WindowScreenRect(HWND h) {
  Window* w = W(h);
  return w ? ScreenRectOf(w) : gfx::Rect{};
}

gfx::Rect ClientScreenRect(HWND h) {
  Window* w = W(h);
  return w ? ClientRectOnScreen(w) : gfx::Rect{};
}

gfx::Region VisibleRegion(HWND h, bool client_only) { return RegionOf(W(h), client_only, true); }

// The update region is replaced, not added to, because the whole client area covers whatever was
// pending. Null is accepted, as a child's handle may no longer lead to a window.
void InvalidateSubtree(Window* w) {
  if (!w) return;
  w->update = gfx::Region(gfx::Rect{0, 0, w->client.width(), w->client.height()});
  w->erase = true;
  w->nc_dirty = true;
  if (IsIconicWindow(w) && IsTopLevel(w)) InvalidateIconLabel(w);
  for (HWND c : w->children) InvalidateSubtree(W(c));
}

void InvalidateScreen(const gfx::Region& region) {
  if (region.empty()) return;
  Window* desk = W(S().desktop);
  if (desk) InvalidateScreenIn(desk, region, region.bounds());
}

// Asks the window procedure for the client area: the message carries the window rectangle in and
// the client rectangle out, both in the parent's coordinates. For a window from 50 to 150, an
// answer of 54 to 146 is stored as 4 to 96.
void RecalcClient(Window* w) {
  HWND h = w->self;
  RECT r{w->rect.left, w->rect.top, w->rect.right, w->rect.bottom};
  SendMessage(h, WM_NCCALCSIZE, 0, reinterpret_cast<LPARAM>(&r));
  if (!(w = W(h))) return;
  gfx::Rect c{r.left - w->rect.left, r.top - w->rect.top, r.right - w->rect.left, r.bottom - w->rect.top};
  // Whatever the handler answers, the client area is kept inside the window, and the right and
  // bottom edges never come before the left and top.
  c.left = std::clamp(c.left, 0, w->rect.width());
  c.top = std::clamp(c.top, 0, w->rect.height());
  c.right = std::clamp(c.right, c.left, w->rect.width());
  c.bottom = std::clamp(c.bottom, c.top, w->rect.height());
  w->client = c;
  // Pending repainting outside the new client area is dropped.
  w->update.intersect(gfx::Rect{0, 0, c.width(), c.height()});
}

void RecalcNonClient(HWND h) {
  if (!W(h)) return;
  // All other changes are switched off, so only the client area is computed again and the frame
  // redrawn.
  SetWindowPos(h, 0, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
}

void RedrawFrame(HWND h) {
  if (Window* w = W(h)) w->nc_dirty = true;
}

// Owned windows stay above their owners, and topmost windows above all others.
void FixZOrder() {
  Window* desk = W(S().desktop);
  if (!desk) return;
  auto& list = desk->children;
  // A stable partition, so the order within the topmost windows and within the rest is kept.
  std::stable_partition(list.begin(), list.end(), [](HWND h) {
    Window* w = W(h);
    return w && (w->ex_style & WS_EX_TOPMOST);
  });
  // Each pass moves one window and starts again, since a move can upset a pair already checked.
  // The limit ends the loop even if owners form a circle.
  for (size_t pass = 0; pass <= list.size(); ++pass) {
    bool changed = false;
    for (size_t i = 0; i < list.size() && !changed; ++i) {
      Window* w = W(list[i]);
      if (!w || !w->owner) continue;
      auto owner = std::find(list.begin(), list.end(), w->owner);
      // An owner further down the list is already below its window, and nothing has to move.
      if (owner == list.end() || owner > list.begin() + static_cast<long>(i)) continue;
      HWND moving = list[i];
      list.erase(list.begin() + static_cast<long>(i));
      owner = std::find(list.begin(), list.end(), w->owner);
      // Put directly in front of the owner: with D owned by A, the order A, B, D becomes D, A, B.
      list.insert(owner, moving);
      changed = true;
    }
    if (!changed) break;
  }
}

gfx::Rect IconLabelRect(const Window* w) {
  if (w->text.empty()) return {};
  gfx::Rect icon = ScreenRectOf(w);
  HDC dc = CreateCompatibleDC(0);
  if (!dc) return {};
  SelectObject(dc, GetStockObject(SYSTEM_FONT));
  DWORD extent = GetTextExtent(dc, w->text.c_str(), static_cast<int>(w->text.size()));
  DeleteDC(dc);
  // Three pixels of margin on each side, and at most 76 + 32 = 108 wide, so a long title reaches
  // only a little over the neighbouring cells.
  int width = std::min(static_cast<int>(LOWORD(extent)) + 6, kIconCell + 32);
  int height = HIWORD(extent) + 2;
  int left = (icon.left + icon.right) / 2 - width / 2;
  // Kept on the screen, as an icon in the corner would otherwise lose the start of its title.
  left = std::max(0, std::min(left, S().screen.width() - width));
  return {left, icon.bottom + 2, left + width, icon.bottom + 2 + height};
}

void InvalidateIconLabel(const Window* w) {
  gfx::Rect r = IconLabelRect(w);
  Window* desk = W(S().desktop);
  if (r.empty() || !desk) return;
  // The title is painted by the desktop, not by the minimized window, so the desktop's update
  // region grows.
  desk->update.add(r.intersect(desk->client));
  desk->erase = true;
}

void DefaultMinMaxInfo(const Window* w, MINMAXINFO& mmi) {
  if (IsHostWindow(w)) {
    // Maximized, the host window fills what the desktop leaves to windows.
    const gfx::Rect& d = S().display_area;
    mmi.ptReserved = {0, 0};
    mmi.ptMaxSize = {d.width(), d.height()};
    mmi.ptMaxPosition = {d.left, d.top};
    mmi.ptMinTrackSize = {GetSystemMetrics(SM_CXMINTRACK), GetSystemMetrics(SM_CYMINTRACK)};
    mmi.ptMaxTrackSize = {16384, 16384};
    return;
  }
  Window* p = W(w->parent);
  int pw = p ? p->client.width() : S().screen.width();
  int ph = p ? p->client.height() : S().screen.height();
  int f = FrameThickness(w->style, w->ex_style);
  mmi.ptReserved = {0, 0};
  // The frame hangs outside the parent on every side: with an 800 by 600 parent and a frame of 4,
  // the window is 808 by 608 at -4, -4.
  mmi.ptMaxSize = {pw + 2 * f, ph + 2 * f};
  mmi.ptMaxPosition = {-f, -f};
  mmi.ptMinTrackSize = {GetSystemMetrics(SM_CXMINTRACK), GetSystemMetrics(SM_CYMINTRACK)};
  mmi.ptMaxTrackSize = {pw + 2 * f, ph + 2 * f};
}

void HostWindowStateChanged(Window* w) {
  State& s = S();
  // A state that came from the host is not reported back to it, or the two would answer each
  // other.
  if (!IsHostWindow(w) || s.placing_from_host || !s.host) return;
  s.host->SetWindowState((w->style & WS_MINIMIZE)   ? host::WindowState::Minimized
                         : (w->style & WS_MAXIMIZE) ? host::WindowState::Maximized
                                                    : host::WindowState::Normal);
}

// Follows a changed rectangle of the host window: the viewport moves, the host is told, the
// surface is sized and the desktop is redrawn as needed. SetWindowPos calls it after w->rect is
// set, so the viewport still holds the old place.
void HostWindowPlaced(Window* w, const gfx::Rect& old_rect) {
  State& s = S();
  if (!IsHostWindow(w) || IsIconicWindow(w)) return;
  const gfx::Rect r = w->rect;  // the desktop's client coordinates are the screen's
  // SetWindowPos calls this for frame changes too. If the viewport already matches there is
  // nothing to do, except for a window that had no area before.
  if (r == s.viewport && !old_rect.empty()) return;
  const int dx = r.left - s.viewport.left, dy = r.top - s.viewport.top;
  const bool sized = r.width() != s.viewport.width() || r.height() != s.viewport.height();
  // Moved by the user, the host window takes its dialogs with it: they are drawn inside it.
  const bool carry = s.placing_from_host && (dx || dy);
  if (carry)
    if (Window* desk = W(s.desktop))
      for (HWND t : desk->children)
        if (Window* o = W(t); o && o != w) {
          // Both rectangles move, so that a minimized or maximized window is later restored at the
          // shifted place as well. The rectangles are set directly, without SetWindowPos, so no
          // WM_MOVE goes out.
          o->rect = o->rect.offset(dx, dy);
          o->normal = o->normal.offset(dx, dy);
        }
  // Must be set before the invalidation and the DC refresh below, which work from the viewport.
  s.viewport = r;
  // The host window first, so that the screen can be drawn in the host's picture of the new size.
  const bool tell_host = !s.placing_from_host && s.host && r.width() > 0 && r.height() > 0;
  if (tell_host) s.host->PlaceWindow(r);
  if (sized && r.width() > 0 && r.height() > 0)
    SizeScreen(r.width(), r.height(), gfx::PixelFromColorref(s.sys_colors[COLOR_BACKGROUND]));
  // The picture is the same after a move that took everything along; any other change is
  // drawn again whole.
  if (sized || !carry) {
    InvalidateSubtree(W(s.desktop));
    s.dirty = s.screen.bounds();
  }
  RefreshDCs();
}

// Works out the rectangle that holds the host window at its own size and every visible captioned
// window, and grows or shrinks the host window to it. Host at {0, 0, 300, 200} with a dialog at
// {50, 50, 400, 250} needs {0, 0, 400, 250}.
void FitHostWindowToPopups() {
  State& s = S();
  Window* hw = W(s.host_window);
  Window* desk = W(s.desktop);
  if (!s.integrated || !hw || !desk || IsIconicWindow(hw) || hw->destroying) return;
  // Once enlarged, the saved size is the starting point; starting from the enlarged one, the
  // window could never shrink again.
  gfx::Rect base = s.enlarged ? s.given_back : hw->rect;
  gfx::Rect need = base;
  for (HWND t : desk->children) {
    Window* o = W(t);
    if (!o || o == hw || o->destroying || !(o->style & WS_VISIBLE) || !HasCaption(o->style)) continue;
    gfx::Rect r = o->rect;
    if (need.unite(r) != need) need = need.unite(r);
  }
  if (need != base) {
    if (!s.enlarged) {
      // Saved only on the first enlargement, so a second dialog does not overwrite the true size
      // with an enlarged one.
      s.given_back = hw->rect;
      s.enlarged = true;
    }
    if (need != hw->rect)
      SetWindowPos(hw->self, 0, need.left, need.top, need.width(), need.height(), SWP_NOZORDER | SWP_NOACTIVATE);
  } else if (s.enlarged) {
    // Cleared before the window is sized back, so that a call coming in through its messages
    // starts from the actual rectangle.
    s.enlarged = false;
    gfx::Rect back = s.given_back;
    SetWindowPos(hw->self, 0, back.left, back.top, back.width(), back.height(), SWP_NOZORDER | SWP_NOACTIVATE);
  }
}

void LayoutMaximizedWindows() {
  Window* desk = W(S().desktop);
  if (!desk) return;
  // A copy, because Place sends messages and their handlers may create, destroy or reorder
  // windows.
  std::vector<HWND> list = desk->children;
  for (HWND h : list) {
    Window* w = W(h);
    if (!w) continue;
    if (IsIconicWindow(w))
      Place(w, IconRectForSlot(w, w->icon_slot));
    else if (w->style & WS_MAXIMIZE)
      Place(w, MaximizedRect(w));
  }
}

}  // namespace user

using user::S;
using user::W;
using user::Window;

// Every change of geometry, order or visibility comes through here. The old state is recorded, the
// new one set, the screen repaired from the difference, and only then are activation and the
// WM_MOVE and WM_SIZE messages dealt with, so handlers see the finished state.
BOOL SetWindowPos(HWND h, HWND after, int x, int y, int cx, int cy, UINT flags) {
  user::State& s = S();
  Window* w = W(h);
  if (!w || h == s.desktop) return FALSE;
  // Must be taken before the rectangle, order or style changes; it says which pixels the window
  // leaves behind.
  gfx::Region before = user::OccupiedRegion(w);
  gfx::Rect old_rect = w->rect;
  gfx::Rect old_client = w->client;
  DWORD old_style = w->style;

  x = user::ClampCoord(x);
  y = user::ClampCoord(y);
  gfx::Rect r = old_rect;
  if (!(flags & SWP_NOMOVE)) r = {x, y, x + r.width(), y + r.height()};
  if (!(flags & SWP_NOSIZE)) {
    // Sized from the corner chosen above, so a move and a size combine; a negative extent becomes
    // 0.
    r.right = r.left + user::ClampExtent(cx);
    r.bottom = r.top + user::ClampExtent(cy);
  }
  const bool hosted = user::IsHostWindow(w);
  if (hosted && !s.placing_from_host && r.intersect(s.display_area).empty() && !s.display_area.empty()) {
    // A placement wholly off the screen (a saved one from another screen) comes back onto it.
    const gfx::Rect& d = s.display_area;
    // With a display of 1024 by 768, a 300 by 200 window at 2000, 100 goes to 724, 100. The max
    // comes last, so a window larger than the display keeps its top-left corner on it.
    int left = std::max(d.left, std::min(r.left, d.right - r.width()));
    int top = std::max(d.top, std::min(r.top, d.bottom - r.height()));
    r = r.offset(left - r.left, top - r.top);
  }
  bool moved = r.left != old_rect.left || r.top != old_rect.top;
  bool sized = r.width() != old_rect.width() || r.height() != old_rect.height();
  bool icon_moves = (moved || sized) && user::IsIconicWindow(w) && user::IsTopLevel(w);
  if (icon_moves) user::InvalidateIconLabel(w);  // the title under it stays behind on the desktop
  w->rect = r;
  if (sized || (flags & SWP_FRAMECHANGED)) user::RecalcClient(w);
  if (!(w = W(h))) return FALSE;
  if (icon_moves && user::IsIconicWindow(w)) user::InvalidateIconLabel(w);
  if (!(flags & SWP_NOZORDER)) user::Restack(w, after);
  if (flags & SWP_SHOWWINDOW) w->style |= WS_VISIBLE;
  if (flags & SWP_HIDEWINDOW) w->style &= ~WS_VISIBLE;
  // The client area also moves when a new frame shifts it inside a window that stayed where it
  // was.
  bool client_moved = moved || w->client.left != old_client.left || w->client.top != old_client.top;
  bool client_sized = w->client.width() != old_client.width() || w->client.height() != old_client.height();

  if (hosted) {
    // The host window shows the surface itself, so no pixels are copied within it; the viewport
    // follows instead, even with SWP_NOREDRAW.
    user::HostWindowPlaced(w, old_rect);
  } else if (!(flags & SWP_NOREDRAW)) {
    gfx::Region after_region = user::OccupiedRegion(w);
    gfx::Region exposed = before;
    exposed.subtract(after_region);
    // Pixels can be reused only if size, frame, client offset and visibility are all unchanged;
    // otherwise the old picture would not fit.
    bool only_moved = moved && !sized && !client_sized && !(flags & SWP_FRAMECHANGED) &&
                      w->client.left == old_client.left && w->client.top == old_client.top &&
                      !((w->style ^ old_style) & WS_VISIBLE);
    if (only_moved && (w->style & WS_VISIBLE)) {
      // The pixels that were on the screen go with the window; only the rest is painted again.
      int dx = r.left - old_rect.left, dy = r.top - old_rect.top;
      gfx::Region kept = before;
      kept.offset(dx, dy);
      // Only what was visible before and is visible again can be copied. Moved 10 to the right
      // with nothing above it, a window at 0 to 100 keeps 10 to 110, and 0 to 10 is exposed for
      // what lies behind.
      kept.intersect(after_region);
      user::CopyScreenPixels(kept, dx, dy);
      gfx::Region fresh = after_region;
      fresh.subtract(kept);
      exposed.add(fresh);
    } else if (moved || sized || client_moved || client_sized || ((w->style ^ old_style) & WS_VISIBLE)) {
      if (w->style & WS_VISIBLE) user::InvalidateSubtree(w);
    } else {
      // A new frame around the same client area: only the frame is drawn again.
      if (flags & SWP_FRAMECHANGED) w->nc_dirty = true;
      // A change of Z order alone also ends here: what the window gained on the screen is painted,
      // and what it lost is in exposed already.
      gfx::Region gained = after_region;
      gained.subtract(before);
      exposed.add(gained);
    }
    user::InvalidateScreen(exposed);
  }
  // Comes before the messages below, so that a handler which draws at once finds DCs with the new
  // geometry.
  user::RefreshDCs();

  if ((flags & SWP_HIDEWINDOW) && (old_style & WS_VISIBLE)) {
    // Only for a window that was visible until now. The activation moves on first, then any focus
    // left inside the window is taken away; either step may destroy it.
    user::ActivateAnotherThan(w);
    if ((w = W(h))) user::FocusLeaving(w);
    if (!(w = W(h))) return TRUE;
  }
  if (!(flags & SWP_NOACTIVATE) && user::IsTopLevel(w) && !(w->style & WS_CHILD) && (w->style & WS_VISIBLE))
    user::ActivateWindow(h, WA_ACTIVE);
  if (!(w = W(h))) return TRUE;
  if (client_moved && w->created)
    SendMessage(h, WM_MOVE, 0, MAKELPARAM(w->rect.left + w->client.left, w->rect.top + w->client.top));
  if (!(w = W(h))) return TRUE;
  // An icon may have the same client size as the window had before, so a minimized window whose
  // outer size changed gets WM_SIZE as well.
  if ((client_sized || (sized && (w->style & WS_MINIMIZE))) && w->created)
    SendMessage(h, WM_SIZE, static_cast<WPARAM>(user::SizeType(w)), MAKELPARAM(w->client.width(), w->client.height()));
  // A window destroyed by now counts as style 0, so one that was visible before still leads to an
  // update of the host window.
  if ((flags & (SWP_SHOWWINDOW | SWP_HIDEWINDOW)) || (old_style ^ (W(h) ? W(h)->style : 0)) & WS_VISIBLE)
    user::UpdateHostWindow();
  // Skipped for the host window itself, whose resizing in FitHostWindowToPopups would otherwise
  // lead back here.
  if (s.integrated && (w = W(h)) && !hosted && user::IsTopLevel(w)) user::FitHostWindowToPopups();
  return TRUE;
}

BOOL MoveWindow(HWND h, int x, int y, int width, int height, BOOL repaint) {
  UINT flags = SWP_NOZORDER | SWP_NOACTIVATE | (repaint ? 0 : SWP_NOREDRAW);
  return SetWindowPos(h, 0, x, y, width, height, flags);
}

BOOL BringWindowToTop(HWND h) {
  Window* w = W(h);
  if (!w) return FALSE;
  UINT flags = SWP_NOMOVE | SWP_NOSIZE;
  // A child is raised among its siblings without being activated.
  if (w->style & WS_CHILD) flags |= SWP_NOACTIVATE;
  return SetWindowPos(h, HWND_TOP, 0, 0, 0, 0, flags);
}

// Returns whether the window was visible before, not whether the command worked. The size state is
// changed first and the window made visible after, so it appears at once in its new shape.
BOOL ShowWindow(HWND h, int command) {
  user::State& s = S();
  Window* w = W(h);
  if (!w || h == s.desktop) return FALSE;
  BOOL was_visible = (w->style & WS_VISIBLE) ? TRUE : FALSE;
  bool top = user::IsTopLevel(w) && !(w->style & WS_CHILD);

  if (command == SW_HIDE) {
    if (!was_visible) return FALSE;
    SendMessage(h, WM_SHOWWINDOW, FALSE, 0);
    // WM_SHOWWINDOW goes out before anything changes, and the handler may destroy the window.
    if (!W(h)) return TRUE;
    // Must come before the hiding; the title on the desktop belongs to the icon that goes away.
    if (user::IsIconicWindow(W(h)) && top) user::InvalidateIconLabel(W(h));
    SetWindowPos(h, 0, 0, 0, 0, 0, SWP_HIDEWINDOW | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    return TRUE;
  }

  bool activate = true;
  switch (command) {
    case SW_SHOWMINNOACTIVE: activate = false; [[fallthrough]];
    case SW_SHOWMINIMIZED: user::Minimize(w); break;
    case SW_MINIMIZE:
      user::Minimize(w);
      activate = false;
      break;
    case SW_SHOWMAXIMIZED: user::Maximize(w); break;
    case SW_SHOWNOACTIVATE: activate = false; [[fallthrough]];
    case SW_SHOWNORMAL: user::Restore(w, false); break;
    case SW_RESTORE: user::Restore(w, true); break;
    case SW_SHOWNA: activate = false; break;
    case SW_SHOW:
    default: break;
  }
  if (!(w = W(h))) return was_visible;
  if (!(w->style & WS_VISIBLE)) {
    SendMessage(h, WM_SHOWWINDOW, TRUE, 0);
    if (!W(h)) return was_visible;
    SetWindowPos(h, 0, 0, 0, 0, 0, SWP_SHOWWINDOW | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    if ((w = W(h)) && user::IsIconicWindow(w) && top) user::InvalidateIconLabel(w);
  }
  if (!(w = W(h))) return was_visible;
  if (top && activate) {
    user::ActivateWindow(h, WA_ACTIVE);
  } else if (top && command == SW_MINIMIZE && s.active == h) {
    // Minimizing hands the activation to the next window, when there is one.
    user::ActivateNextWindow(w);
  }
  return was_visible;
}

BOOL IsIconic(HWND h) {
  Window* w = W(h);
  return w && (w->style & WS_MINIMIZE) ? TRUE : FALSE;
}

BOOL IsZoomed(HWND h) {
  Window* w = W(h);
  return w && (w->style & WS_MAXIMIZE) ? TRUE : FALSE;
}

BOOL GetWindowPlacement(HWND h, WINDOWPLACEMENT* placement) {
  Window* w = W(h);
  if (!w || !placement) return FALSE;
  bool away = (w->style & (WS_MINIMIZE | WS_MAXIMIZE)) != 0;
  gfx::Rect now = user::ScreenRectOf(w);
  // The saved rectangle is relative to the parent, while the result is in screen coordinates, so
  // it is shifted by the parent's client origin, found as the difference between the two forms of
  // the current rectangle.
  gfx::Rect normal = away ? w->normal.offset(now.left - w->rect.left, now.top - w->rect.top) : now;
  placement->length = sizeof *placement;
  placement->flags = 0;
  placement->showCmd = (w->style & WS_MINIMIZE)   ? SW_SHOWMINIMIZED
                       : (w->style & WS_MAXIMIZE) ? SW_SHOWMAXIMIZED
                                                  : SW_SHOWNORMAL;
  // A position of -1, -1 stands for one that is not known, as the window is not in that state now.
  placement->ptMinPosition = (w->style & WS_MINIMIZE) ? POINT{now.left, now.top} : POINT{-1, -1};
  placement->ptMaxPosition = (w->style & WS_MAXIMIZE) ? POINT{now.left, now.top} : POINT{-1, -1};
  placement->rcNormalPosition = {normal.left, normal.top, normal.right, normal.bottom};
  return TRUE;
}

BOOL GetWindowRect(HWND h, RECT* rect) {
  Window* w = W(h);
  if (!w || !rect) return FALSE;
  gfx::Rect r = user::ScreenRectOf(w);
  *rect = {r.left, r.top, r.right, r.bottom};
  return TRUE;
}

BOOL GetClientRect(HWND h, RECT* rect) {
  Window* w = W(h);
  if (!w || !rect) return FALSE;
  *rect = {0, 0, w->client.width(), w->client.height()};
  return TRUE;
}

void ClientToScreen(HWND h, POINT* p) {
  Window* w = W(h);
  if (!w || !p) return;
  POINT o = user::ClientOrigin(w);
  p->x += o.x;
  p->y += o.y;
}

void ScreenToClient(HWND h, POINT* p) {
  Window* w = W(h);
  if (!w || !p) return;
  POINT o = user::ClientOrigin(w);
  p->x -= o.x;
  p->y -= o.y;
}

// Goes from a wanted client area to the window around it, without needing a window. With a frame
// of 4, a caption of 20 and a menu of 20, {0, 0, 100, 100} becomes {-4, -44, 104, 104}.
void AdjustWindowRect(RECT* rect, DWORD style, BOOL menu) {
  if (!rect) return;
  int f = user::FrameThickness(style, 0);
  rect->left -= f;
  rect->top -= f;
  rect->right += f;
  rect->bottom += f;
  if (user::HasCaption(style)) rect->top -= GetSystemMetrics(SM_CYCAPTION);
  if (menu) rect->top -= GetSystemMetrics(SM_CYMENU);
}
