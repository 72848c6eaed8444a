// The standard scroll bars of a window (WS_VSCROLL, WS_HSCROLL): their ranges and positions,
// their painting in the non-client area, and tracking a press on their arrows, page areas and
// thumb.
#include "user/per_window.h"
#include "user/user_internal.h"

#include <algorithm>

namespace user {

namespace {

constexpr UINT kRepeatTimer = 0xFE01;  // on the tracked window, for as long as a press is held
constexpr UINT kFirstRepeatDelay = 400;
constexpr UINT kRepeatInterval = 50;
constexpr int kDefaultRangeMax = 100;  // a bar a window was created with, before SetScrollRange

struct BarState {
  int min = 0, max = 0, pos = 0;
};

struct WindowBars {
  BarState bar[2];       // SB_HORZ, SB_VERT
  bool known[2] = {};    // SetScrollRange or SetScrollPos has been called
  gfx::Rect painted[2];  // window coordinates, as the window manager last had the bar painted
  // Where a thumb may show (window coordinates), and whether every drawing since the bar was last
  // drawn whole showed no part held: then a bar whose thumb alone moves is drawn again only there
  // and where the thumb goes.
  gfx::Rect thumb[2];
  bool plain[2] = {};
};

// A press being tracked: which part is held, and where the thumb is being dragged.
struct Tracking {
  HWND window = 0;
  int bar = SB_VERT;
  ScrollBarPart part = ScrollBarPart::None;
  bool pressed = false;  // the cursor is over the held part, which is drawn pressed
  int thumb_pos = 0;
};

PerWindow<WindowBars> g_windows;
Tracking g_tracking;

bool ValidBar(int bar) { return bar == SB_HORZ || bar == SB_VERT; }

DWORD StyleBit(int bar) { return bar == SB_VERT ? WS_VSCROLL : WS_HSCROLL; }

bool HasBar(HWND w, int bar) { return (GetWindowLong(w, GWL_STYLE) & StyleBit(bar)) != 0; }

WindowBars& Bars(HWND w) {
  if (WindowBars* bars = g_windows.Ensure(w)) return *bars;
  static WindowBars none;  // a window that is gone keeps nothing
  none = WindowBars{};
  return none;
}

BarState StateOf(HWND w, int bar) {
  WindowBars& bars = Bars(w);
  if (!bars.known[bar]) {
    bars.known[bar] = true;
    bars.bar[bar] = BarState{0, HasBar(w, bar) ? kDefaultRangeMax : 0, 0};
  }
  return bars.bar[bar];
}

BarState& MutableState(HWND w, int bar) {
  StateOf(w, bar);
  return Bars(w).bar[bar];
}

// The bar in screen coordinates: where it was last painted, or else alongside the client area.
gfx::Rect BarScreenRect(HWND w, int bar) {
  const WindowBars* bars = g_windows.Get(w);
  gfx::Rect win = WindowScreenRect(w);
  if (bars && !bars->painted[bar].empty()) return bars->painted[bar].offset(win.left, win.top);
  gfx::Rect c = ClientScreenRect(w);
  if (bar == SB_VERT) return {c.right, c.top, c.right + GetSystemMetrics(SM_CXVSCROLL), c.bottom};
  return {c.left, c.bottom, c.right, c.bottom + GetSystemMetrics(SM_CYHSCROLL)};
}

// Coordinates along the bar (a) and across it (b), so that one layout serves both bars.
struct Axis {
  bool vertical;
  int a0(const gfx::Rect& r) const { return vertical ? r.top : r.left; }
  int a1(const gfx::Rect& r) const { return vertical ? r.bottom : r.right; }
  int along(POINT p) const { return vertical ? p.y : p.x; }
  gfx::Rect span(const gfx::Rect& r, int from, int to) const {
    return vertical ? gfx::Rect{r.left, from, r.right, to} : gfx::Rect{from, r.top, to, r.bottom};
  }
};

struct Geometry {
  Axis axis{true};
  gfx::Rect bar, up, down, track, thumb;
  bool has_thumb = false;
  int thumb_size = 0;
  int travel = 0;  // how far the thumb's start can move
};

Geometry Layout(const gfx::Rect& r, int bar, const BarState& s, int pos) {
  Geometry g;
  g.axis = Axis{bar == SB_VERT};
  g.bar = r;
  const Axis& ax = g.axis;
  const int length = ax.a1(r) - ax.a0(r);
  const int arrow = std::max(0, std::min(GetSystemMetrics(bar == SB_VERT ? SM_CYVSCROLL : SM_CXHSCROLL), length / 2));
  g.up = ax.span(r, ax.a0(r), ax.a0(r) + arrow);
  g.down = ax.span(r, ax.a1(r) - arrow, ax.a1(r));
  g.track = ax.span(r, ax.a0(r) + arrow, ax.a1(r) - arrow);
  g.thumb_size = GetSystemMetrics(bar == SB_VERT ? SM_CYVTHUMB : SM_CXHTHUMB);
  const int track_length = ax.a1(g.track) - ax.a0(g.track);
  // An empty range or a track too short for the thumb shows no thumb, as the old bars did.
  g.has_thumb = s.max > s.min && track_length >= g.thumb_size && g.thumb_size > 0;
  if (g.has_thumb) {
    g.travel = track_length - g.thumb_size;
    const long offset = static_cast<long>(std::clamp(pos, s.min, s.max) - s.min) * g.travel / (s.max - s.min);
    const int start = ax.a0(g.track) + static_cast<int>(offset);
    g.thumb = ax.span(r, start, start + g.thumb_size);
  }
  return g;
}

gfx::Rect PageUpRect(const Geometry& g) {
  return g.has_thumb ? g.axis.span(g.bar, g.axis.a0(g.track), g.axis.a0(g.thumb)) : gfx::Rect{};
}
gfx::Rect PageDownRect(const Geometry& g) {
  return g.has_thumb ? g.axis.span(g.bar, g.axis.a1(g.thumb), g.axis.a1(g.track)) : gfx::Rect{};
}

gfx::Rect PartRect(const Geometry& g, ScrollBarPart part) {
  switch (part) {
    case ScrollBarPart::LineUp: return g.up;
    case ScrollBarPart::LineDown: return g.down;
    case ScrollBarPart::PageUp: return PageUpRect(g);
    case ScrollBarPart::PageDown: return PageDownRect(g);
    case ScrollBarPart::Thumb: return g.has_thumb ? g.thumb : gfx::Rect{};
    case ScrollBarPart::None: break;
  }
  return {};
}

ScrollBarPart HitPart(const Geometry& g, POINT p) {
  for (ScrollBarPart part : {ScrollBarPart::LineUp, ScrollBarPart::LineDown, ScrollBarPart::Thumb,
                             ScrollBarPart::PageUp, ScrollBarPart::PageDown})
    if (PartRect(g, part).contains(p.x, p.y)) return part;
  return ScrollBarPart::None;
}

int ScrollCode(ScrollBarPart part) {
  switch (part) {
    case ScrollBarPart::LineUp: return SB_LINEUP;
    case ScrollBarPart::LineDown: return SB_LINEDOWN;
    case ScrollBarPart::PageUp: return SB_PAGEUP;
    case ScrollBarPart::PageDown: return SB_PAGEDOWN;
    default: return SB_ENDSCROLL;
  }
}

// ---- Painting ---------------------------------------------------------------------------------

// Set while a moved thumb is drawn again only where it was and is (window coordinates): what lies
// outside needs no brush made for it.
gfx::Rect g_only;

void Fill(HDC dc, const gfx::Rect& r, COLORREF colour) {
  if (r.empty() || (!g_only.empty() && r.intersect(g_only).empty())) return;
  RECT rc{r.left, r.top, r.right, r.bottom};
  HBRUSH brush = CreateSolidBrush(colour);
  FillRect(dc, &rc, brush);
  DeleteObject(brush);
}

void Frame(HDC dc, const gfx::Rect& r, COLORREF colour) {
  Fill(dc, {r.left, r.top, r.right, r.top + 1}, colour);
  Fill(dc, {r.left, r.bottom - 1, r.right, r.bottom}, colour);
  Fill(dc, {r.left, r.top, r.left + 1, r.bottom}, colour);
  Fill(dc, {r.right - 1, r.top, r.right, r.bottom}, colour);
}

// A box with a black outline and a raised face: white above and left, the shadow below and right.
// Pressed, it is flat with the shadow above and left.
gfx::Rect RaisedBox(HDC dc, const gfx::Rect& box, bool pressed) {
  Frame(dc, box, GetSysColor(COLOR_WINDOWFRAME));
  gfx::Rect in{box.left + 1, box.top + 1, box.right - 1, box.bottom - 1};
  if (in.empty()) return in;
  Fill(dc, in, GetSysColor(COLOR_BTNFACE));
  const COLORREF light = GetSysColor(COLOR_BTNHIGHLIGHT), shadow = GetSysColor(COLOR_BTNSHADOW);
  if (pressed) {
    Fill(dc, {in.left, in.top, in.right, in.top + 1}, shadow);
    Fill(dc, {in.left, in.top, in.left + 1, in.bottom}, shadow);
    return {in.left + 2, in.top + 2, in.right, in.bottom};
  }
  Fill(dc, {in.left, in.top, in.right - 1, in.top + 1}, light);
  Fill(dc, {in.left, in.top, in.left + 1, in.bottom - 1}, light);
  for (int i = 0; i < 2; i++) {
    Fill(dc, {in.left + i, in.bottom - 1 - i, in.right, in.bottom - i}, shadow);
    Fill(dc, {in.right - 1 - i, in.top + i, in.right - i, in.bottom}, shadow);
  }
  return {in.left + 1, in.top + 1, in.right - 2, in.bottom - 2};
}

// A solid triangle pointing along the bar, towards its start (up or left) or its end.
void Arrow(HDC dc, const gfx::Rect& face, bool vertical, bool towards_start) {
  const int across = vertical ? face.width() : face.height();
  const int height = std::max(1, across / 3);
  const COLORREF colour = GetSysColor(COLOR_BTNTEXT);
  const int cx = (face.left + face.right - 1) / 2, cy = (face.top + face.bottom - 1) / 2;
  for (int i = 0; i < height; i++) {
    // Row i counted from the tip: 2i+1 pixels wide.
    const int step = towards_start ? i - height / 2 : height / 2 - i;
    if (vertical)
      Fill(dc, {cx - i, cy + step, cx + i + 1, cy + step + 1}, colour);
    else
      Fill(dc, {cx + step, cy - i, cx + step + 1, cy + i + 1}, colour);
  }
}

// whole: the drawing covers every pixel of the bar that can differ from what it shows now (the
// window manager's repaints may cover only a part).
void PaintBar(HWND w, HDC dc, int bar, const gfx::Rect& r, bool whole) {
  if (r.empty()) return;
  const bool tracking = g_tracking.window == w && g_tracking.bar == bar;
  const BarState s = StateOf(w, bar);
  const Geometry g =
      Layout(r, bar, s, tracking && g_tracking.part == ScrollBarPart::Thumb ? g_tracking.thumb_pos : s.pos);
  const COLORREF track = GetSysColor(COLOR_SCROLLBAR);

  Fill(dc, r, track);
  Frame(dc, r, GetSysColor(COLOR_WINDOWFRAME));
  auto held = [&](ScrollBarPart part) { return tracking && g_tracking.part == part && g_tracking.pressed; };
  for (ScrollBarPart page : {ScrollBarPart::PageUp, ScrollBarPart::PageDown}) {
    if (!held(page)) continue;
    // The held page area shows dark while it repeats.
    gfx::Rect area = PartRect(g, page);
    gfx::Rect inner = g.axis.vertical ? gfx::Rect{area.left + 1, area.top, area.right - 1, area.bottom}
                                      : gfx::Rect{area.left, area.top + 1, area.right, area.bottom - 1};
    Fill(dc, inner, (~track) & 0xFFFFFF);
  }
  if (!g.up.empty()) Arrow(dc, RaisedBox(dc, g.up, held(ScrollBarPart::LineUp)), g.axis.vertical, true);
  if (!g.down.empty()) Arrow(dc, RaisedBox(dc, g.down, held(ScrollBarPart::LineDown)), g.axis.vertical, false);
  if (g.has_thumb) RaisedBox(dc, g.thumb, false);
  WindowBars& bars = Bars(w);
  const gfx::Rect thumb = g.has_thumb ? g.thumb : gfx::Rect{};
  bars.thumb[bar] = whole ? thumb : bars.thumb[bar].unite(thumb);
  bars.plain[bar] = !tracking && (whole || bars.plain[bar]);
}

void PaintHook(HWND w, HDC dc, int bar, const gfx::Rect& r) {
  if (!ValidBar(bar) || !IsWindow(w)) return;
  Bars(w).painted[bar] = r;
  PaintBar(w, dc, bar, r, false);
  // The square where the two bars meet belongs to neither; the horizontal bar fills it.
  if (bar == SB_HORZ && HasBar(w, SB_VERT)) {
    const int cx = GetSystemMetrics(SM_CXVSCROLL);
    Fill(dc, {r.right, r.top, r.right + cx, r.bottom}, GetSysColor(COLOR_BTNFACE));
  }
}

void Redraw(HWND w, int bar) {
  if (!HasBar(w, bar) || !IsWindowVisible(w)) return;
  const WindowBars* kept = g_windows.Get(w);
  if (!kept || kept->painted[bar].empty()) {
    RedrawFrame(w);
    return;
  }
  HDC dc = GetWindowDC(w);
  if (!dc) return;
  const WindowBars& bars = *kept;
  const gfx::Rect r = bars.painted[bar];
  // Scrolling moves only the thumb: the rest of a bar drawn with no part held stays as it is.
  const bool tracking = g_tracking.window == w && g_tracking.bar == bar;
  if (bars.plain[bar] && !tracking && !bars.thumb[bar].empty()) {
    const Geometry g = Layout(r, bar, StateOf(w, bar), StateOf(w, bar).pos);
    if (g.has_thumb) {
      g_only = bars.thumb[bar].unite(g.thumb);
      IntersectClipRect(dc, g_only.left, g_only.top, g_only.right, g_only.bottom);
    }
  }
  PaintBar(w, dc, bar, r, true);
  g_only = {};
  ReleaseDC(w, dc);
}

// Shows or hides a bar by its style bit; the client area changes with it.
void SetBarShown(HWND w, int bar, bool show) {
  const LONG style = GetWindowLong(w, GWL_STYLE);
  const LONG wanted = show ? (style | StyleBit(bar)) : (style & ~StyleBit(bar));
  if (wanted == style) return;
  SetWindowLong(w, GWL_STYLE, wanted);
  if (!show) Bars(w).painted[bar] = {};
  RecalcNonClient(w);
}

// ---- Tracking ---------------------------------------------------------------------------------

void Send(HWND w, int bar, int code, int pos) {
  SendMessage(w, bar == SB_VERT ? WM_VSCROLL : WM_HSCROLL, static_cast<WPARAM>(code),
              MAKELPARAM(static_cast<WORD>(pos), 0));
}

constexpr UINT kNcMouseLast = 0x00A9;  // WM_NCMBUTTONDBLCLK

bool IsMouseMessage(UINT m) {
  return (m >= WM_MOUSEFIRST && m <= WM_MOUSELAST) || (m >= WM_NCMOUSEMOVE && m <= kNcMouseLast);
}

// The thumb position for a cursor that holds the thumb `grab` pixels from its start.
int ThumbPosition(const Geometry& g, const BarState& s, POINT p, int grab, int original) {
  // Pulled far away from the bar, the thumb goes back to where it started.
  const int thickness = g.axis.vertical ? g.bar.width() : g.bar.height();
  gfx::Rect near = g.axis.vertical ? gfx::Rect{g.bar.left - 2 * thickness, g.bar.top - thickness,
                                               g.bar.right + 2 * thickness, g.bar.bottom + thickness}
                                   : gfx::Rect{g.bar.left - thickness, g.bar.top - 2 * thickness,
                                               g.bar.right + thickness, g.bar.bottom + 2 * thickness};
  if (!near.contains(p.x, p.y) || g.travel <= 0) return original;
  const int start = std::clamp(g.axis.along(p) - grab - g.axis.a0(g.track), 0, g.travel);
  const long range = s.max - s.min;
  return s.min + static_cast<int>((start * range + g.travel / 2) / g.travel);
}

void Track(HWND w, int hit, POINT start) {
  const int bar = hit == HTVSCROLL ? SB_VERT : hit == HTHSCROLL ? SB_HORZ : -1;
  if (bar < 0 || !HasBar(w, bar) || g_tracking.window) return;
  BarState s = StateOf(w, bar);
  Geometry g = Layout(BarScreenRect(w, bar), bar, s, s.pos);
  const ScrollBarPart part = HitPart(g, start);
  if (part == ScrollBarPart::None) return;

  g_tracking = Tracking{w, bar, part, true, s.pos};
  // Whatever ends the press, an exception of the host's shutdown included, the bar lets go.
  struct Release {
    HWND w;
    ~Release() {
      if (IsWindow(w)) KillTimer(w, kRepeatTimer);
      if (GetCapture() == w) ReleaseCapture();
      g_tracking = Tracking{};
    }
  };
  const int grab = part == ScrollBarPart::Thumb ? g.axis.along(start) - g.axis.a0(g.thumb) : 0;
  const int original = s.pos;
  int final_pos = s.pos;
  {
    Release release{w};
    SetCapture(w);
    Redraw(w, bar);
    if (part != ScrollBarPart::Thumb) {
      Send(w, bar, ScrollCode(part), 0);
      SetTimer(w, kRepeatTimer, kFirstRepeatDelay, nullptr);
    }

    // Whether the cursor is on the held part; a page area shrinks as the thumb comes towards it.
    auto over_part = [&](POINT p) {
      if (!IsWindow(w)) return false;
      BarState now = StateOf(w, bar);
      return PartRect(Layout(BarScreenRect(w, bar), bar, now, now.pos), part).contains(p.x, p.y);
    };

    // Every move is taken in its turn, at the place it was made, up to the release: a drag the
    // host hands over in one burst ends where the button came up, as a slow one does.
    MSG msg;
    while (IsWindow(w) && GetCapture() == w) {
      if (!NextTrackingMessage(msg)) break;  // WM_QUIT stays queued for the loop that owns it
      if (!IsWindow(w)) break;
      if (IsMouseMessage(msg.message)) {
        if (msg.message == WM_LBUTTONUP || msg.message == WM_NCLBUTTONUP) break;
        if (msg.message != WM_MOUSEMOVE && msg.message != WM_NCMOUSEMOVE) continue;
        const POINT p = msg.pt;
        if (part == ScrollBarPart::Thumb) {
          s = StateOf(w, bar);
          g = Layout(BarScreenRect(w, bar), bar, s, s.pos);
          const int pos = ThumbPosition(g, s, p, grab, original);
          if (pos != g_tracking.thumb_pos) {
            g_tracking.thumb_pos = pos;
            Redraw(w, bar);
            Send(w, bar, SB_THUMBTRACK, pos);
          }
        } else if (over_part(p) != g_tracking.pressed) {
          g_tracking.pressed = !g_tracking.pressed;
          Redraw(w, bar);
        }
        continue;
      }
      if (msg.message == WM_TIMER && msg.hwnd == w && msg.wParam == kRepeatTimer) {
        SetTimer(w, kRepeatTimer, kRepeatInterval, nullptr);
        const bool over = over_part(msg.pt);
        if (over) Send(w, bar, ScrollCode(part), 0);
        if (IsWindow(w) && over != g_tracking.pressed) {
          g_tracking.pressed = over;
          Redraw(w, bar);
        }
        continue;
      }
      TranslateMessage(&msg);
      DispatchMessage(&msg);
    }
    final_pos = g_tracking.thumb_pos;
  }
  if (!IsWindow(w)) return;
  if (part == ScrollBarPart::Thumb) Send(w, bar, SB_THUMBPOSITION, final_pos);
  if (IsWindow(w)) Send(w, bar, SB_ENDSCROLL, 0);
  if (IsWindow(w)) Redraw(w, bar);
}

}  // namespace

void InitializeScrollBars() {
  NonClientPart& nc = NonClient();
  nc.scroll_bar_visible = [](HWND w, int bar) { return ValidBar(bar) && HasBar(w, bar); };
  nc.paint_scroll_bar = PaintHook;
  nc.track = [previous = nc.track](HWND w, int hit, POINT screen) {
    if (hit == HTVSCROLL || hit == HTHSCROLL)
      Track(w, hit, screen);
    else if (previous)
      previous(w, hit, screen);
  };
}

void ResetScrollBars() {
  g_only = {};
  g_tracking = Tracking{};
}

void ScrollBarsWindowDestroyed(HWND w) {
  g_windows.Drop(w);
  if (g_tracking.window == w) g_tracking.window = 0;
}

bool ScrollBarPartScreenRect(HWND w, int bar, ScrollBarPart part, RECT* out) {
  if (!out || !ValidBar(bar) || !IsWindow(w) || !HasBar(w, bar)) return false;
  const BarState s = StateOf(w, bar);
  const gfx::Rect r = part == ScrollBarPart::None ? BarScreenRect(w, bar)
                                                  : PartRect(Layout(BarScreenRect(w, bar), bar, s, s.pos), part);
  if (r.empty()) return false;
  *out = RECT{r.left, r.top, r.right, r.bottom};
  return true;
}

}  // namespace user

int SetScrollPos(HWND window, int bar, int pos, BOOL redraw) {
  if (!user::ValidBar(bar) || !IsWindow(window)) return 0;
  user::BarState& s = user::MutableState(window, bar);
  const int previous = s.pos;
  s.pos = std::clamp(pos, std::min(s.min, s.max), std::max(s.min, s.max));
  if (redraw && s.pos != previous) user::Redraw(window, bar);
  return previous;
}

int GetScrollPos(HWND window, int bar) {
  if (!user::ValidBar(bar) || !IsWindow(window)) return 0;
  return user::StateOf(window, bar).pos;
}

void SetScrollRange(HWND window, int bar, int min_pos, int max_pos, BOOL redraw) {
  if (!user::ValidBar(bar) || !IsWindow(window)) return;
  user::BarState& s = user::MutableState(window, bar);
  s.min = min_pos;
  s.max = max_pos;
  s.pos = std::clamp(s.pos, std::min(min_pos, max_pos), std::max(min_pos, max_pos));
  // An empty range hides the bar and any other shows it; the client area follows.
  const bool show = min_pos != max_pos;
  if (show != user::HasBar(window, bar))
    user::SetBarShown(window, bar, show);
  else if (redraw)
    user::Redraw(window, bar);
}

void GetScrollRange(HWND window, int bar, int* min_pos, int* max_pos) {
  int lo = 0, hi = 0;
  if (user::ValidBar(bar) && IsWindow(window)) {
    const user::BarState s = user::StateOf(window, bar);
    lo = s.min;
    hi = s.max;
  }
  if (min_pos) *min_pos = lo;
  if (max_pos) *max_pos = hi;
}

void ShowScrollBar(HWND window, int bar, BOOL show) {
  if (!IsWindow(window)) return;
  if (bar == SB_BOTH) {
    user::SetBarShown(window, SB_HORZ, show);
    user::SetBarShown(window, SB_VERT, show);
  } else if (user::ValidBar(bar)) {
    user::SetBarShown(window, bar, show);
  }
}
