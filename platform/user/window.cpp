// Windows: creation and destruction, the tree of parents, children and owners, window words,
// text and properties.
#include "user/window_manager.h"

#include "kernel/ansi_chars.h"

#include <algorithm>
#include <cstring>

namespace user {

namespace {

// Longer text is cut to this length by SetWindowTextField, while a property beyond kMaxProps is
// refused by SetProp.
constexpr size_t kMaxTextLength = 32767;
constexpr size_t kMaxProps = 256;

// Builds the key under which a property is stored and compared. A number becomes "#" and its
// digits, so 5 and the string "#5" name the same property; a string has only its ASCII letters
// raised, so "Icon" and "ICON" are one key.
std::string PropKey(LPCSTR name) {
  if (IS_INTRESOURCE(name)) return "#" + std::to_string(static_cast<unsigned>(reinterpret_cast<uintptr_t>(name)));
  std::string key = name;
  for (char& c : key)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 32);
  return key;
}

// A new window without a position of its own goes a step down and right of the last one, and
// starts again at the corner when it would leave the screen.
gfx::Rect DefaultPlacement(bool default_position, bool default_size, int x, int y, int cx, int cy) {
  State& s = S();
  // On what the host shows: the virtual desktop, or the host window.
  int sw = s.viewport.width(), sh = s.viewport.height();
  if (default_size) {
    cx = sw * 3 / 4;
    cy = sh * 3 / 4;
  }
  if (default_position) {
    // With a step of 24 on an 800 x 600 viewport and a default size of 600 x 450, windows go to 0,
    // 24, 48 and so on up to 144; the next would start at 168 and end at 618, past the bottom, and
    // goes back to the corner.
    int step = GetSystemMetrics(SM_CYCAPTION) + GetSystemMetrics(SM_CYFRAME);
    int n = s.default_placements++;
    x = y = n * step;
    if (x + cx > sw || y + cy > sh) {
      // The window now being placed takes step 0 itself, so the counter goes on from 1.
      s.default_placements = 1;
      x = y = 0;
    }
  }
  // The steps were counted from the viewport's corner; only a default position is shifted, as one
  // the caller gave is already in screen coordinates.
  if (default_position) {
    x += s.viewport.left;
    y += s.viewport.top;
  }
  return {x, y, x + std::max(0, cx), y + std::max(0, cy)};
}

// The first overlapped window without an owner is the host window when the main window is the
// host window; by default it stands in the middle of the screen at three quarters of its size.
gfx::Rect HostWindowPlacement(bool default_position, bool default_size, int x, int y, int cx, int cy) {
  const gfx::Rect& d = S().display_area;
  if (default_size) {
    cx = d.width() * 3 / 4;
    cy = d.height() * 3 / 4;
  }
  if (default_position) {
    x = d.left + (d.width() - cx) / 2;
    y = d.top + (d.height() - cy) / 2;
  }
  // The host window keeps at least one pixel each way, where DefaultPlacement lets a size fall to
  // zero.
  return {x, y, x + std::max(1, cx), y + std::max(1, cy)};
}

void Unlink(Window* w) {
  if (Window* p = W(w->parent)) {
    auto& list = p->children;
    list.erase(std::remove(list.begin(), list.end(), w->self), list.end());
  }
}

// The last of a window: after WM_NCDESTROY nothing refers to it any more.
void FreeWindow(HWND h) {
  // The handle stays in the table until the last line, so the clean-up calls before it can still
  // look the window up. Every state field cleared here would otherwise keep a handle to a window
  // that is gone. Calling this for a handle already freed does nothing.
  State& s = S();
  Window* w = W(h);
  if (!w) return;
  Unlink(w);
  KillTimersOf(h);
  PurgeMessagesFor(h);
  ForgetDCsOf(h);
  // A child has a control id where other windows have a menu, so it has no menu to destroy.
  if (!(w->style & WS_CHILD)) MenusWindowDestroyed(h);
  ScrollBarsWindowDestroyed(h);
  if (s.focus == h) s.focus = 0;
  if (s.capture == h) s.capture = 0;
  if (s.active == h) s.active = 0;
  if (s.lock_update == h) s.lock_update = 0;
  if (s.last_click.window == h) s.last_click.valid = false;
  if (s.main_window == h) s.main_window = 0;
  if (s.host_icon_window == h) s.host_icon_window = 0;
  s.windows.remove(h);
}

// Sends WM_DESTROY from the parent down and WM_NCDESTROY from the children up: for A with child B
// the order is WM_DESTROY to A, WM_DESTROY to B, WM_NCDESTROY to B, WM_NCDESTROY to A. Each
// message runs a window procedure that may free windows, so the pointer is looked up again from
// the handle afterwards.
void DestroyTree(HWND h) {
  Window* w = W(h);
  if (!w) return;
  w->destroying = true;
  SendMessage(h, WM_DESTROY, 0, 0);
  w = W(h);
  if (!w) return;
  // A copy, because FreeWindow unlinks each child from the parent's own list while this loop runs.
  std::vector<HWND> children = w->children;
  for (HWND c : children) DestroyTree(c);
  if (!W(h)) return;
  SendMessage(h, WM_NCDESTROY, 0, 0);
  FreeWindow(h);
}

}  // namespace

// Stores the text without sending a message; null counts as empty. Text that is unchanged after
// the cut returns early and causes no repaint.
void SetWindowTextField(Window* w, const char* text) {
  std::string t = text ? text : "";
  if (t.size() > kMaxTextLength) t.resize(kMaxTextLength);
  if (t == w->text) return;
  // The icon label is invalidated once with the old text and once with the new, since the area it
  // covers can differ between them.
  if (IsIconicWindow(w) && IsTopLevel(w)) InvalidateIconLabel(w);
  w->text = std::move(t);
  if (HasCaption(w->style)) w->nc_dirty = true;
  if (IsIconicWindow(w) && IsTopLevel(w)) InvalidateIconLabel(w);
  UpdateHostWindow();
}

}  // namespace user

using user::S;
using user::W;
using user::Window;

HWND CreateWindow(LPCSTR class_name, LPCSTR title, DWORD style, int x, int y, int width, int height, HWND parent,
                  HMENU menu_or_id, HINSTANCE instance, void* param) {
  return CreateWindowEx(0, class_name, title, style, x, y, width, height, parent, menu_or_id, instance, param);
}

// Places the window, enters it in the handle table and the tree, then sends WM_GETMINMAXINFO
// (framed windows only), WM_NCCREATE, WM_CREATE, WM_SIZE and WM_MOVE before showing it. A window
// procedure may destroy the window during any of these, so w is fetched again after each one and 0
// is returned when it is gone.
HWND CreateWindowEx(DWORD ex_style, LPCSTR class_name, LPCSTR title, DWORD style, int x, int y, int width, int height,
                    HWND parent, HMENU menu_or_id, HINSTANCE instance, void* param) {
  user::State& s = S();
  if (!s.initialized) return 0;
  user::WindowClass* cls = user::FindClass(class_name, instance);
  if (!cls) return 0;

  // The tree parent of a window that is not a child is the desktop; the parent argument then only
  // decides its owner.
  HWND parent_handle = s.desktop;
  HWND owner = 0;
  if (style & WS_CHILD) {
    Window* p = W(parent);
    // A parent under destruction is refused: DestroyTree walks a copy of the children, so one
    // added late could be missed.
    if (!p || p->destroying) return 0;
    parent_handle = parent;
  } else if (parent) {
    Window* p = W(parent);
    if (!p || p->destroying) return 0;
    // The owner of a window is always a top-level window.
    Window* top = parent == s.desktop ? nullptr : user::TopLevelOf(p);
    owner = top ? top->self : 0;
  }
  // An overlapped window always has a caption and a border.
  if (!(style & (WS_CHILD | WS_POPUP))) style |= WS_CAPTION;

  bool overlapped = !(style & (WS_CHILD | WS_POPUP));
  // Only x and width are tested for CW_USEDEFAULT; when one is, the y or height that goes with it
  // is ignored.
  bool default_position = x == CW_USEDEFAULT;
  bool default_size = width == CW_USEDEFAULT;
  if (!default_position) x = user::ClampCoord(x), y = user::ClampCoord(y);
  if (!default_size) width = user::ClampExtent(width), height = user::ClampExtent(height);
  gfx::Rect rect;
  const bool hosted = s.integrated && !s.host_window && overlapped && !owner;
  if (hosted) {
    rect = user::HostWindowPlacement(default_position, default_size, x, y, width, height);
  } else if (overlapped && (default_position || default_size)) {
    rect = user::DefaultPlacement(default_position, default_size, x, y, width, height);
  } else {
    // Child and popup windows have no default placement: a default position becomes 0, 0 and a
    // default size becomes empty.
    if (x == CW_USEDEFAULT) x = y = 0;
    if (width == CW_USEDEFAULT) width = height = 0;
    rect = {x, y, x + std::max(0, width), y + std::max(0, height)};
  }

  auto object = std::make_unique<Window>();
  Window* w = object.get();
  w->cls = cls;
  w->proc = cls->proc;
  // The show state is held back, so the creation messages find the window hidden and in normal
  // state; ShowWindow applies it at the end from the style argument, which keeps these bits.
  w->style = style & ~(WS_VISIBLE | WS_MINIMIZE | WS_MAXIMIZE);
  w->ex_style = ex_style;
  w->parent = parent_handle;
  w->owner = owner;
  w->rect = rect;
  w->normal = rect;
  w->instance = instance;
  w->extra.assign(static_cast<size_t>(cls->wnd_extra), 0);
  w->serial = s.next_serial++;
  HWND h = s.windows.add(std::move(object));
  if (!h) return 0;
  w->self = h;
  // The front of the list is the top of the order, so a new window starts above its siblings.
  W(parent_handle)->children.insert(W(parent_handle)->children.begin(), h);
  user::FixZOrder();
  if (hosted) {
    s.host_window = h;
    user::HostWindowPlaced(w, {});
  }

  if (style & WS_CHILD) {
    w->id = menu_or_id;
  } else {
    // A menu passed by the caller wins over the class menu, which is tried by name first and then
    // by number.
    HMENU menu = menu_or_id;
    if (!menu && !cls->menu_name.empty()) menu = LoadMenu(cls->instance, cls->menu_name.c_str());
    if (!menu && cls->menu_id) menu = LoadMenu(cls->instance, MAKEINTRESOURCE(cls->menu_id));
    if (menu) user::SetWindowMenuField(h, menu);
  }

  CREATESTRUCT cs{};
  cs.lpCreateParams = param;
  cs.hInstance = instance;
  cs.hMenu = menu_or_id;
  cs.hwndParent = parent;
  // The procedure sees the position and size worked out above, not CW_USEDEFAULT, but the parent
  // argument just as the caller gave it.
  cs.x = rect.left;
  cs.y = rect.top;
  cs.cx = rect.width();
  cs.cy = rect.height();
  cs.style = static_cast<LONG>(style);
  cs.lpszName = title;
  cs.lpszClass = class_name;
  cs.dwExStyle = ex_style;

  if (!(style & WS_CHILD) && (style & (WS_THICKFRAME | WS_CAPTION))) {
    MINMAXINFO mmi;
    user::DefaultMinMaxInfo(w, mmi);
    SendMessage(h, WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&mmi));
    if (!(w = W(h))) return 0;
    // The maximum tracking size only shrinks the window, with its top-left corner fixed: a width
    // of 900 under a limit of 800 becomes 800, a width of 700 stays. The CREATESTRUCT is brought
    // into line for the messages that follow.
    w->rect.right = w->rect.left + std::min(w->rect.width(), mmi.ptMaxTrackSize.x);
    w->rect.bottom = w->rect.top + std::min(w->rect.height(), mmi.ptMaxTrackSize.y);
    w->normal = w->rect;
    cs.cx = w->rect.width();
    cs.cy = w->rect.height();
  }

  // A zero answer refuses the window. It has not had WM_CREATE, so it gets WM_NCDESTROY without
  // WM_DESTROY; destroying is set first so that a DestroyWindow call from that handler does
  // nothing.
  if (!SendMessage(h, WM_NCCREATE, 0, reinterpret_cast<LPARAM>(&cs))) {
    if (W(h)) {
      W(h)->destroying = true;
      SendMessage(h, WM_NCDESTROY, 0, 0);
      user::FreeWindow(h);
    }
    return 0;
  }
  if (!(w = W(h))) return 0;
  // The client rectangle is computed before WM_CREATE, whose handler may already ask for it to lay
  // out children.
  user::RecalcClient(w);
  if (!(w = W(h))) return 0;
  // After WM_CREATE a refusal goes through the whole of DestroyWindow, because the handler may
  // have made children or owned windows.
  if (SendMessage(h, WM_CREATE, 0, reinterpret_cast<LPARAM>(&cs)) == -1) {
    DestroyWindow(h);
    return 0;
  }
  if (!(w = W(h)) || w->destroying) return 0;
  w->created = true;
  SendMessage(h, WM_SIZE, SIZE_RESTORED, MAKELPARAM(w->client.width(), w->client.height()));
  if (!(w = W(h))) return 0;
  // WM_MOVE reports the client area's corner; client is relative to the window, so a left edge of
  // 100 with a client offset of 4 gives 104.
  SendMessage(h, WM_MOVE, 0, MAKELPARAM(w->rect.left + w->client.left, w->rect.top + w->client.top));
  if (!(w = W(h))) return 0;

  bool visible = (style & WS_VISIBLE) != 0;
  // Minimizing wins when both bits are set, and a maximized window is shown even without
  // WS_VISIBLE.
  if (style & WS_MINIMIZE)
    ShowWindow(h, visible ? SW_SHOWMINIMIZED : SW_MINIMIZE);
  else if (style & WS_MAXIMIZE)
    ShowWindow(h, SW_SHOWMAXIMIZED);
  else if (visible)
    ShowWindow(h, SW_SHOW);
  if (!W(h)) return 0;
  user::UpdateHostWindow();
  return h;
}

// Hides the window, passes on activation, focus and capture, destroys the windows it owns and then
// its own tree. A call for a window already being destroyed returns TRUE at once, which stops
// handlers from starting the work twice.
BOOL DestroyWindow(HWND h) {
  user::State& s = S();
  Window* w = W(h);
  if (!w || h == s.desktop) return FALSE;
  if (w->destroying) return TRUE;
  w->destroying = true;

  // Hidden first, so that what it covered is painted again and another window is activated.
  if (w->style & WS_VISIBLE) {
    // The region is taken while the window still counts as visible, then invalidated once it no
    // longer does.
    gfx::Region covered = user::OccupiedRegion(w);
    w->style &= ~WS_VISIBLE;
    user::InvalidateScreen(covered);
    if (user::IsIconicWindow(w) && user::IsTopLevel(w)) user::InvalidateIconLabel(w);
    user::RefreshDCs();
  }
  user::ActivateAnotherThan(w);
  if ((w = W(h))) user::FocusLeaving(w);
  if (s.capture && (s.capture == h || IsChild(h, s.capture))) s.capture = 0;

  // Owned windows go before their owner.
  std::vector<HWND> owned;
  // Owned windows are siblings under the desktop, not children, so DestroyTree would not reach
  // them. They are collected first because each DestroyWindow changes the list being searched.
  if (Window* desk = W(s.desktop))
    for (HWND t : desk->children)
      if (Window* o = W(t); o && o->owner == h) owned.push_back(t);
  for (HWND o : owned) DestroyWindow(o);

  // Asked now, because after DestroyTree there is no window left to ask.
  const bool top = user::IsTopLevel(W(h));
  user::DestroyTree(h);
  user::UpdateHostWindow();
  if (h == s.host_window)
    s.host_window = 0;
  else if (top && s.integrated)
    user::FitHostWindowToPopups();
  return TRUE;
}

BOOL IsWindow(HWND h) { return W(h) != nullptr; }

BOOL IsWindowVisible(HWND h) {
  Window* w = W(h);
  if (!w) return FALSE;
  // Each ancestor must be visible too: a shown child of a hidden parent gives FALSE.
  for (; w; w = W(w->parent))
    if (!(w->style & WS_VISIBLE)) return FALSE;
  return TRUE;
}

BOOL IsWindowEnabled(HWND h) {
  Window* w = W(h);
  return w && !(w->style & WS_DISABLED);
}

// Returns whether the window was disabled before the call. When the state does not change, no
// WM_ENABLE is sent.
BOOL EnableWindow(HWND h, BOOL enable) {
  user::State& s = S();
  Window* w = W(h);
  if (!w) return FALSE;
  BOOL was_disabled = (w->style & WS_DISABLED) ? TRUE : FALSE;
  if (enable) {
    if (!was_disabled) return FALSE;
    w->style &= ~WS_DISABLED;
  } else {
    if (was_disabled) return TRUE;
    w->style |= WS_DISABLED;
    // A disabled window takes no input: it loses the focus and the mouse.
    if (s.focus && (s.focus == h || IsChild(h, s.focus))) SetFocus(0);
    if (s.capture && (s.capture == h || IsChild(h, s.capture))) ReleaseCapture();
  }
  SendMessage(h, WM_ENABLE, enable ? TRUE : FALSE, 0);
  if (enable && h == s.main_window) user::DeliverPendingTerminate();
  return was_disabled;
}

BOOL IsChild(HWND parent, HWND h) {
  Window* w = W(h);
  if (!w || !W(parent)) return FALSE;
  // The climb ends at the first window without WS_CHILD, so a popup is not a child of its owner,
  // nor a top-level window of the desktop. A window is not its own child.
  while (w && (w->style & WS_CHILD)) {
    if (w->parent == parent) return TRUE;
    w = W(w->parent);
  }
  return FALSE;
}

HWND GetParent(HWND h) {
  Window* w = W(h);
  if (!w) return 0;
  // A top-level window answers with its owner, or 0, and never with the desktop that its parent
  // field holds.
  if (w->style & WS_CHILD) return w->parent;
  return w->owner;
}

HWND GetWindow(HWND h, UINT relation) {
  Window* w = W(h);
  if (!w) return 0;
  // Owner and first child come from the window itself; the other relations need the parent's list,
  // which runs from top to bottom.
  if (relation == GW_OWNER) return w->owner;
  if (relation == GW_CHILD) return w->children.empty() ? 0 : w->children.front();
  Window* p = W(w->parent);
  if (!p) return 0;
  const auto& list = p->children;
  auto it = std::find(list.begin(), list.end(), h);
  switch (relation) {
    case GW_HWNDFIRST: return list.front();
    case GW_HWNDLAST: return list.back();
    case GW_HWNDNEXT: return (it == list.end() || it + 1 == list.end()) ? 0 : *(it + 1);
    case GW_HWNDPREV: return (it == list.end() || it == list.begin()) ? 0 : *(it - 1);
    default: return 0;
  }
}

HWND GetTopWindow(HWND h) {
  Window* w = W(h ? h : S().desktop);
  return (w && !w->children.empty()) ? w->children.front() : 0;
}

HWND GetDesktopWindow() { return S().desktop; }

HWND FindWindow(LPCSTR class_name, LPCSTR title) {
  Window* desk = W(S().desktop);
  if (!desk) return 0;
  // The topmost match wins. A null class or title matches anything, and titles are compared with
  // the stored text, without sending WM_GETTEXT.
  for (HWND h : desk->children) {
    Window* w = W(h);
    if (!w || w->destroying) continue;
    if (class_name) {
      if (IS_INTRESOURCE(class_name)) {
        if (w->cls->atom != static_cast<WORD>(reinterpret_cast<uintptr_t>(class_name))) continue;
      } else if (!kernel::SameName(w->cls->name, class_name)) {
        continue;
      }
    }
    if (title && !kernel::SameName(w->text, title)) continue;
    return h;
  }
  return 0;
}

BOOL EnumWindows(WNDENUMPROC proc, LPARAM data) {
  Window* desk = W(S().desktop);
  if (!desk || !proc) return FALSE;
  // The callback may create or destroy windows, so a copy is walked: those gone by their turn are
  // skipped and new ones are not visited.
  std::vector<HWND> list = desk->children;
  for (HWND h : list)
    if (W(h) && !proc(h, data)) return FALSE;
  return TRUE;
}

LONG GetWindowLong(HWND h, int index) {
  Window* w = W(h);
  if (!w) return 0;
  switch (index) {
    case GWL_STYLE: return static_cast<LONG>(w->style);
    case GWL_EXSTYLE: return static_cast<LONG>(w->ex_style);
    case GWL_WNDPROC: return 0;  // a procedure does not fit a LONG here: SetWindowProc returns it
    default: break;
  }
  // All four bytes must lie inside the extra bytes: with 8 of them, index 4 is the last that
  // works.
  if (index < 0 || static_cast<size_t>(index) + 4 > w->extra.size()) return 0;
  uint32_t v = 0;
  // The low byte is stored first, so the bytes 78 56 34 12 (hex) read as 0x12345678.
  for (int i = 3; i >= 0; --i) v = (v << 8) | w->extra[static_cast<size_t>(index + i)];
  return static_cast<LONG>(v);
}

LONG SetWindowLong(HWND h, int index, LONG value) {
  Window* w = W(h);
  if (!w) return 0;
  // Read before the switch, which overwrites the style fields. Changing a style here only stores
  // the bits; nothing is repainted and no message is sent.
  LONG old = GetWindowLong(h, index);
  switch (index) {
    case GWL_STYLE: w->style = static_cast<DWORD>(value); return old;
    case GWL_EXSTYLE: w->ex_style = static_cast<DWORD>(value); return old;
    case GWL_WNDPROC: return 0;  // SetWindowProc
    default: break;
  }
  if (index < 0 || static_cast<size_t>(index) + 4 > w->extra.size()) return 0;
  uint32_t v = static_cast<uint32_t>(value);
  for (int i = 0; i < 4; ++i) w->extra[static_cast<size_t>(index + i)] = static_cast<uint8_t>(v >> (8 * i));
  return old;
}

WORD GetWindowWord(HWND h, int index) {
  Window* w = W(h);
  if (!w) return 0;
  switch (index) {
    case GWW_ID: return w->id;
    case GWW_HWNDPARENT: return GetParent(h);
    case GWW_HINSTANCE: return w->instance;
    default: break;
  }
  // Two bytes, low one first: 34 12 (hex) reads as 0x1234.
  if (index < 0 || static_cast<size_t>(index) + 2 > w->extra.size()) return 0;
  return static_cast<WORD>(w->extra[static_cast<size_t>(index)] | (w->extra[static_cast<size_t>(index) + 1] << 8));
}

// Replaces the procedure of this one window and leaves its class alone. The old one is returned so
// that the new one can pass messages on to it.
WNDPROC SetWindowProc(HWND h, WNDPROC proc) {
  Window* w = W(h);
  if (!w || !proc) return nullptr;
  WNDPROC old = w->proc;
  w->proc = proc;
  return old;
}

int GetDlgCtrlID(HWND h) {
  Window* w = W(h);
  return (w && (w->style & WS_CHILD)) ? w->id : 0;
}

BOOL SetWindowText(HWND h, LPCSTR text) {
  if (!W(h)) return FALSE;
  // The text goes through the window's procedure, which may handle it in its own way; null is sent
  // as an empty string.
  return SendMessage(h, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text ? text : "")) ? TRUE : FALSE;
}

int GetWindowText(HWND h, LPSTR buffer, int size) {
  if (!W(h) || !buffer || size <= 0) return 0;
  // Ended first, so a procedure that writes nothing leaves the caller an empty string.
  buffer[0] = 0;
  return static_cast<int>(
      SendMessage(h, WM_GETTEXT, static_cast<WPARAM>(std::min(size, 0xFFFF)), reinterpret_cast<LPARAM>(buffer)));
}

int GetWindowTextLength(HWND h) {
  if (!W(h)) return 0;
  return static_cast<int>(SendMessage(h, WM_GETTEXTLENGTH, 0, 0));
}

BOOL SetProp(HWND h, LPCSTR name, HANDLE data) {
  Window* w = W(h);
  if (!w || !name) return FALSE;
  std::string key = user::PropKey(name);
  // An existing property is replaced before the limit is tested, so a window with 256 properties
  // can still change one.
  for (auto& p : w->props)
    if (p.first == key) {
      p.second = data;
      return TRUE;
    }
  if (w->props.size() >= user::kMaxProps) return FALSE;
  w->props.emplace_back(std::move(key), data);
  return TRUE;
}

// Gives 0 for a missing property, which looks the same as one stored with 0.
HANDLE GetProp(HWND h, LPCSTR name) {
  Window* w = W(h);
  if (!w || !name) return 0;
  std::string key = user::PropKey(name);
  for (auto& p : w->props)
    if (p.first == key) return p.second;
  return 0;
}

HANDLE RemoveProp(HWND h, LPCSTR name) {
  Window* w = W(h);
  if (!w || !name) return 0;
  std::string key = user::PropKey(name);
  for (auto it = w->props.begin(); it != w->props.end(); ++it)
    if (it->first == key) {
      // The handle is handed back, not freed; the property list only held its value.
      HANDLE data = it->second;
      w->props.erase(it);
      return data;
    }
  return 0;
}

namespace user {

// The keeper's address serves as the key and is compared, not read. The window keeps ownership of
// the data, so the pointer returned is only borrowed.
WindowData* FindWindowData(HWND window, const void* keeper) {
  Window* w = W(window);
  if (!w) return nullptr;
  for (auto& [owner, data] : w->data)
    if (owner == keeper) return data.get();
  return nullptr;
}

WindowData* AttachWindowData(HWND window, const void* keeper, std::unique_ptr<WindowData> data) {
  Window* w = W(window);
  if (!w) return nullptr;
  // Any earlier data of the same keeper is destroyed first, so there is one entry per keeper and
  // pointers to the old data become invalid. The data itself does not move when the list grows, as
  // the list holds only owning pointers.
  DropWindowData(window, keeper);
  w->data.emplace_back(keeper, std::move(data));
  return w->data.back().second.get();
}

void DropWindowData(HWND window, const void* keeper) {
  Window* w = W(window);
  if (!w) return;
  std::erase_if(w->data, [&](const auto& entry) { return entry.first == keeper; });
}

}  // namespace user
