// The non-client area: frames, captions with their system menu box and minimize and maximize
// buttons, the places of the menu bar and the scroll bars, hit-testing, and the system colours
// and metrics they are drawn with (the 3.x look and its default colour scheme).
#include "user/window_manager.h"

#include "gdi/gdi_internal.h"

#include <algorithm>

namespace user {

namespace {

// Lays out, paints and hit-tests what surrounds a window's client area. ComputeFrame is the single
// source of the layout: DefaultHitTest, DefaultNcPaint and DrawCaptionButton call it with the
// window's rectangle moved to 0, 0, so what is drawn and what the mouse finds agree. Painting
// takes the visible region in screen coordinates, marks it dirty, shifts it to the surface and
// draws through a Painter. Menu bars and scroll bars come in through the function table of
// NonClient. Colours are read from the shared state and sizes from GetSystemMetrics, so a changed
// metric moves layout, drawing and hit-testing together.
constexpr int kScrollBarSize = 17;

// Fills in window coordinates on the screen, within a clip region given in screen coordinates.
struct Painter {
  // Both references are borrowed: the surface and the clip region must outlive the Painter.
  gfx::Surface& surface;
  const gfx::Region& clip;
  // The window's top left corner on the surface; adding it turns window coordinates into those of
  // the clip region.
  int ox, oy;

  // Right and bottom are exclusive, as in the other rectangles here. The clip region is a list of
  // rectangles, and the part of r inside each of them is filled.
  void fill(const gfx::Rect& r, COLORREF c) const {
    if (r.empty()) return;
    gfx::Rect s = r.offset(ox, oy);
    uint32_t px = gfx::PixelFromColorref(c);
    for (const gfx::Rect& part : clip.rects()) {
      gfx::Rect i = part.intersect(s);
      if (!i.empty()) surface.fill(i, px);
    }
  }
  // Draws a border of thickness t inside r. Top and bottom take the full width and the sides only
  // the rows between them, so corners are not filled twice.
  void frame(const gfx::Rect& r, int t, COLORREF c) const {
    fill({r.left, r.top, r.right, r.top + t}, c);
    fill({r.left, r.bottom - t, r.right, r.bottom}, c);
    fill({r.left, r.top + t, r.left + t, r.bottom - t}, c);
    fill({r.right - t, r.top + t, r.right, r.bottom - t}, c);
  }
  void picture(const gfx::Surface& p, int x, int y) const {
    for (int py = 0; py < p.height(); ++py)
      for (int px = 0; px < p.width(); ++px) {
        uint32_t v = p.get(px, py);
        int sx = x + px + ox, sy = y + py + oy;
        // The whole value is compared with the transparent marker before the top byte is masked
        // off for the surface.
        if (v != gdi::kTransparentPixel && clip.contains(sx, sy)) surface.set(sx, sy, v & 0xFFFFFF);
      }
  }
};

// Does no range check, unlike GetSysColor, so the index must be a valid COLOR_ constant.
COLORREF Sys(int index) { return S().sys_colors[index]; }

// WS_CAPTION is WS_BORDER and WS_DLGFRAME together, so the comparison accepts WS_DLGFRAME alone
// and a plain captioned window does not count as a dialog frame.
bool HasDialogFrame(DWORD style, DWORD ex_style) {
  return (ex_style & WS_EX_DLGMODALFRAME) || (style & (WS_DLGFRAME | WS_BORDER)) == WS_DLGFRAME;
}

// The last column is the line that parts the box from the title. For a box 19 by 19 the bar is 12
// by 3 at x = 3, y = 8. The order matters: the shadow lies one pixel down and right, the dark bar
// covers most of it, and the light inside leaves a one-pixel outline.
void DrawSystemBox(const Painter& p, const gfx::Rect& box) {
  gfx::Rect in{box.left, box.top, box.right - 1, box.bottom};
  p.fill({in.right, box.top, box.right, box.bottom}, Sys(COLOR_WINDOWFRAME));
  p.fill(in, Sys(COLOR_BTNFACE));
  int w = in.width(), h = in.height();
  int bar_w = std::max(5, w - 6), bar_h = 3;
  int x = in.left + (w - bar_w) / 2, y = in.top + (h - bar_h) / 2;
  p.fill({x + 1, y + 1, x + bar_w + 1, y + bar_h + 1}, Sys(COLOR_BTNSHADOW));
  p.fill({x, y, x + bar_w, y + bar_h}, Sys(COLOR_WINDOWFRAME));
  p.fill({x + 1, y + 1, x + bar_w - 1, y + bar_h - 1}, Sys(COLOR_BTNHIGHLIGHT));
}

enum class Glyph { Down, Up, Both };

// Rows are 2 * half + 1 pixels wide and centred on cx: four rows give widths 1, 3, 5, 7 when up is
// true and 7, 5, 3, 1 otherwise.
void DrawTriangle(const Painter& p, int cx, int top, int rows, bool up, COLORREF c) {
  for (int i = 0; i < rows; ++i) {
    int half = up ? i : rows - 1 - i;
    p.fill({cx - half, top + i, cx + half + 1, top + i + 1}, c);
  }
}

// The leftmost column is a separator, and the face starts one pixel further in. A raised button
// has a light edge at top and left and a two-pixel shadow at bottom and right; a pressed one has
// only a thin shadow at top and left, and its glyph moves one pixel down and right.
void DrawButton(const Painter& p, const gfx::Rect& box, Glyph glyph, bool pressed) {
  gfx::Rect in{box.left + 1, box.top, box.right, box.bottom};
  p.fill({box.left, box.top, box.left + 1, box.bottom}, Sys(COLOR_WINDOWFRAME));
  p.fill(in, Sys(COLOR_BTNFACE));
  if (pressed) {
    p.fill({in.left, in.top, in.right, in.top + 1}, Sys(COLOR_BTNSHADOW));
    p.fill({in.left, in.top, in.left + 1, in.bottom}, Sys(COLOR_BTNSHADOW));
  } else {
    p.fill({in.left, in.top, in.right - 1, in.top + 1}, Sys(COLOR_BTNHIGHLIGHT));
    p.fill({in.left, in.top, in.left + 1, in.bottom - 1}, Sys(COLOR_BTNHIGHLIGHT));
    p.fill({in.left + 1, in.bottom - 2, in.right, in.bottom}, Sys(COLOR_BTNSHADOW));
    p.fill({in.right - 2, in.top + 1, in.right, in.bottom}, Sys(COLOR_BTNSHADOW));
  }
  int shift = pressed ? 1 : 0;
  int cx = in.left + (in.width() - 1) / 2 + shift;
  int cy = in.top + in.height() / 2 + shift;
  COLORREF ink = Sys(COLOR_BTNTEXT);
  switch (glyph) {
    case Glyph::Down: DrawTriangle(p, cx, cy - 2, 4, false, ink); break;
    case Glyph::Up: DrawTriangle(p, cx, cy - 2, 4, true, ink); break;
    case Glyph::Both:
      // The upper triangle covers rows cy - 5 to cy - 2 and the lower one cy + 1 to cy + 4, which
      // leaves two rows free between them.
      DrawTriangle(p, cx, cy - 5, 4, true, ink);
      DrawTriangle(p, cx, cy + 1, 4, false, ink);
      break;
  }
}

// wr is in surface coordinates like clip, while area is relative to the window. The device context
// has its origin at the window's corner, so the text can be placed in window coordinates.
void DrawCaptionText(Window* w, const gfx::Region& clip, const gfx::Rect& wr, const gfx::Rect& area, COLORREF color) {
  if (w->text.empty() || area.empty()) return;
  gfx::Region c = clip;
  c.intersect(area.offset(wr.left, wr.top));
  if (c.empty()) return;
  HDC dc = gdi::CreateSurfaceDC(&S().screen, POINT{wr.left, wr.top}, c);
  if (!dc) return;
  SelectObject(dc, GetStockObject(SYSTEM_FONT));
  SetBkMode(dc, TRANSPARENT);
  SetTextColor(dc, color);
  int n = static_cast<int>(w->text.size());
  DWORD extent = GetTextExtent(dc, w->text.c_str(), n);
  int tw = LOWORD(extent), th = HIWORD(extent);
  // A title wider than its area starts at the left edge and is clipped at the right: 100 pixels in
  // an area of 200 start 50 in, 260 pixels start at 0.
  int x = area.left + std::max(0, (area.width() - tw) / 2);
  int y = area.top + (area.height() - th) / 2;
  TextOut(dc, x, y, w->text.c_str(), n);
  DeleteDC(dc);
}

Glyph MaxGlyph(const Window* w) { return (w->style & WS_MAXIMIZE) ? Glyph::Both : Glyph::Up; }

}  // namespace

// The first match wins, so WS_THICKFRAME outranks the other styles. One number serves all four
// sides, which relies on the horizontal and vertical frame metrics being equal.
int FrameThickness(DWORD style, DWORD ex_style) {
  if (style & WS_THICKFRAME) return GetSystemMetrics(SM_CXFRAME);
  if (HasDialogFrame(style, ex_style)) return GetSystemMetrics(SM_CXDLGFRAME);
  if (style & WS_BORDER) return GetSystemMetrics(SM_CXBORDER);
  return 0;
}

// Both bits of WS_CAPTION are needed; testing for either would give a window with only WS_BORDER a
// caption.
bool HasCaption(DWORD style) { return (style & WS_CAPTION) == WS_CAPTION; }

// Cuts the parts off the window's rectangle from the outside in: frame, caption, menu bar, scroll
// bars. What is left in the running rectangle is the client area, so the order of the steps
// decides which part gets the space. The results are in the same coordinates as wr.
FrameLayout ComputeFrame(const Window* w, const gfx::Rect& wr) {
  FrameLayout f;
  // The host window's frame and caption are the desktop's: it starts at its menu bar.
  const bool hosted = IsHostWindow(w);
  if (IsIconicWindow(w) && !hosted) return f;
  int fr = hosted ? 0 : FrameThickness(w->style, w->ex_style);
  f.frame = fr;
  gfx::Rect in{wr.left + fr, wr.top + fr, wr.right - fr, wr.bottom - fr};
  if (HasCaption(w->style) && !hosted) {
    int ch = GetSystemMetrics(SM_CYCAPTION);
    // The caption's last row is kept out of the rectangle for the line under it. With a frame of 4
    // and a caption height of 20, the caption covers rows 4 to 22, the line is row 23 and the next
    // part starts at 24.
    f.caption = {in.left, in.top, in.right, in.top + ch - 1};
    int box = GetSystemMetrics(SM_CXSIZE) + 1;
    if (w->style & WS_SYSMENU) f.sys_box = {f.caption.left, f.caption.top, f.caption.left + box, f.caption.bottom};
    int right = f.caption.right;
    if (w->style & WS_MAXIMIZEBOX) {
      f.max_box = {right - box, f.caption.top, right, f.caption.bottom};
      right -= box;
    }
    // right has moved only if there is a maximize box, so a lone minimize box sits in the corner.
    if (w->style & WS_MINIMIZEBOX) f.min_box = {right - box, f.caption.top, right, f.caption.bottom};
    in.top += ch;
  }
  NonClientPart& nc = NonClient();
  if (!(w->style & WS_CHILD) && nc.menu_bar_height) {
    int mh = nc.menu_bar_height(w->self);
    if (mh > 0) {
      f.menu_bar = {in.left, in.top, in.right, std::min(in.bottom, in.top + mh)};
      in.top = f.menu_bar.bottom;
    }
  }
  bool vert = nc.scroll_bar_visible && nc.scroll_bar_visible(w->self, SB_VERT);
  bool horz = nc.scroll_bar_visible && nc.scroll_bar_visible(w->self, SB_HORZ);
  if (vert) {
    // The bars do not overlap: the vertical one stops above the horizontal one, and the corner
    // becomes the size box. In an area of 100 by 80 they are 83, 0, 100, 63 and 0, 63, 83, 80,
    // with the size box at 83, 63, 100, 80. The max calls keep a bar inside an area smaller than
    // itself.
    f.vscroll = {std::max(in.left, in.right - kScrollBarSize), in.top, in.right,
                 horz ? std::max(in.top, in.bottom - kScrollBarSize) : in.bottom};
    in.right = f.vscroll.left;
  }
  if (horz) {
    f.hscroll = {in.left, std::max(in.top, in.bottom - kScrollBarSize), in.right, in.bottom};
    in.bottom = f.hscroll.top;
  }
  if (vert && horz) f.size_box = {f.vscroll.left, f.vscroll.bottom, f.vscroll.right, f.hscroll.bottom};
  // In a window smaller than its own frame the edges would cross; this makes the client area empty
  // instead of negative.
  in.right = std::max(in.right, in.left);
  in.bottom = std::max(in.bottom, in.top);
  f.client = in;
  return f;
}

// Takes a screen point and tests the inner parts first, so the sizing frame sees just the points
// that no other part claimed.
LRESULT DefaultHitTest(Window* w, POINT pt) {
  gfx::Rect wr = ScreenRectOf(w);
  if (!wr.contains(pt.x, pt.y)) return HTNOWHERE;
  if (IsIconicWindow(w)) return HTCAPTION;
  int x = pt.x - wr.left, y = pt.y - wr.top;
  int ww = wr.width(), hh = wr.height();
  FrameLayout f = ComputeFrame(w, {0, 0, ww, hh});
  if (f.client.contains(x, y)) return HTCLIENT;
  // The added row is the line under the caption, which the layout leaves out of the caption
  // rectangle. The boxes do not include it, so under a button it counts as caption.
  if (!f.caption.empty() &&
      gfx::Rect{f.caption.left, f.caption.top, f.caption.right, f.caption.bottom + 1}.contains(x, y)) {
    if (f.sys_box.contains(x, y)) return HTSYSMENU;
    if (f.min_box.contains(x, y)) return HTMINBUTTON;
    if (f.max_box.contains(x, y)) return HTMAXBUTTON;
    return HTCAPTION;
  }
  if (f.menu_bar.contains(x, y)) return HTMENU;
  if (f.vscroll.contains(x, y)) return HTVSCROLL;
  if (f.hscroll.contains(x, y)) return HTHSCROLL;
  if (f.size_box.contains(x, y)) return HTNOWHERE;
  if ((w->style & WS_THICKFRAME) && !(w->style & WS_MAXIMIZE)) {
    bool left = x < f.frame, right = x >= ww - f.frame, top = y < f.frame, bottom = y >= hh - f.frame;
    // The corners reach along the frame as far as a caption button is wide.
    int corner = f.frame + GetSystemMetrics(SM_CYSIZE);
    // A point on one edge near its end also gets the neighbouring edge. With a frame of 4 the
    // corner reaches 22 pixels: (10, 2) is on the top edge, and as 10 < 22 it becomes HTTOPLEFT.
    if (top || bottom) {
      if (x < corner)
        left = true;
      else if (x >= ww - corner)
        right = true;
    }
    if (left || right) {
      if (y < corner)
        top = true;
      else if (y >= hh - corner)
        bottom = true;
    }
    // Corners come before edges, because a corner point has two flags set and would otherwise be
    // taken for a plain edge.
    if (top && left) return HTTOPLEFT;
    if (top && right) return HTTOPRIGHT;
    if (bottom && left) return HTBOTTOMLEFT;
    if (bottom && right) return HTBOTTOMRIGHT;
    if (left) return HTLEFT;
    if (right) return HTRIGHT;
    if (top) return HTTOP;
    if (bottom) return HTBOTTOM;
  }
  return HTBORDER;
}

void DefaultNcPaint(Window* w) {
  State& s = S();
  HWND h = w->self;
  if (!ReallyVisible(w)) return;
  gfx::Rect wr = ScreenRectOf(w);
  gfx::Region clip = VisibleRegion(h, false);
  // Without the client area in the clip region, nothing drawn below can reach the window's
  // contents.
  clip.subtract(ClientRectOnScreen(w));
  if (clip.empty()) return;
  // MarkDirty comes before the shift because it is given screen coordinates; the drawing needs
  // surface coordinates.
  MarkDirty(clip.bounds());
  clip.offset(-s.viewport.left, -s.viewport.top);
  Painter p{s.screen, clip, wr.left - s.viewport.left, wr.top - s.viewport.top};
  int ww = wr.width(), hh = wr.height();

  if (IsIconicWindow(w)) {
    p.fill({0, 0, ww, hh}, Sys(COLOR_BACKGROUND));
    HICON icon = w->cls->icon ? w->cls->icon : DefaultAppIcon();
    if (const gfx::Surface* picture = IconPicture(icon))
      p.picture(*picture, (ww - picture->width()) / 2, (hh - picture->height()) / 2);
    return;
  }

  FrameLayout f = ComputeFrame(w, {0, 0, ww, hh});
  bool active = w->nc_active;
  gfx::Rect all{0, 0, ww, hh};
  if (f.frame == 1) {
    p.frame(all, 1, Sys(COLOR_WINDOWFRAME));
  } else if (f.frame > 1) {
    // With a thickness of 4 there is a dark line at pixel 0, a coloured band over pixels 1 and 2,
    // and another dark line at pixel 3.
    p.frame(all, 1, Sys(COLOR_WINDOWFRAME));
    gfx::Rect band{1, 1, ww - 1, hh - 1};
    if (w->style & WS_THICKFRAME) {
      p.frame(band, f.frame - 2, Sys(active ? COLOR_ACTIVEBORDER : COLOR_INACTIVEBORDER));
      p.frame({f.frame - 1, f.frame - 1, ww - f.frame + 1, hh - f.frame + 1}, 1, Sys(COLOR_WINDOWFRAME));
      // The notches that mark where the corners of the frame begin.
      int c = f.frame + GetSystemMetrics(SM_CYSIZE);
      // The offset is the same as the corner reach in DefaultHitTest and has to stay so. In a
      // window 300 wide the notches are at columns 22 and 277, just inside the corner zones x < 22
      // and x >= 278.
      p.fill({c, 0, c + 1, f.frame}, Sys(COLOR_WINDOWFRAME));
      p.fill({ww - c - 1, 0, ww - c, f.frame}, Sys(COLOR_WINDOWFRAME));
      p.fill({c, hh - f.frame, c + 1, hh}, Sys(COLOR_WINDOWFRAME));
      p.fill({ww - c - 1, hh - f.frame, ww - c, hh}, Sys(COLOR_WINDOWFRAME));
      p.fill({0, c, f.frame, c + 1}, Sys(COLOR_WINDOWFRAME));
      p.fill({0, hh - c - 1, f.frame, hh - c}, Sys(COLOR_WINDOWFRAME));
      p.fill({ww - f.frame, c, ww, c + 1}, Sys(COLOR_WINDOWFRAME));
      p.fill({ww - f.frame, hh - c - 1, ww, hh - c}, Sys(COLOR_WINDOWFRAME));
    } else {
      p.frame(band, f.frame - 2, Sys(active ? COLOR_ACTIVECAPTION : COLOR_INACTIVECAPTION));
      p.frame({f.frame - 1, f.frame - 1, ww - f.frame + 1, hh - f.frame + 1}, 1, Sys(COLOR_WINDOWFRAME));
    }
  }

  if (!f.caption.empty()) {
    p.fill(f.caption, Sys(active ? COLOR_ACTIVECAPTION : COLOR_INACTIVECAPTION));
    p.fill({f.caption.left, f.caption.bottom, f.caption.right, f.caption.bottom + 1}, Sys(COLOR_WINDOWFRAME));
    if (!f.sys_box.empty()) DrawSystemBox(p, f.sys_box);
    if (!f.min_box.empty()) DrawButton(p, f.min_box, Glyph::Down, false);
    if (!f.max_box.empty()) DrawButton(p, f.max_box, MaxGlyph(w), false);
    int left = f.sys_box.empty() ? f.caption.left : f.sys_box.right;
    // The minimize box stands left of the maximize box, so it is asked first for where the title
    // must end.
    int right = !f.min_box.empty() ? f.min_box.left : !f.max_box.empty() ? f.max_box.left : f.caption.right;
    DrawCaptionText(w, clip, ScreenToSurface(wr), {left + 2, f.caption.top, right - 2, f.caption.bottom},
                    Sys(active ? COLOR_CAPTIONTEXT : COLOR_INACTIVECAPTIONTEXT));
  }

  if (!f.size_box.empty()) p.fill(f.size_box, Sys(COLOR_BTNFACE));
  NonClientPart& nc = NonClient();
  bool menu = !f.menu_bar.empty() && nc.paint_menu_bar;
  bool bars = (!f.vscroll.empty() || !f.hscroll.empty()) && nc.paint_scroll_bar;
  if (menu || bars) {
    HDC dc = gdi::CreateSurfaceDC(&s.screen, POINT{wr.left - s.viewport.left, wr.top - s.viewport.top}, clip);
    if (dc) {
      if (menu) nc.paint_menu_bar(h, dc, f.menu_bar);
      // Painting the menu bar calls out of this function and may destroy the window, so the handle
      // is looked up again before each bar. From here on w is not used, only h and the local
      // layout.
      if (bars && W(h) && !f.vscroll.empty()) nc.paint_scroll_bar(h, dc, SB_VERT, f.vscroll);
      if (bars && W(h) && !f.hscroll.empty()) nc.paint_scroll_bar(h, dc, SB_HORZ, f.hscroll);
      DeleteDC(dc);
    }
  }
}

// Redraws one button, clipped to its own box, so that pressing it does not repaint the whole
// frame. A hit other than HTMINBUTTON means the maximize box.
void DrawCaptionButton(Window* w, int hit, bool pressed) {
  if (!ReallyVisible(w)) return;
  gfx::Rect wr = ScreenRectOf(w);
  FrameLayout f = ComputeFrame(w, {0, 0, wr.width(), wr.height()});
  gfx::Rect box = hit == HTMINBUTTON ? f.min_box : f.max_box;
  if (box.empty()) return;
  gfx::Region clip = VisibleRegion(w->self, false);
  clip.intersect(box.offset(wr.left, wr.top));
  if (clip.empty()) return;
  MarkDirty(clip.bounds());
  const gfx::Rect& vp = S().viewport;
  clip.offset(-vp.left, -vp.top);
  Painter p{S().screen, clip, wr.left - vp.left, wr.top - vp.top};
  DrawButton(p, box, hit == HTMINBUTTON ? Glyph::Down : MaxGlyph(w), pressed);
}

// One table for the whole program, created on first use. Its entries are tested before they are
// called, so a part that is not filled in is simply left out of layout and painting.
NonClientPart& NonClient() {
  static NonClientPart parts;
  return parts;
}

}  // namespace user

using user::S;

COLORREF GetSysColor(int index) {
  if (index < 0 || index > COLOR_BTNHIGHLIGHT) return 0;
  return S().sys_colors[index];
}

void SetSysColors(int count, const int* indexes, const COLORREF* colors) {
  if (count <= 0 || !indexes || !colors) return;
  user::State& s = S();
  for (int i = 0; i < count; ++i) {
    int n = indexes[i];
    if (n < 0 || n > COLOR_BTNHIGHLIGHT) continue;
    s.sys_colors[n] = colors[i] & 0xFFFFFF;
    // The cached brush has the old colour, so it is deleted and its slot cleared.
    if (s.sys_brushes[n]) DeleteObject(s.sys_brushes[n]);
    s.sys_brushes[n] = 0;
  }
  if (user::Window* desk = user::W(s.desktop)) {
    // A copy, because a window that handles the message may create or destroy others and so change
    // the desktop's list.
    std::vector<HWND> tops = desk->children;
    for (HWND h : tops) SendMessage(h, WM_SYSCOLORCHANGE, 0, 0);
  }
  InvalidateRect(0, nullptr, TRUE);
}

int GetSystemMetrics(int index) {
  // The screen is the desktop: the surface itself, or the real screen when the main window is
  // the host window.
  const user::Window* desk = user::W(S().desktop);
  // Without a desktop, or with an empty one, the screen counts as 1024 by 768, so callers do not
  // get a zero size.
  int sw = desk && desk->client.width() > 0 ? desk->client.width() : 1024;
  int sh = desk && desk->client.height() > 0 ? desk->client.height() : 768;
  switch (index) {
    case SM_CXSCREEN: return sw;
    case SM_CYSCREEN: return sh;
    case SM_CXVSCROLL: return user::kScrollBarSize;
    case SM_CYHSCROLL: return user::kScrollBarSize;
    // Includes the line under the caption. SM_CYFULLSCREEN subtracts the same 20, so 768 rows give
    // 748.
    case SM_CYCAPTION: return 20;
    case SM_CXBORDER: return 1;
    case SM_CYBORDER: return 1;
    case SM_CXDLGFRAME: return 4;
    case SM_CYDLGFRAME: return 4;
    case SM_CYVTHUMB: return user::kScrollBarSize;
    case SM_CXHTHUMB: return user::kScrollBarSize;
    case SM_CXICON: return 32;
    case SM_CYICON: return 32;
    case SM_CXCURSOR: return 32;
    case SM_CYCURSOR: return 32;
    case SM_CYMENU: return 18;
    case SM_CXFULLSCREEN: return sw;
    case SM_CYFULLSCREEN: return sh - 20;
    case SM_CYKANJIWINDOW: return 0;
    case SM_MOUSEPRESENT: return 1;
    case SM_CYVSCROLL: return user::kScrollBarSize;
    case SM_CXHSCROLL: return user::kScrollBarSize;
    case SM_DEBUG: return 0;
    case SM_SWAPBUTTON: return 0;
    case SM_CXMIN: return 100;
    case SM_CYMIN: return 27;
    case SM_CXSIZE: return 18;
    case SM_CYSIZE: return 18;
    case SM_CXFRAME: return 4;
    case SM_CYFRAME: return 4;
    case SM_CXMINTRACK: return 100;
    case SM_CYMINTRACK: return 27;
    case SM_CXDOUBLECLK: return 4;
    case SM_CYDOUBLECLK: return 4;
    default: return 0;
  }
}

UINT GetDoubleClickTime() { return 500; }

// The average character width goes into the low word and the height into the high word, as
// MessageBox unpacks them. tm starts zeroed, so a failed measurement is caught by the test below
// as well.
LONG GetDialogBaseUnits() {
  TEXTMETRIC tm{};
  HDC dc = CreateCompatibleDC(0);
  bool ok = false;
  if (dc) {
    SelectObject(dc, GetStockObject(SYSTEM_FONT));
    ok = GetTextMetrics(dc, &tm) != 0;
    DeleteDC(dc);
  }
  // Without a system font there is nothing to measure; these are the old system font's units.
  if (!ok || tm.tmAveCharWidth <= 0 || tm.tmHeight <= 0) return MAKELONG(8, 16);
  return MAKELONG(tm.tmAveCharWidth, tm.tmHeight);
}
