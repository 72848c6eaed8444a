// Using menus: the modal loop that runs while a menu bar, a system menu or a popup is active,
// driven by the mouse and the keyboard, and the non-client hooks through which the window manager
// hands the menu bar its clicks, keys and painting.
#include "user/menu_model.h"
#include "user/menu_paint.h"
#include "user/menu_system.h"
#include "user/user_internal.h"

#include <algorithm>

namespace user::menu {
namespace {

constexpr int kNone = -1;
constexpr int kSystemEntry = -2;  // the system menu box, left of the first bar item
constexpr char kPopupClass[] = "MenuPopup";
constexpr char kShadowClass[] = "MenuShadow";
constexpr UINT kNcRButtonDown = 0x00A4, kNcRButtonUp = 0x00A5, kNcRButtonDblClk = 0x00A6;
constexpr UINT kNcMButtonDown = 0x00A7, kNcMButtonDblClk = 0x00A9;
constexpr UINT kMButtonDown = 0x0207, kMButtonDblClk = 0x0209;

struct OpenPopup {
  HMENU menu = 0;
  HWND window = 0;
  gfx::Rect box;  // screen coordinates, the shadow not included
  PopupLayout layout;
  int selected = kNone;
  bool system = false;  // part of the system menu
  // The drop shadow right of and below the box: windows of their own, so that the corners they
  // leave open show whatever lies beneath, painted as it changes.
  HWND shadows[2] = {0, 0};
};

struct Tracker {
  HWND owner = 0;
  HMENU bar = 0;
  HMENU system = 0;
  bool popup_only = false;  // TrackPopupMenu: no bar, no system menu box
  UINT popup_flags = 0;
  int top = kNone;  // the selected bar item, kSystemEntry, or kNone
  std::vector<OpenPopup> popups;

  bool mouse = false;        // the last selection came from the mouse
  bool button_down = false;  // the left button is held inside the loop
  bool alt_alone = false;    // Alt went down in the loop with no other key since
  DWORD press_time = 0;      // the last press on the system menu box, for the double-click
  bool pressed_system = false;

  bool box_known = false, have_box = false;
  gfx::Rect system_box;  // screen coordinates
  bool box_inverted = false;
  std::vector<uint32_t> box_pixels;  // the box as it was before it was inverted

  HWND active = 0;  // the active window when the menu opened; the menu goes when that changes

  bool done = false;
  bool chosen = false;
  UINT chosen_id = 0;
  bool chosen_system = false;
};

Tracker* g_active = nullptr;

// ---- Geometry --------------------------------------------------------------------------------

int FrameWidth(HWND w) {
  LONG style = GetWindowLong(w, GWL_STYLE);
  if (style & WS_THICKFRAME) return GetSystemMetrics(SM_CXFRAME);
  if ((style & WS_DLGFRAME) || (GetWindowLong(w, GWL_EXSTYLE) & WS_EX_DLGMODALFRAME))
    return GetSystemMetrics(SM_CXDLGFRAME);
  if (style & WS_BORDER) return GetSystemMetrics(SM_CXBORDER);
  return 0;
}

bool HasBar(HWND w) { return Get(WindowBar(w)) && !(GetWindowLong(w, GWL_STYLE) & WS_CHILD); }

// The bar spans the window inside its frame. The hook that asks for its height is not told the
// width, so it is taken from the window as it stands (and the frame from the last painting).
int BarWidthGuess(HWND w) {
  gfx::Rect painted;
  int frame = PaintedBarRect(w, &painted) ? painted.left : FrameWidth(w);
  return WindowScreenRect(w).width() - 2 * frame;
}

int BarHeight(HWND w) { return HasBar(w) ? LayoutBar(WindowBar(w), BarWidthGuess(w)).height : 0; }

// The bar in window coordinates: where the window manager last painted it, or else just above
// the client area.
gfx::Rect BarRectInWindow(HWND w) {
  int height = BarHeight(w);
  gfx::Rect painted;
  if (PaintedBarRect(w, &painted) && painted.height() == height) return painted;
  gfx::Rect wr = WindowScreenRect(w), cr = ClientScreenRect(w);
  int frame = FrameWidth(w);
  int bottom = cr.top - wr.top;
  return {frame, bottom - height, wr.width() - frame, bottom};
}

gfx::Rect BarItemScreenRect(HWND w, int index) {
  gfx::Rect bar = BarRectInWindow(w);
  BarLayout layout = LayoutBar(WindowBar(w), bar.width());
  if (index < 0 || index >= static_cast<int>(layout.items.size())) return {};
  gfx::Rect wr = WindowScreenRect(w);
  return layout.items[index].offset(wr.left + bar.left, wr.top + bar.top);
}

int BarItemAt(HWND w, POINT pt) {
  if (!HasBar(w)) return kNone;
  gfx::Rect bar = BarRectInWindow(w);
  gfx::Rect wr = WindowScreenRect(w);
  BarLayout layout = LayoutBar(WindowBar(w), bar.width());
  for (size_t i = 0; i < layout.items.size(); ++i)
    if (layout.items[i].offset(wr.left + bar.left, wr.top + bar.top).contains(pt.x, pt.y)) return static_cast<int>(i);
  return kNone;
}

// The system menu box is where the window manager's own hit test says HTSYSMENU (asked without
// the window's procedure, so that looking is free of effects); it sits in the top-left corner
// inside the frame, so the diagonal from the window's corner runs into it.
bool FindSystemBox(HWND w, gfx::Rect* out) {
  if (!(GetWindowLong(w, GWL_STYLE) & WS_SYSMENU)) return false;
  gfx::Rect wr = WindowScreenRect(w);
  if (IsHostWindowHandle(w)) {
    // The desktop draws the host window's caption: its system menu opens at the window's
    // top-left corner, from a box of no size.
    *out = {wr.left, wr.top, wr.left, wr.top};
    return true;
  }
  auto is_box = [&](int x, int y) {
    return wr.contains(x, y) && DefWindowProc(w, WM_NCHITTEST, 0, MAKELPARAM(x, y)) == HTSYSMENU;
  };
  int reach = std::min({64, wr.width(), wr.height()});
  int d = 0;
  while (d < reach && !is_box(wr.left + d, wr.top + d)) ++d;
  if (d == reach) return false;
  int x = wr.left + d, y = wr.top + d;
  gfx::Rect box{x, y, x + 1, y + 1};
  while (box.left > wr.left && is_box(box.left - 1, y)) --box.left;
  while (box.right < x + 64 && is_box(box.right, y)) ++box.right;
  while (box.top > wr.top && is_box(x, box.top - 1)) --box.top;
  while (box.bottom < y + 64 && is_box(x, box.bottom)) ++box.bottom;
  *out = box;
  return true;
}

HWND TopLevel(HWND w) {
  for (int i = 0; i < 64 && w && (GetWindowLong(w, GWL_STYLE) & WS_CHILD); ++i) w = GetParent(w);
  return w;
}

bool TextMatches(const std::string& item, const char* wanted) {
  std::string a = PlainText(item), b = PlainText(wanted ? wanted : "");
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (FoldCase(static_cast<unsigned char>(a[i])) != FoldCase(static_cast<unsigned char>(b[i]))) return false;
  return true;
}

// ---- The popup windows -----------------------------------------------------------------------

OpenPopup* PopupOfWindow(HWND w) {
  if (!g_active) return nullptr;
  for (OpenPopup& p : g_active->popups)
    if (p.window == w) return &p;
  return nullptr;
}

LRESULT PopupProc(HWND w, UINT message, WPARAM wparam, LPARAM lparam) {
  switch (message) {
    case WM_PAINT: {
      PAINTSTRUCT ps;
      HDC dc = BeginPaint(w, &ps);
      if (const OpenPopup* p = PopupOfWindow(w)) PaintPopup(dc, p->menu, p->layout, p->selected);
      EndPaint(w, &ps);
      return 0;
    }
    case WM_ERASEBKGND: return 1;  // the paint covers every pixel
    case WM_NCHITTEST: return HTCLIENT;
  }
  return DefWindowProc(w, message, wparam, lparam);
}

LRESULT ShadowProc(HWND w, UINT message, WPARAM wparam, LPARAM lparam) {
  switch (message) {
    case WM_PAINT: {
      PAINTSTRUCT ps;
      HDC dc = BeginPaint(w, &ps);
      RECT r;
      GetClientRect(w, &r);
      HBRUSH b = CreateSolidBrush(GetSysColor(COLOR_BTNSHADOW));
      FillRect(dc, &r, b);
      DeleteObject(b);
      EndPaint(w, &ps);
      return 0;
    }
    case WM_ERASEBKGND: return 1;
    case WM_NCHITTEST: return HTCLIENT;
  }
  return DefWindowProc(w, message, wparam, lparam);
}

// The classes go with every reset of the window manager, so they are made again when missing.
bool EnsureClass(const char* name, WNDPROC proc) {
  WNDCLASS wc{};
  if (GetClassInfo(0, name, &wc)) return true;
  wc.style = CS_SAVEBITS;
  wc.lpfnWndProc = proc;
  wc.hCursor = LoadCursor(0, IDC_ARROW);
  wc.lpszClassName = name;
  return RegisterClass(&wc) != 0;
}

HWND CreateMenuWindow(const char* cls, HWND owner, const gfx::Rect& r) {
  return CreateWindowEx(WS_EX_TOPMOST, cls, "", WS_POPUP, r.left, r.top, r.width(), r.height(), owner, 0, 0, nullptr);
}

void Repaint(const OpenPopup& p) {
  if (!IsWindow(p.window)) return;
  InvalidateRect(p.window, nullptr, FALSE);
  UpdateWindow(p.window);
}

// ---- The loop --------------------------------------------------------------------------------

class Loop {
 public:
  explicit Loop(Tracker& t) : t_(t) {}

  void SendSelect(WPARAM id, UINT flags, HMENU menu) {
    if (t_.mouse) flags |= MF_MOUSESELECT;
    SendMessage(t_.owner, WM_MENUSELECT, id, MAKELPARAM(flags & 0xFFFF, menu));
  }

  static UINT ItemFlags(const Item& it, bool system) {
    UINT f = it.flags & (MF_GRAYED | MF_DISABLED | MF_CHECKED | MF_SEPARATOR | MF_POPUP);
    return system ? f | MF_SYSMENU : f;
  }

  const Item* BarItem(int index) {
    const Menu* m = Get(t_.bar);
    if (!m || index < 0 || index >= static_cast<int>(m->items.size())) return nullptr;
    return &m->items[index];
  }

  const Item* PopupItem(size_t level, int index) {
    if (level >= t_.popups.size()) return nullptr;
    const Menu* m = Get(t_.popups[level].menu);
    if (!m || index < 0 || index >= static_cast<int>(m->items.size())) return nullptr;
    return &m->items[index];
  }

  bool SystemBox(gfx::Rect* out) {
    if (!t_.box_known) {
      t_.box_known = true;
      t_.have_box = t_.system && FindSystemBox(t_.owner, &t_.system_box);
    }
    *out = t_.system_box;
    return t_.have_box;
  }

  // The top-level entries in the order the arrow keys walk them.
  std::vector<int> TopEntries() {
    std::vector<int> entries;
    gfx::Rect box;
    if (t_.system && SystemBox(&box)) entries.push_back(kSystemEntry);
    if (const Menu* m = Get(t_.bar))
      for (size_t i = 0; i < m->items.size(); ++i) entries.push_back(static_cast<int>(i));
    return entries;
  }

  void InvertBox() {
    gfx::Rect box;
    if (t_.box_inverted || !SystemBox(&box)) return;
    gfx::Surface& screen = Screen();
    t_.box_pixels.clear();
    for (int y = box.top; y < box.bottom; ++y)
      for (int x = box.left; x < box.right; ++x)
        t_.box_pixels.push_back(screen.get(x - SurfaceOrigin().x, y - SurfaceOrigin().y));
    gfx::Rect wr = WindowScreenRect(t_.owner);
    HDC dc = GetWindowDC(t_.owner);
    if (!dc) return;
    RECT r{box.left - wr.left, box.top - wr.top, box.right - wr.left, box.bottom - wr.top};
    InvertRect(dc, &r);
    ReleaseDC(t_.owner, dc);
    MarkDirty(box);
    t_.box_inverted = true;
  }

  // Inverts the box back, unless the frame was repainted in the meantime.
  void RestoreBox() {
    if (!t_.box_inverted) return;
    t_.box_inverted = false;
    gfx::Rect box = t_.system_box;
    gfx::Surface& screen = Screen();
    bool still_inverted = false;
    size_t i = 0;
    for (int y = box.top; y < box.bottom; ++y)
      for (int x = box.left; x < box.right; ++x, ++i)
        if (i < t_.box_pixels.size() && screen.get(x - SurfaceOrigin().x, y - SurfaceOrigin().y) != t_.box_pixels[i])
          still_inverted = true;
    if (!still_inverted || !IsWindow(t_.owner)) return;
    gfx::Rect wr = WindowScreenRect(t_.owner);
    HDC dc = GetWindowDC(t_.owner);
    if (!dc) return;
    RECT r{box.left - wr.left, box.top - wr.top, box.right - wr.left, box.bottom - wr.top};
    InvertRect(dc, &r);
    ReleaseDC(t_.owner, dc);
    MarkDirty(box);
  }

  // A frame repainted under the open system menu (a popup went away above it) loses the
  // inverted box; it is inverted again.
  void KeepBoxInverted() {
    if (t_.top != kSystemEntry || !t_.box_inverted) return;
    const gfx::Surface& screen = Screen();
    const gfx::Rect& box = t_.system_box;
    size_t i = 0;
    for (int y = box.top; y < box.bottom; ++y)
      for (int x = box.left; x < box.right; ++x, ++i)
        if (i >= t_.box_pixels.size() || screen.get(x - SurfaceOrigin().x, y - SurfaceOrigin().y) != t_.box_pixels[i])
          return;
    t_.box_inverted = false;
    InvertBox();
  }

  void CloseFrom(size_t level) {
    while (t_.popups.size() > level) {
      OpenPopup p = t_.popups.back();
      t_.popups.pop_back();
      for (HWND w : {p.window, p.shadows[0], p.shadows[1]})
        if (w && IsWindow(w)) DestroyWindow(w);
    }
  }

  // Opens menu as a popup with its top-left corner at (x, y), kept on the screen; `avoid_top` is
  // where it goes up to when it does not fit below (the top of the item that opens it).
  void OpenAt(HMENU menu, int x, int y, int avoid_top, int index, bool system, bool select_first) {
    SendMessage(t_.owner, WM_INITMENUPOPUP, menu, MAKELPARAM(index, system ? 1 : 0));
    if (t_.done || !IsWindow(t_.owner) || !Get(menu)) return;
    if (!EnsureClass(kPopupClass, PopupProc) || !EnsureClass(kShadowClass, ShadowProc)) return;
    OpenPopup p;
    p.menu = menu;
    p.system = system;
    p.layout = LayoutPopup(menu);
    int w = p.layout.width + kShadow, h = p.layout.height + kShadow;  // what must fit on the screen
    if (t_.popup_only && t_.popups.empty()) {
      if (t_.popup_flags & TPM_CENTERALIGN)
        x -= p.layout.width / 2;
      else if (t_.popup_flags & TPM_RIGHTALIGN)
        x -= p.layout.width;
    }
    gfx::Rect screen = ShownScreenRect();  // what the host shows of the screen
    if (x + w > screen.right) x = screen.right - w;
    if (y + h > screen.bottom) y = avoid_top - h >= screen.top ? avoid_top - h : screen.bottom - h;
    x = std::max(x, screen.left);
    y = std::max(y, screen.top);
    p.box = {x, y, x + p.layout.width, y + p.layout.height};
    p.window = CreateMenuWindow(kPopupClass, t_.owner, p.box);
    if (!p.window) return;
    p.shadows[0] = CreateMenuWindow(kShadowClass, t_.owner,
                                    {p.box.right, p.box.top + kShadow, p.box.right + kShadow, p.box.bottom + kShadow});
    p.shadows[1] = CreateMenuWindow(kShadowClass, t_.owner,
                                    {p.box.left + kShadow, p.box.bottom, p.box.right, p.box.bottom + kShadow});
    t_.popups.push_back(p);
    for (HWND part : {p.shadows[0], p.shadows[1], p.window}) {
      if (!part) continue;
      ShowWindow(part, SW_SHOWNOACTIVATE);
      UpdateWindow(part);
    }
    if (select_first) Select(t_.popups.size() - 1, Step(t_.popups.size() - 1, kNone, +1));
  }

  void OpenTopPopup(bool select_first) {
    if (t_.top == kSystemEntry) {
      gfx::Rect box;
      if (!Get(t_.system) || !SystemBox(&box)) return;
      UpdateSystemMenu(t_.owner, t_.system);
      OpenAt(t_.system, box.left, box.bottom, box.top, 0, true, select_first);
      return;
    }
    // A grayed popup is shown selected, but it does not open.
    const Item* it = BarItem(t_.top);
    if (!it || !(it->flags & MF_POPUP) || it->inactive()) return;
    HMENU popup = it->popup;
    gfx::Rect r = BarItemScreenRect(t_.owner, t_.top);
    OpenAt(popup, r.left, r.bottom, r.top, t_.top, false, select_first);
  }

  void SendTopSelect() {
    if (t_.top == kSystemEntry) {
      SendSelect(t_.system, MF_POPUP | MF_SYSMENU, t_.system);
    } else if (const Item* it = BarItem(t_.top)) {
      WPARAM id = (it->flags & MF_POPUP) ? it->popup : it->id;
      SendSelect(id, ItemFlags(*it, false), t_.bar);
    }
  }

  void SelectTop(int entry, bool open, bool select_first) {
    CloseFrom(0);
    if (entry != t_.top) {
      bool was_box = t_.top == kSystemEntry;
      t_.top = entry;
      if (was_box) RestoreBox();
      RefreshBar(t_.owner);
      if (entry == kSystemEntry) InvertBox();
      SendTopSelect();
    }
    if (open && !t_.done) OpenTopPopup(select_first);
  }

  // The next item from `from` in direction dir that the keyboard can land on: anything but a
  // separator (grayed items included: they are shown, only not chosen).
  int Step(size_t level, int from, int dir) {
    const Menu* m = level < t_.popups.size() ? Get(t_.popups[level].menu) : nullptr;
    if (!m || m->items.empty()) return kNone;
    int n = static_cast<int>(m->items.size());
    int i = from;
    for (int k = 0; k < n; ++k) {
      i = (i < 0) ? (dir > 0 ? 0 : n - 1) : (i + dir + n) % n;
      if (!m->items[i].separator()) return i;
    }
    return kNone;
  }

  void Select(size_t level, int index) {
    if (level >= t_.popups.size() || t_.popups[level].selected == index) return;
    CloseFrom(level + 1);
    OpenPopup& p = t_.popups[level];
    p.selected = index;
    Repaint(p);
    if (const Item* it = PopupItem(level, index)) {
      WPARAM id = (it->flags & MF_POPUP) ? it->popup : (it->separator() ? 0 : it->id);
      SendSelect(id, ItemFlags(*it, p.system), p.menu);
    } else if (level > 0) {
      if (const Item* parent = PopupItem(level - 1, t_.popups[level - 1].selected))
        SendSelect(parent->popup, ItemFlags(*parent, t_.popups[level - 1].system), t_.popups[level - 1].menu);
    } else if (!t_.popup_only) {
      SendTopSelect();
    }
  }

  // Opens the popup that the selected item of `level` leads to.
  void OpenSubmenu(size_t level, bool select_first) {
    const Item* it = PopupItem(level, t_.popups[level].selected);
    if (!it || !(it->flags & MF_POPUP) || it->inactive() || level + 1 < t_.popups.size()) return;
    const OpenPopup& p = t_.popups[level];
    if (p.selected < 0 || p.selected >= static_cast<int>(p.layout.items.size())) return;
    const gfx::Rect& r = p.layout.items[p.selected];
    OpenAt(it->popup, p.box.right - 2, p.box.top + r.top - 1, p.box.top + r.top, p.selected, p.system, select_first);
  }

  void Choose(UINT id, bool system) {
    t_.chosen = true;
    t_.chosen_id = id;
    t_.chosen_system = system;
    t_.done = true;
  }

  // Enter, a click or a mnemonic on an item of a popup.
  void Activate(size_t level, int index, bool select_first) {
    const Item* it = PopupItem(level, index);
    if (!it || it->separator()) return;
    if (it->flags & MF_POPUP) {
      Select(level, index);
      OpenSubmenu(level, select_first);
      return;
    }
    if (it->inactive()) return;
    Choose(it->id, t_.popups[level].system);
  }

  void ActivateTop(bool select_first) {
    if (t_.top == kSystemEntry) {
      if (t_.popups.empty()) OpenTopPopup(select_first);
      return;
    }
    const Item* it = BarItem(t_.top);
    if (!it) return;
    if (it->flags & MF_POPUP) {
      if (t_.popups.empty()) OpenTopPopup(select_first);
    } else if (!it->inactive()) {
      Choose(it->id, false);
    }
  }

  // ---- Keyboard ----

  void MoveTop(int dir) {
    std::vector<int> entries = TopEntries();
    if (entries.empty()) return;
    auto at = std::find(entries.begin(), entries.end(), t_.top);
    int i = at == entries.end() ? 0 : static_cast<int>(at - entries.begin());
    int n = static_cast<int>(entries.size());
    i = (i + dir + n) % n;
    bool was_open = !t_.popups.empty();
    SelectTop(entries[i], was_open, true);
  }

  // Returns false for a key the menu has no use for.
  bool KeyDown(WPARAM vk) {
    t_.mouse = false;
    if (vk == VK_MENU) {
      t_.alt_alone = true;
      return true;
    }
    t_.alt_alone = false;
    size_t depth = t_.popups.size();
    size_t deepest = depth ? depth - 1 : 0;
    switch (vk) {
      case VK_F10: return true;  // the menu goes when it comes up, as it came: else the window would reopen it
      case VK_ESCAPE:
        if (depth == 0) {
          t_.done = true;
        } else {
          CloseFrom(deepest);
          if (t_.popups.empty()) {
            if (t_.popup_only)
              t_.done = true;
            else
              SendTopSelect();
          } else {
            size_t l = t_.popups.size() - 1;
            if (const Item* it = PopupItem(l, t_.popups[l].selected))
              SendSelect(it->popup, ItemFlags(*it, t_.popups[l].system), t_.popups[l].menu);
          }
        }
        return true;
      case VK_LEFT:
        if (depth >= 2) {
          CloseFrom(deepest);
          size_t l = t_.popups.size() - 1;
          if (const Item* it = PopupItem(l, t_.popups[l].selected))
            SendSelect(it->popup, ItemFlags(*it, t_.popups[l].system), t_.popups[l].menu);
        } else if (!t_.popup_only) {
          MoveTop(-1);
        }
        return true;
      case VK_RIGHT:
        if (depth >= 1) {
          const Item* it = PopupItem(deepest, t_.popups[deepest].selected);
          if (it && (it->flags & MF_POPUP)) {
            OpenSubmenu(deepest, true);
            return true;
          }
        }
        if (!t_.popup_only) MoveTop(+1);
        return true;
      case VK_UP:
      case VK_DOWN: {
        int dir = vk == VK_DOWN ? +1 : -1;
        if (depth == 0) {
          OpenTopPopup(dir > 0);
          if (dir < 0 && !t_.popups.empty()) Select(0, Step(0, kNone, -1));
          return true;
        }
        Select(deepest, Step(deepest, t_.popups[deepest].selected, dir));
        return true;
      }
      case VK_RETURN:
        if (depth == 0)
          ActivateTop(true);
        else
          Activate(deepest, t_.popups[deepest].selected, true);
        return true;
    }
    return false;
  }

  void KeyUp(WPARAM vk) {
    if ((vk == VK_MENU && t_.alt_alone) || vk == VK_F10) t_.done = true;
  }

  void Char(WPARAM ch) {
    unsigned char c = FoldCase(static_cast<unsigned char>(ch & 0xFF));
    if (c < ' ') return;
    t_.mouse = false;
    if (t_.popups.empty() && !t_.popup_only) {
      if (c == ' ' && t_.system) {
        SelectTop(kSystemEntry, true, true);
        return;
      }
      if (const Menu* m = Get(t_.bar))
        for (size_t i = 0; i < m->items.size(); ++i)
          if (!m->items[i].separator() && Mnemonic(m->items[i].text) == c) {
            SelectTop(static_cast<int>(i), true, true);
            if (!t_.done && !(m->items[i].flags & MF_POPUP)) ActivateTop(false);
            return;
          }
      MenuChar(c, t_.top == kSystemEntry ? t_.system : t_.bar, t_.top == kSystemEntry ? MF_SYSMENU : 0, kNone);
      return;
    }
    if (t_.popups.empty()) return;
    size_t level = t_.popups.size() - 1;
    const Menu* m = Get(t_.popups[level].menu);
    if (!m) return;
    std::vector<int> matches;
    for (size_t i = 0; i < m->items.size(); ++i)
      if (!m->items[i].separator() && Mnemonic(m->items[i].text) == c) matches.push_back(static_cast<int>(i));
    if (matches.size() == 1) {
      Select(level, matches[0]);
      Activate(level, matches[0], true);
    } else if (matches.size() > 1) {
      // Several items share the letter: each press moves on to the next of them.
      int current = t_.popups[level].selected;
      auto next = std::upper_bound(matches.begin(), matches.end(), current);
      Select(level, next == matches.end() ? matches[0] : *next);
    } else {
      MenuChar(c, t_.popups[level].menu, MF_POPUP | (t_.popups[level].system ? MF_SYSMENU : 0),
               static_cast<int>(level));
    }
  }

  // A letter that no item has: the owner may name an item or close the menu.
  void MenuChar(unsigned char c, HMENU menu, UINT flags, int level) {
    LRESULT r = SendMessage(t_.owner, WM_MENUCHAR, c, MAKELPARAM(flags, menu));
    switch (HIWORD(r)) {
      case 1: t_.done = true; break;
      case 2:
        if (level >= 0) {
          Select(static_cast<size_t>(level), LOWORD(r));
          Activate(static_cast<size_t>(level), LOWORD(r), true);
        } else if (!t_.popup_only && BarItem(LOWORD(r))) {
          SelectTop(LOWORD(r), true, true);
        }
        break;
      default: MessageBeep(0);
    }
  }

  // ---- Mouse ----

  struct Hit {
    enum Kind { Nothing, Top, Popup } kind = Nothing;
    int index = kNone;
    size_t level = 0;
  };

  Hit HitTest(POINT pt) {
    Hit h;
    for (size_t l = t_.popups.size(); l-- > 0;) {
      const OpenPopup& p = t_.popups[l];
      if (!p.box.contains(pt.x, pt.y)) continue;
      h.kind = Hit::Popup;
      h.level = l;
      // A separator is a place too: the owner hears of it (its hint is none), nothing lights up.
      for (size_t i = 0; i < p.layout.items.size(); ++i)
        if (p.layout.items[i].offset(p.box.left, p.box.top).contains(pt.x, pt.y)) h.index = static_cast<int>(i);
      return h;
    }
    if (t_.popup_only) return h;
    gfx::Rect box;
    if (t_.system && SystemBox(&box) && box.contains(pt.x, pt.y)) {
      h.kind = Hit::Top;
      h.index = kSystemEntry;
      return h;
    }
    int i = BarItemAt(t_.owner, pt);
    if (i != kNone) {
      h.kind = Hit::Top;
      h.index = i;
    }
    return h;
  }

  void MouseMove(POINT pt) {
    Hit h = HitTest(pt);
    if (h.kind == Hit::Popup) {
      t_.mouse = true;
      Select(h.level, h.index);
      if (h.index != kNone) OpenSubmenu(h.level, false);
    } else if (h.kind == Hit::Top) {
      if (h.index != t_.top && (t_.button_down || !t_.popups.empty())) {
        t_.mouse = true;
        SelectTop(h.index, true, false);
      } else if (h.index == t_.top && !t_.popups.empty() && t_.popups[0].selected != kNone) {
        t_.mouse = true;
        Select(0, kNone);
      }
    } else if (!t_.popups.empty()) {
      size_t l = t_.popups.size() - 1;
      const Item* it = PopupItem(l, t_.popups[l].selected);
      if (it && !(it->flags & MF_POPUP)) {
        t_.mouse = true;
        Select(l, kNone);
      }
    }
  }

  void ButtonDown(const MSG& msg) {
    Hit h = HitTest(msg.pt);
    t_.mouse = true;
    if (h.kind == Hit::Nothing) {
      t_.done = true;  // a click elsewhere only closes the menu
      return;
    }
    t_.button_down = true;
    if (h.kind == Hit::Popup) {
      Select(h.level, h.index);
      if (h.index != kNone) OpenSubmenu(h.level, false);
      return;
    }
    if (h.index == kSystemEntry) {
      bool double_click = msg.message == WM_LBUTTONDBLCLK || msg.message == WM_NCLBUTTONDBLCLK ||
                          (t_.pressed_system && msg.time - t_.press_time <= GetDoubleClickTime());
      t_.press_time = msg.time;
      t_.pressed_system = true;
      if (double_click) {
        Choose(SC_CLOSE, true);
        return;
      }
    } else {
      t_.pressed_system = false;
    }
    if (h.index == t_.top && !t_.popups.empty()) {
      t_.done = true;  // a second click on the open menu's title puts it away
      return;
    }
    SelectTop(h.index, true, false);
  }

  void ButtonUp(const MSG& msg) {
    bool was_down = t_.button_down;
    t_.button_down = false;
    Hit h = HitTest(msg.pt);
    if (h.kind == Hit::Popup) {
      if (h.index != kNone) Activate(h.level, h.index, false);
    } else if (h.kind == Hit::Top) {
      if (h.index == t_.top && h.index >= 0) {
        const Item* it = BarItem(h.index);
        if (it && !(it->flags & MF_POPUP) && !it->inactive()) Choose(it->id, false);
      }
    } else if (was_down && !t_.popup_only) {
      t_.done = true;  // dragged off the menu and let go
    }
  }

  // ---- Running ----

  HWND IdleWindow() const { return t_.popups.empty() ? t_.owner : t_.popups.back().window; }

  void Idle() { SendMessage(t_.owner, WM_ENTERIDLE, MSGF_MENU, static_cast<LPARAM>(IdleWindow())); }

  void Handle(MSG& msg) {
    switch (msg.message) {
      case WM_KEYDOWN:
      case WM_SYSKEYDOWN:
        if (!KeyDown(msg.wParam)) TranslateMessage(&msg);  // letters come back as characters
        return;
      case WM_KEYUP:
      case WM_SYSKEYUP: KeyUp(msg.wParam); return;
      case WM_CHAR:
      case WM_SYSCHAR: Char(msg.wParam); return;
      case WM_MOUSEMOVE:
      case WM_NCMOUSEMOVE: MouseMove(msg.pt); return;
      case WM_LBUTTONDOWN:
      case WM_LBUTTONDBLCLK:
      case WM_NCLBUTTONDOWN:
      case WM_NCLBUTTONDBLCLK: ButtonDown(msg); return;
      case WM_LBUTTONUP:
      case WM_NCLBUTTONUP: ButtonUp(msg); return;
      case WM_RBUTTONDOWN:
      case WM_RBUTTONDBLCLK:
      case kNcRButtonDown:
      case kNcRButtonDblClk:
        if (t_.popup_only && (t_.popup_flags & TPM_RIGHTBUTTON))
          ButtonDown(msg);
        else if (HitTest(msg.pt).kind == Hit::Nothing)
          t_.done = true;
        return;
      case WM_RBUTTONUP:
      case kNcRButtonUp:
        if (t_.popup_only && (t_.popup_flags & TPM_RIGHTBUTTON)) ButtonUp(msg);
        return;
      case kMButtonDown:
      case kMButtonDblClk:
      case kNcMButtonDown:
      case kNcMButtonDblClk:
        if (HitTest(msg.pt).kind == Hit::Nothing) t_.done = true;
        return;
    }
    if ((msg.message >= WM_KEYFIRST && msg.message <= WM_KEYLAST) ||
        (msg.message >= WM_MOUSEFIRST && msg.message <= WM_MOUSELAST) ||
        (msg.message >= 0x00A0 && msg.message <= 0x00A9))
      return;  // other input belongs to the menu while it is up, and it has no use for it
    DispatchMessage(&msg);
  }

  // Another window became active (help opened from the menu, say): the menu gives way.
  bool StillActive() {
    HWND now = GetActiveWindow();
    if (now == t_.active) return true;
    for (const OpenPopup& p : t_.popups)
      if (p.window == now) return true;
    return false;
  }

  void Run() {
    t_.active = GetActiveWindow();
    while (!t_.done && IsWindow(t_.owner) && StillActive()) {
      MSG msg{};
      if (!NextMessage(msg, false)) {
        MSG quit;
        if (PeekMessage(&quit, 0, WM_QUIT, WM_QUIT, PM_NOREMOVE)) break;
        KeepBoxInverted();
        Idle();
        if (t_.done || !IsWindow(t_.owner) || !StillActive()) break;
        if (!NextMessage(msg, true)) break;
      }
      Handle(msg);
      KeepBoxInverted();
    }
  }

  void Finish() {
    CloseFrom(0);
    bool was_box = t_.top == kSystemEntry;
    t_.top = kNone;
    if (!IsWindow(t_.owner)) return;
    if (was_box) RestoreBox();
    RefreshBar(t_.owner);
    SendMessage(t_.owner, WM_MENUSELECT, 0, MAKELPARAM(0xFFFF, 0));
    if (t_.chosen && IsWindow(t_.owner))
      PostMessage(t_.owner, t_.chosen_system ? WM_SYSCOMMAND : WM_COMMAND, static_cast<WPARAM>(t_.chosen_id), 0);
  }

 private:
  Tracker& t_;
};

// Makes the tracker the running one for its lifetime, also when an exception ends the run.
class Activation {
 public:
  explicit Activation(Tracker& t) { g_active = &t; }
  ~Activation() { g_active = nullptr; }
  Activation(const Activation&) = delete;
  Activation& operator=(const Activation&) = delete;
};

// The common shape of every menu loop: the owner hears WM_INITMENU, `start` makes the first
// selection, the loop runs, and the menu closes with its messages.
template <class Start>
void RunMenu(Tracker& t, HMENU init_menu, Start start) {
  Activation active(t);
  Loop loop(t);
  SendMessage(t.owner, WM_INITMENU, init_menu, 0);
  if (IsWindow(t.owner)) start(loop);
  loop.Run();
  loop.Finish();
}

bool PrepareTracker(Tracker& t, HWND owner) {
  if (g_active || !IsWindow(owner)) return false;
  t.owner = owner;
  t.bar = HasBar(owner) ? WindowBar(owner) : 0;
  t.system = SystemMenuOf(owner);
  return t.bar || t.system;
}

void TrackMouse(HWND owner, bool on_system_box, POINT pt) {
  Tracker t;
  if (!PrepareTracker(t, owner)) return;
  // As the message that opened the menu left the button, not as it is by now: a press, drag and
  // release handed over together must still close the menu when let go off it.
  t.button_down = GetKeyState(VK_LBUTTON) < 0;
  int entry = kNone;
  if (on_system_box) {
    if (!t.system) return;
    entry = kSystemEntry;
    t.pressed_system = true;
    t.press_time = static_cast<DWORD>(GetMessageTime());
  } else {
    entry = t.bar ? BarItemAt(owner, pt) : kNone;
    if (entry == kNone) return;
  }
  t.mouse = true;
  RunMenu(t, entry == kSystemEntry ? t.system : t.bar, [&](Loop& loop) { loop.SelectTop(entry, true, false); });
}

void TrackKeyboard(HWND owner, unsigned char key) {
  Tracker t;
  if (!PrepareTracker(t, owner)) return;
  if (key == ' ') {
    if (!t.system) return;
    RunMenu(t, t.system, [&](Loop& loop) { loop.SelectTop(kSystemEntry, true, true); });
    return;
  }
  if (key) {
    // Alt+letter opens the bar item with that mnemonic; with none the key is refused.
    unsigned char c = FoldCase(key);
    const Menu* m = Get(t.bar);
    int found = kNone;
    if (m)
      for (size_t i = 0; i < m->items.size() && found == kNone; ++i)
        if (!m->items[i].separator() && Mnemonic(m->items[i].text) == c) found = static_cast<int>(i);
    if (found == kNone) {
      LRESULT r = SendMessage(owner, WM_MENUCHAR, c, MAKELPARAM(0, t.bar));
      if (HIWORD(r) == 2 && m && LOWORD(r) < m->items.size())
        found = LOWORD(r);
      else {
        if (HIWORD(r) != 1) MessageBeep(0);
        return;
      }
    }
    RunMenu(t, t.bar, [&](Loop& loop) {
      loop.SelectTop(found, true, true);
      if (!t.done) loop.ActivateTop(false);
    });
    return;
  }
  // Alt or F10 alone: the first item of the bar is selected, nothing opens.
  int first = t.bar && !Get(t.bar)->items.empty() ? 0 : kSystemEntry;
  if (first == kSystemEntry && !t.system) return;
  RunMenu(t, t.bar ? t.bar : t.system, [&](Loop& loop) { loop.SelectTop(first, false, false); });
}

std::function<void(HWND, int, POINT)>& OtherTrackHook() {
  static std::function<void(HWND, int, POINT)> hook;
  return hook;
}

void TrackHook(HWND w, int hit, POINT pt) {
  // Hooks chained both ways after a second Initialize could hand a hit back and forth.
  static bool passing_on = false;
  if (hit == HTMENU)
    TrackMouse(TopLevel(w), false, pt);
  else if (hit == HTSYSMENU)
    TrackMouse(TopLevel(w), true, pt);
  else if (OtherTrackHook() && !passing_on) {
    struct Passing {
      Passing() { passing_on = true; }
      ~Passing() { passing_on = false; }
    } passing;
    OtherTrackHook()(w, hit, pt);
  }
}

int SelectedBarItem(HWND w) {
  if (!g_active || g_active->owner != w || g_active->popup_only) return kNone;
  return g_active->top >= 0 ? g_active->top : kNone;
}

}  // namespace

void RefreshBar(HWND w) {
  if (!IsWindow(w) || !HasBar(w)) return;
  gfx::Rect r = BarRectInWindow(w);
  if (r.empty()) return;
  HDC dc = GetWindowDC(w);
  if (!dc) return;
  PaintBar(dc, WindowBar(w), r, SelectedBarItem(w));
  ReleaseDC(w, dc);
  gfx::Rect wr = WindowScreenRect(w);
  MarkDirty(r.offset(wr.left, wr.top));
}

void ContentChanged(HMENU menu) {
  if (!g_active) return;
  for (const OpenPopup& p : g_active->popups) {
    if (p.menu != menu) continue;
    if (!Get(menu))
      g_active->done = true;  // its menu is gone: nothing is left to show
    else
      Repaint(p);
  }
  if (menu == g_active->bar && !Get(menu)) g_active->done = true;
}

void ResetTracking() { g_active = nullptr; }

}  // namespace user::menu

namespace user {

void InitializeMenus() {
  using namespace user::menu;
  NonClientPart& nc = NonClient();
  nc.menu_bar_height = [](HWND w) { return BarHeight(w); };
  nc.paint_menu_bar = [](HWND w, HDC dc, const gfx::Rect& r) {
    SetPaintedBarRect(w, r);
    PaintBar(dc, WindowBar(w), r, SelectedBarItem(w));
  };
  // The scroll bars share the tracking hook: what is not a menu's goes on to theirs.
  auto* mine = nc.track.target<void (*)(HWND, int, POINT)>();
  if (!mine || *mine != &TrackHook) {
    OtherTrackHook() = nc.track;
    nc.track = &TrackHook;
  }
  nc.key_menu = [](HWND w, WPARAM sc, LPARAM lparam) {
    w = TopLevel(w);
    if ((sc & 0xFFF0) == SC_MOUSEMENU) {
      POINT pt{static_cast<short>(LOWORD(lparam)), static_cast<short>(HIWORD(lparam))};
      gfx::Rect box;
      TrackMouse(w, FindSystemBox(w, &box) && box.contains(pt.x, pt.y), pt);
    } else {
      TrackKeyboard(w, static_cast<unsigned char>(lparam & 0xFF));
    }
  };
}

bool MenuIsOpen() { return menu::g_active != nullptr; }

bool MenuItemScreenRect(HWND owner, const char* popup_text, const char* item_text, RECT* out) {
  using namespace user::menu;
  if (!out || !item_text || !IsWindow(owner)) return false;
  auto give = [&](const gfx::Rect& r) {
    *out = RECT{r.left, r.top, r.right, r.bottom};
    return !r.empty();
  };
  if (!popup_text || !*popup_text) {
    const Menu* m = HasBar(owner) ? Get(WindowBar(owner)) : nullptr;
    if (!m) return false;
    for (size_t i = 0; i < m->items.size(); ++i)
      if (TextMatches(m->items[i].text, item_text)) return give(BarItemScreenRect(owner, static_cast<int>(i)));
    return false;
  }
  Tracker* t = g_active;
  if (!t || t->owner != owner) return false;
  for (size_t l = 0; l < t->popups.size(); ++l) {
    const Item* title = nullptr;
    if (l == 0) {
      const Menu* bar = Get(t->bar);
      if (t->top >= 0 && bar && t->top < static_cast<int>(bar->items.size())) title = &bar->items[t->top];
    } else {
      const Menu* parent = Get(t->popups[l - 1].menu);
      int s = t->popups[l - 1].selected;
      if (parent && s >= 0 && s < static_cast<int>(parent->items.size())) title = &parent->items[s];
    }
    if (!title || !TextMatches(title->text, popup_text)) continue;
    const OpenPopup& p = t->popups[l];
    const Menu* m = Get(p.menu);
    for (size_t i = 0; m && i < m->items.size() && i < p.layout.items.size(); ++i)
      if (!m->items[i].separator() && TextMatches(m->items[i].text, item_text))
        return give(p.layout.items[i].offset(p.box.left, p.box.top));
  }
  return false;
}

bool OpenMenuItemScreenRect(const char* item_text, RECT* out) {
  using namespace user::menu;
  Tracker* t = g_active;
  if (!t || !out || !item_text) return false;
  for (size_t l = t->popups.size(); l-- > 0;) {
    const OpenPopup& p = t->popups[l];
    const Menu* m = Get(p.menu);
    for (size_t i = 0; m && i < m->items.size() && i < p.layout.items.size(); ++i)
      if (!m->items[i].separator() && TextMatches(m->items[i].text, item_text)) {
        gfx::Rect r = p.layout.items[i].offset(p.box.left, p.box.top);
        *out = RECT{r.left, r.top, r.right, r.bottom};
        return true;
      }
  }
  return false;
}

bool SystemMenuBoxScreenRect(HWND owner, RECT* out) {
  gfx::Rect box;
  if (!out || !IsWindow(owner) || !menu::FindSystemBox(owner, &box)) return false;
  *out = RECT{box.left, box.top, box.right, box.bottom};
  return true;
}

}  // namespace user

BOOL TrackPopupMenu(HMENU menu, UINT flags, int x, int y, int, HWND owner, const RECT*) {
  using namespace user::menu;
  if (!Get(menu) || !IsWindow(owner) || g_active) return FALSE;
  Tracker t;
  t.owner = owner;
  t.popup_only = true;
  t.popup_flags = flags;
  t.button_down = GetKeyState(VK_LBUTTON) < 0 || ((flags & TPM_RIGHTBUTTON) && GetKeyState(VK_RBUTTON) < 0);
  t.mouse = t.button_down;
  RunMenu(t, menu, [&](Loop& loop) { loop.OpenAt(menu, x, y, y, 0, false, false); });
  return TRUE;
}
