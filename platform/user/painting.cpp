// Painting: update regions, WM_PAINT and BeginPaint, the device contexts of windows, scrolling
// pixels, and the system colour brushes.
#include "user/window_manager.h"

#include "gdi/gdi_internal.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace user {

namespace {

// Painting is put off: invalidation only adds to a window's update region, kept in client
// coordinates, and a later WM_PAINT uses it up through BeginPaint, which empties the region and
// returns a device context clipped to it. Open contexts sit in one list in the shared state, from
// MakeDC until DropDC or ForgetDCsOf, so that RefreshDCs can recompute their origins and clips
// after windows change. Sending a message can destroy a window, so code that goes on using one
// afterwards looks its handle up again.
gfx::Rect ToRect(const RECT& r) { return {r.left, r.top, r.right, r.bottom}; }

gfx::Rect ClientBounds(const Window* w) { return {0, 0, w->client.width(), w->client.height()}; }

// In surface pixels: the screen coordinates less the viewport's corner.
void Geometry(const LiveDC& d, POINT& origin, gfx::Region& clip) {
  State& s = S();
  Window* w = W(d.window);
  const int vx = s.viewport.left, vy = s.viewport.top;
  switch (d.kind) {
    case LiveDC::Screen:
      origin = {-vx, -vy};
      clip = gfx::Region(s.screen.bounds());
      return;
    case LiveDC::Whole: {
      gfx::Rect r = w ? ScreenRectOf(w) : gfx::Rect{};
      origin = {r.left - vx, r.top - vy};
      clip = VisibleRegion(d.window, false);
      break;
    }
    case LiveDC::Client:
    case LiveDC::Paint:
      origin = w ? ClientOrigin(w) : POINT{0, 0};
      origin = {origin.x - vx, origin.y - vy};
      clip = VisibleRegion(d.window, true);
      if (d.kind == LiveDC::Paint) clip.intersect(d.paint);
      break;
  }
  // VisibleRegion and the paint region are both in screen coordinates, so the shift to surface
  // pixels comes after they are intersected. With the viewport's corner at (100, 50), a client
  // origin of (130, 70) becomes (30, 20).
  clip.offset(-vx, -vy);
}

HDC MakeDC(HWND window, LiveDC::Kind kind, const gfx::Region& paint = {}) {
  State& s = S();
  LiveDC d{0, window, kind, paint};
  POINT origin;
  gfx::Region clip;
  Geometry(d, origin, clip);
  d.dc = gdi::CreateSurfaceDC(&s.screen, origin, clip);
  if (!d.dc) return 0;
  s.dcs.push_back(std::move(d));
  return s.dcs.back().dc;
}

bool DropDC(HDC dc) {
  auto& list = S().dcs;
  for (auto it = list.begin(); it != list.end(); ++it)
    if (it->dc == dc) {
      list.erase(it);
      DeleteDC(dc);
      return true;
    }
  return false;
}

// A hidden window ends the search for its whole subtree; an iconic one still has its own frame
// listed, but not those of its children.
void CollectFrames(Window* w, std::vector<HWND>& out) {
  if (!w || !(w->style & WS_VISIBLE)) return;
  if (w->nc_dirty) out.push_back(w->self);
  if (IsIconicWindow(w)) return;
  for (HWND c : w->children) CollectFrames(W(c), out);
}

// Depth first, a parent before its children. A window that fails the filter, has redraw off or is
// locked is itself passed over, yet its children are still searched; a hidden or iconic one cuts
// off its subtree.
Window* FindPaintable(Window* w, HWND filter) {
  if (!w || !(w->style & WS_VISIBLE)) return nullptr;
  if (!w->update.empty() && !w->no_redraw && (!filter || filter == w->self) && !IsIconicWindow(w) &&
      S().lock_update != w->self)
    return w;
  if (IsIconicWindow(w)) return nullptr;
  for (HWND c : w->children)
    if (Window* f = FindPaintable(W(c), filter)) return f;
  return nullptr;
}

}  // namespace

void CopyScreenPixels(const gfx::Region& screen_dest, int dx, int dy) {
  State& s = S();
  if (screen_dest.empty()) return;
  gfx::Region dest = screen_dest;
  dest.offset(-s.viewport.left, -s.viewport.top);
  // Only pixels whose source is on the screen too can be moved.
  const gfx::Rect screen = s.screen.bounds();
  // With dx = 10 on a surface 640 pixels wide, only columns 10 to 639 can be targets: column 5
  // would have to read from column -5.
  const gfx::Rect reach = screen.intersect(screen.offset(dx, dy));
  std::vector<gfx::Rect> parts;
  parts.reserve(dest.rects().size());
  gfx::Rect moved;
  for (const gfx::Rect& part : dest.rects()) {
    gfx::Rect r = part.intersect(reach);
    if (r.empty()) continue;
    parts.push_back(r);
    moved = moved.unite(r);
  }
  if (parts.empty()) return;
  // The pixels move in place, in an order that reads every source before it is overwritten:
  // rows against the direction of the move, so that a row's source row (another row) is still as
  // it was; along a row only when the move is sideways alone. Within one span memmove takes
  // care of the overlap.
  if (dy == 0)
    std::sort(parts.begin(), parts.end(),
              [dx](const gfx::Rect& a, const gfx::Rect& b) { return dx > 0 ? a.left > b.left : a.left < b.left; });
  const size_t stride = static_cast<size_t>(s.screen.width());
  uint32_t* pixels = s.screen.data();
  // For dy = 2 and rows 5 to 9, the loop runs from 9 down to 5, so row 9 takes row 7 before row 7
  // is itself overwritten. `last` lies one past the final row in either direction.
  const int first = dy > 0 ? moved.bottom - 1 : moved.top, last = dy > 0 ? moved.top - 1 : moved.bottom;
  const int step = dy > 0 ? -1 : 1;
  for (int y = first; y != last; y += step) {
    uint32_t* to_row = pixels + static_cast<size_t>(y) * stride;
    const uint32_t* from_row = pixels + static_cast<size_t>(y - dy) * stride;
    for (const gfx::Rect& r : parts) {
      if (y < r.top || y >= r.bottom) continue;
      std::memmove(to_row + r.left, from_row + (r.left - dx), static_cast<size_t>(r.width()) * sizeof(uint32_t));
    }
  }
  MarkSurfaceDirty(moved);
}

void RefreshDCs() {
  for (const LiveDC& d : S().dcs) {
    POINT origin;
    gfx::Region clip;
    Geometry(d, origin, clip);
    gdi::SetSurfaceDCGeometry(d.dc, origin, clip);
  }
}

void ForgetDCsOf(HWND h) {
  auto& list = S().dcs;
  for (auto it = list.begin(); it != list.end();) {
    if (it->window == h && it->kind != LiveDC::Screen) {
      DeleteDC(it->dc);
      it = list.erase(it);
    } else {
      ++it;
    }
  }
}

HBRUSH SysColorBrush(int index) {
  State& s = S();
  if (index < 0 || index > COLOR_BTNHIGHLIGHT) return 0;
  if (!s.sys_brushes[index] || !gdi::IsBrush(s.sys_brushes[index]))
    s.sys_brushes[index] = CreateSolidBrush(s.sys_colors[index]);
  return s.sys_brushes[index];
}

// A class background is a brush, or a system colour index + 1; drawing-object handles lie far
// above the colour numbers, so the two never meet.
HBRUSH ClassBrush(HBRUSH b) {
  if (!b) return 0;
  if (gdi::IsBrush(b)) return b;
  if (b >= 1 && b <= COLOR_BTNHIGHLIGHT + 1) return SysColorBrush(b - 1);
  return 0;
}

void PaintNonClientNow(Window* w) {
  HWND h = w->self;
  // Cleared before the message goes out, so that a frame marked dirty again while it is handled
  // stays pending.
  w->nc_dirty = false;
  SendMessage(h, WM_NCPAINT, 1, 0);
}

void PaintPendingFrames() {
  // Handles are gathered before any painting, because a WM_NCPAINT handler may destroy windows or
  // alter the child lists being walked; each is then looked up and tested again.
  std::vector<HWND> list;
  CollectFrames(W(S().desktop), list);
  for (HWND h : list)
    if (Window* w = W(h); w && w->nc_dirty && ReallyVisible(w)) PaintNonClientNow(w);
}

HWND FindWindowToPaint(HWND filter) {
  Window* w = FindPaintable(W(S().desktop), filter);
  return w ? w->self : 0;
}

}  // namespace user

using user::S;
using user::W;
using user::Window;

void InvalidateRect(HWND h, const RECT* rect, BOOL erase) {
  if (!h) {
    user::InvalidateSubtree(W(S().desktop));
    return;
  }
  Window* w = W(h);
  if (!w) return;
  gfx::Rect r = user::ClientBounds(w);
  if (rect) r = r.intersect(user::ToRect(*rect));
  if (r.empty()) return;
  w->update.add(r);
  // The flag is only ever set here: a later call without erase does not cancel an earlier request.
  if (erase) w->erase = true;
}

void ValidateRect(HWND h, const RECT* rect) {
  Window* w = W(h);
  if (!w) return;
  if (!rect) {
    w->update.clear();
    w->erase = false;
    return;
  }
  w->update.subtract(user::ToRect(*rect));
  if (w->update.empty()) w->erase = false;
}

BOOL GetUpdateRect(HWND h, RECT* rect, BOOL erase) {
  Window* w = W(h);
  if (!w) return FALSE;
  gfx::Rect b = w->update.bounds();
  if (rect) *rect = {b.left, b.top, b.right, b.bottom};
  if (w->update.empty()) return FALSE;
  if (erase && w->erase) {
    // The flag goes first, so the background is erased once for this request; the update region
    // stays, and the window is still due for WM_PAINT.
    w->erase = false;
    POINT o = user::ClientOrigin(w);
    gfx::Region area = w->update;
    area.offset(o.x, o.y);
    HDC dc = user::MakeDC(h, user::LiveDC::Paint, area);
    if (dc) {
      SendMessage(h, WM_ERASEBKGND, dc, 0);
      user::DropDC(dc);
    }
  }
  return TRUE;
}

void UpdateWindow(HWND h) {
  Window* w = W(h);
  if (!w || !user::ReallyVisible(w)) return;
  if (w->nc_dirty) user::PaintNonClientNow(w);
  // The frame's message may have destroyed the window.
  if (!(w = W(h))) return;
  if (!w->update.empty() && !w->no_redraw && !user::IsIconicWindow(w) && S().lock_update != h)
    SendMessage(h, WM_PAINT, 0, 0);
}

HDC BeginPaint(HWND h, PAINTSTRUCT* ps) {
  Window* w = W(h);
  if (!w || !ps) return 0;
  *ps = PAINTSTRUCT{};
  if (w->nc_dirty) user::PaintNonClientNow(w);
  if (!(w = W(h))) return 0;
  gfx::Region area = w->update;
  bool erase = w->erase;
  // Emptied before WM_ERASEBKGND and the caller's drawing, so that whatever they invalidate is
  // kept for the next WM_PAINT. The copy in `area` becomes the context's clip.
  w->update.clear();
  w->erase = false;
  gfx::Rect bounds = area.bounds();
  POINT o = user::ClientOrigin(w);
  area.offset(o.x, o.y);
  HDC dc = user::MakeDC(h, user::LiveDC::Paint, area);
  if (!dc) return 0;
  ps->hdc = dc;
  ps->rcPaint = {bounds.left, bounds.top, bounds.right, bounds.bottom};
  ps->fErase = FALSE;
  // TRUE tells the caller that the background is still to be drawn: erasing was asked for and the
  // handler returned 0.
  if (erase) ps->fErase = SendMessage(h, WM_ERASEBKGND, dc, 0) ? FALSE : TRUE;
  return dc;
}

void EndPaint(HWND, const PAINTSTRUCT* ps) {
  gdi::ForgetErasedBackground();
  if (ps && ps->hdc) user::DropDC(ps->hdc);
}

HDC GetDC(HWND h) {
  if (!h) return S().initialized ? user::MakeDC(0, user::LiveDC::Screen) : 0;
  if (!W(h)) return 0;
  return user::MakeDC(h, user::LiveDC::Client);
}

HDC GetWindowDC(HWND h) {
  if (!h) return S().initialized ? user::MakeDC(0, user::LiveDC::Screen) : 0;
  if (!W(h)) return 0;
  return user::MakeDC(h, user::LiveDC::Whole);
}

int ReleaseDC(HWND, HDC dc) { return user::DropDC(dc) ? 1 : 0; }

BOOL LockWindowUpdate(HWND h) {
  user::State& s = S();
  if (h) {
    if (!W(h)) return FALSE;
    // One window at a time holds the lock; locking the same one again succeeds.
    if (s.lock_update && s.lock_update != h) return FALSE;
    s.lock_update = h;
    user::RefreshDCs();
    return TRUE;
  }
  HWND old = s.lock_update;
  s.lock_update = 0;
  if (Window* w = W(old)) user::InvalidateSubtree(w);
  user::RefreshDCs();
  return TRUE;
}

void ScrollWindow(HWND h, int dx, int dy, const RECT* scroll, const RECT* clip) {
  Window* w = W(h);
  if (!w || (dx == 0 && dy == 0)) return;
  gfx::Rect client = user::ClientBounds(w);
  gfx::Rect scrolled = scroll ? client.intersect(user::ToRect(*scroll)) : client;
  gfx::Rect limit = clip ? client.intersect(user::ToRect(*clip)) : client;
  gfx::Rect area = scrolled.intersect(limit);  // the pixels that change
  POINT o = user::ClientOrigin(w);

  // A pixel is copied when its source lay inside the scrolled rectangle and was on the screen;
  // every other pixel of the area is painted afresh.
  gfx::Region visible = user::VisibleRegion(h, true);
  // `valid` starts as the visible source pixels, moves to where they land, and is then cut to the
  // area and to what is visible there. For a fully visible client area 100 rows high scrolled by
  // dy = -10, rows 0 to 89 are copied from rows 10 to 99, and rows 90 to 99 are left to `fresh`.
  gfx::Region valid = visible;
  valid.intersect(scrolled.offset(o.x, o.y));
  valid.offset(dx, dy);
  valid.intersect(area.offset(o.x, o.y));
  valid.intersect(visible);
  user::CopyScreenPixels(valid, dx, dy);

  // What was waiting to be painted moves with the pixels.
  gfx::Region carried = w->update;
  carried.intersect(scrolled);
  carried.offset(dx, dy);
  carried.intersect(area);
  // The old region within the area is removed before the shifted one is added, while pending parts
  // outside the area stay where they are. With dy = -10, pending rows 95 to 99 become 85 to 89.
  w->update.subtract(area);
  w->update.add(carried);
  gfx::Region fresh(area);
  valid.offset(-o.x, -o.y);
  fresh.subtract(valid);
  if (!fresh.empty()) {
    w->update.add(fresh);
    w->erase = true;
  }

  if (!scroll) {
    // Scrolling the whole client area takes the child windows along.
    bool any = false;
    for (HWND c : w->children)
      if (Window* cw = W(c)) {
        cw->rect = cw->rect.offset(dx, dy);
        user::InvalidateSubtree(cw);
        any = true;
      }
    // Done once, after the children have moved, so that open contexts take up the new positions.
    if (any) user::RefreshDCs();
  }
}
